/*
 * Keeps the user list's entries in one vector. setEntries replaces the vector between
 * beginResetModel and endResetModel so that views refetch everything, and data serves each entry's
 * text for the display, edit and accessible-text roles.
 */
#include "ui/main/userlistmodel.h"

#include <utility>

namespace dw {

void UserListModel::setEntries(std::vector<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void UserListModel::resetToSameEntries() {
    beginResetModel();
    endResetModel();
}

int UserListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    return entries_[static_cast<std::size_t>(index.row())].text;
}

}  // namespace dw
