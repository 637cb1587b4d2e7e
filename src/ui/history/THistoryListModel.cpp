/*
 * Presents the history rows as a flat six-column table. SetRows swaps the whole list inside a
 * model reset, and data hands out each row's ready-made display texts, plus a file icon in the
 * title column.
 */
#include "THistoryListModel.h"

#include <QApplication>
#include <QStyle>

// The icon is fetched once from the application style and shared by every row.
THistoryListModel::THistoryListModel(QObject *parent)
    : QAbstractTableModel(parent), m_icon(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{
}

void THistoryListModel::SetRows(TTestHistory_ShowArr rows)
{
    // Without the reset, attached views would keep indexes and row counts from the old list.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int THistoryListModel::HistoryID(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).HistoryID : -1;
}

int THistoryListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children, so a valid parent yields no rows and no columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int THistoryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THistoryListModel::data(const QModelIndex &index, int role) const
{
    // Valid indexes never have negative rows, so only the upper bound needs checking.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TTestHistory_ShowRec &row = m_rows.at(index.row());
    if (role == Qt::DecorationRole && index.column() == ColCaption)
        return m_icon;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColCaption:
        return row.Caption;
    case ColTestNum:
        return row.TestNumText;
    case ColSpeed:
        return row.SecondsPerTestText;
    case ColRightRate:
        return row.RightRateText;
    case ColDuration:
        return row.DurationText;
    case ColDate:
        return row.DateText;
    default:
        return {};
    }
}

QVariant THistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColCaption:
        return QStringLiteral("标题");
    case ColTestNum:
        return QStringLiteral("答题数量");
    case ColSpeed:
        return QStringLiteral("答题速度");
    case ColRightRate:
        return QStringLiteral("正确率");
    case ColDuration:
        return QStringLiteral("答题耗时");
    case ColDate:
        return QStringLiteral("答题日期");
    default:
        return {};
    }
}
