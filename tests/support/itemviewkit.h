#pragma once
// Reading and driving a list shown through a model and a view (QListView and its kin), as the
// administrator sees it: rows in view order, their texts, the selection, where a row is drawn.

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace dw::test {

inline int rowCount(const QAbstractItemView& view) {
    return view.model()->rowCount();
}

inline QModelIndex rowIndex(const QAbstractItemView& view, int row) {
    return view.model()->index(row, 0);
}

inline QString rowText(const QAbstractItemView& view, int row) {
    return rowIndex(view, row).data().toString();
}

inline QStringList rowTexts(const QAbstractItemView& view) {
    QStringList texts;
    for (int row = 0; row < rowCount(view); ++row) texts << rowText(view, row);
    return texts;
}

inline bool isRowSelected(const QAbstractItemView& view, int row) {
    return view.selectionModel()->isSelected(rowIndex(view, row));
}

// The selected rows' texts in list order.
inline QStringList selectedTexts(const QAbstractItemView& view) {
    QModelIndexList selected = view.selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList texts;
    for (const QModelIndex& index : selected) texts << index.data().toString();
    return texts;
}

// Where the row is drawn, in the view's viewport.
inline QRect rowRect(const QAbstractItemView& view, int row) {
    return view.visualRect(rowIndex(view, row));
}

// Selects exactly the rows given.
inline void selectRows(QAbstractItemView& view, std::initializer_list<int> rows) {
    view.clearSelection();
    for (int row : rows) {
        view.selectionModel()->select(rowIndex(view, row), QItemSelectionModel::Select);
    }
}

inline void setCurrentRow(QAbstractItemView& view, int row) {
    view.setCurrentIndex(rowIndex(view, row));
}

}  // namespace dw::test
