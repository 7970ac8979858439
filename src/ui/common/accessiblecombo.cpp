/*
 * Makes a screen reader announce a combo box by its accessible name and read its shown entry as
 * its value. nameComboBox installs an accessibility factory once for the whole process and marks
 * the combo with a dynamic property. The factory builds a NamedComboBox only for combos carrying
 * that mark, and returns nothing for every other object.
 */
#include "ui/common/accessiblecombo.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace dw {
namespace {

// Qt's own combo box interface reports the current entry as the name on some desktops; this
// one keeps the name and the value apart.
class NamedComboBox : public QAccessibleWidget {
  public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // For an editable combo the value is its line edit's text, otherwise the current entry.
        if (kind == QAccessible::Value) return currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        // Both added actions open the list, as doAction shows.
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    QString currentText() const {
        return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
    }
};

constexpr char kNamedProperty[] = "dwNamedCombo";

QAccessibleInterface* namedComboFactory(const QString&, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    // Returning nullptr for unmarked combos leaves them to other factories.
    if (combo == nullptr || !combo->property(kNamedProperty).toBool()) return nullptr;
    return new NamedComboBox(combo);
}

}  // namespace

void nameComboBox(QComboBox& combo, const QString& name) {
    // The static initializer runs once, however many combos are named.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboFactory);
        return true;
    }();
    (void)installed;
    combo.setProperty(kNamedProperty, true);
    combo.setAccessibleName(name);
}

}  // namespace dw
