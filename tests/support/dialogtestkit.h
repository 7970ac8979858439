#pragma once
// Drivers and checks for any dialog of the program, driving its real widgets: control lookup,
// typing, clicking, the tab order, captions that fit, and a table of the controls a dialog must
// have (name, kind, caption, tool tip, place in twips).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "ui/common/twips.h"

namespace dw::test {

template <typename T>
T* control(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline QLineEdit* textBox(QWidget& dialog, const char* name) {
    return control<QLineEdit>(dialog, name);
}
inline QCheckBox* checkBox(QWidget& dialog, const char* name) {
    return control<QCheckBox>(dialog, name);
}

// Types into a box the way the administrator does; `replace` first empties it with the keys.
inline void type(QWidget& dialog, const char* box, const QString& text, bool replace = false) {
    QLineEdit* edit = textBox(dialog, box);
    if (replace) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(edit, text);
}

inline void click(QWidget& dialog, const char* buttonName) {
    QTest::mouseClick(control<QPushButton>(dialog, buttonName), Qt::LeftButton);
}

// Clicks the check box on its square, where a click toggles it.
inline void toggle(QWidget& dialog, const char* checkBoxName) {
    QCheckBox* box = checkBox(dialog, checkBoxName);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The object names of the controls that Tab visits, starting at `first`, once round.
inline std::vector<std::string> tabOrder(QWidget* first) {
    std::vector<std::string> names;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled()) {
            names.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first && names.size() < 50);
    return names;
}

// Where the title of a frame ends: a control below this line leaves the title readable.
inline int frameTitleBottom(const QGroupBox& frame) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    option.textAlignment = frame.alignment();
    return frame.style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame)
        .bottom();
}

// The width a control needs to show its caption whole. A push button's size hint carries the
// style's minimum width (80 pixels in Fusion), which says nothing about its caption, so a button
// is measured by its caption and the style's margins.
inline int neededWidth(const QWidget& widget) {
    const auto* button = qobject_cast<const QPushButton*>(&widget);
    if (button == nullptr || !button->icon().isNull()) return widget.sizeHint().width();
    QString caption = button->text();
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    const QStyle& style = *button->style();
    return button->fontMetrics().horizontalAdvance(caption) +
           style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

// Each caption fits the control that shows it at the default font, no control covers the title
// of its frame, and every control lies inside the dialog.
inline void expectNoClippedText(QWidget& dialog) {
    for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_GT(child->y(), frameTitleBottom(*frame)) << child->objectName().toStdString();
            EXPECT_TRUE(frame->rect().contains(child->geometry()))
                << child->objectName().toStdString();
        }
    }
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) == nullptr &&
            qobject_cast<QAbstractButton*>(widget) == nullptr &&
            qobject_cast<QLineEdit*>(widget) == nullptr) {
            continue;
        }
        const QSize hint = widget->sizeHint();
        EXPECT_LE(hint.height(), widget->height()) << widget->objectName().toStdString();
        if (qobject_cast<QLineEdit*>(widget) == nullptr) {
            EXPECT_LE(neededWidth(*widget), widget->width()) << widget->objectName().toStdString();
        }
        EXPECT_TRUE(dialog.rect().contains(widget->mapTo(&dialog, widget->rect().bottomRight())))
            << widget->objectName().toStdString();
    }
}

// One row of a dialog's table of controls. What a row leaves out is not checked.
struct ControlRow {
    const char* name;
    const char* kind;                               // the Qt class the control is, or derives from
    std::optional<QString> caption = std::nullopt;  // a button's, label's or frame's text
    std::optional<QString> toolTip = std::nullopt;
    std::optional<QRect> twips = std::nullopt;  // left, top, width, height in its parent
};

inline QString captionOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) return box->text();
    return widget.windowTitle();
}

inline void expectControls(QWidget& dialog, const std::vector<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.kind)) << widget->metaObject()->className();
        if (row.caption) {
            EXPECT_EQ(captionOf(*widget), *row.caption);
        }
        if (row.toolTip) {
            EXPECT_EQ(widget->toolTip(), *row.toolTip);
        }
        if (row.twips) {
            const QRect& t = *row.twips;
            EXPECT_EQ(widget->geometry(), twipsRect(t.x(), t.y(), t.width(), t.height()));
        }
    }
}

}  // namespace dw::test
