#pragma once
// The names behind the main window's user list: each name's bytes as the files hold them, and
// the text the list shows, in list order.

#include <QAbstractListModel>
#include <QString>
#include <string>
#include <vector>

namespace dw {

class UserListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    struct Entry {
        std::string bytes;
        QString text;
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every entry at once, in the order given.
    void setEntries(std::vector<Entry> entries);
    void clear() { setEntries({}); }
    // Tells the views the entries were replaced by the same ones: they drop their selection and
    // current row as after setEntries, without the entries being made again.
    void resetToSameEntries();

    const std::string& bytesAt(int row) const {
        return entries_.at(static_cast<std::size_t>(row)).bytes;
    }
    int count() const { return static_cast<int>(entries_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::vector<Entry> entries_;
};

}  // namespace dw
