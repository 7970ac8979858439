#pragma once
// Combo boxes that a screen reader announces by what they ask for ("Drive", "User name")
// rather than by the entry they happen to show.

class QComboBox;
class QString;

namespace dw {

// Gives `combo` the accessible name `name`; its current entry stays its value.
void nameComboBox(QComboBox& combo, const QString& name);

}  // namespace dw
