/*
 * Builders that create each control as a child of the given parent, so the parent deletes it. Each
 * one then passes the control to place, which sets the object name and turns the twips rectangle
 * into its geometry.
 */
#include "ui/common/controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/common/twips.h"

namespace dw {
namespace {

template <typename Control>
Control* place(Control* control, const char* objectName, const QRect& twips) {
    control->setObjectName(QString::fromLatin1(objectName));
    control->setGeometry(twipsRect(twips));
    return control;
}

}  // namespace

QGroupBox* frame(QWidget& parent, const char* objectName, const QString& title,
                 const QRect& twips) {
    return place(new QGroupBox(title, &parent), objectName, twips);
}

QLabel* label(QWidget& parent, const char* objectName, const QString& caption, const QRect& twips) {
    return place(new QLabel(caption, &parent), objectName, twips);
}

QCheckBox* checkBox(QWidget& parent, const char* objectName, const QString& caption,
                    const QString& toolTip, const QRect& twips) {
    auto* box = place(new QCheckBox(caption, &parent), objectName, twips);
    box->setToolTip(toolTip);
    return box;
}

QPushButton* buttonAt(QWidget& parent, const char* objectName, const QString& caption,
                      const QRect& twips, const QString& toolTip) {
    auto* button = place(new QPushButton(caption, &parent), objectName, twips);
    // Without autoDefault, a focused button does not take Enter from the dialog's default button.
    button->setAutoDefault(false);
    // An empty tooltip leaves the button without one.
    if (!toolTip.isEmpty()) button->setToolTip(toolTip);
    return button;
}

}  // namespace dw
