#pragma once
// The builders the dialogs place their controls with, each at its designed place in twips inside
// its parent (a frame's controls relative to the frame), with the name a test or a screen reader
// finds it by.

#include <QRect>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace dw {

QGroupBox* frame(QWidget& parent, const char* objectName, const QString& title, const QRect& twips);
QLabel* label(QWidget& parent, const char* objectName, const QString& caption, const QRect& twips);
QCheckBox* checkBox(QWidget& parent, const char* objectName, const QString& caption,
                    const QString& toolTip, const QRect& twips);
// Enter belongs to the dialog (its key preview or its default button), so no button takes Enter
// for itself when it has the focus.
QPushButton* buttonAt(QWidget& parent, const char* objectName, const QString& caption,
                      const QRect& twips, const QString& toolTip = {});

}  // namespace dw
