/*
 * Keeps one page of a counted source as a Qt table model. SetSource, Reload and SetPage each count
 * or clamp the page, then fetch that page's rows through Fetch while the model is still untouched.
 * They pass the result to Show, which swaps total, page and rows inside one model reset and then
 * emits PageChanged. The vertical header turns shown rows into positions in the whole source.
 */
#include "TPagedListModel.h"

#include <algorithm>

TPagedListModel::TPagedListModel(const QStringList &headers, QObject *parent, int pageSize)
    : QAbstractTableModel(parent), m_headers(headers), m_pageSize(std::max(1, pageSize))
{
}

void TPagedListModel::SetSource(TCounter counter, TFetcher fetcher)
{
    // A negative count is taken as 0, and without a counter the list is empty.
    const int total = counter ? std::max(0, counter()) : 0;
    // The fetch runs before the counter and fetcher are stored, so a fetcher that throws leaves
    // the previous source and rows in place.
    TRows rows = Fetch(fetcher, total, 0);
    m_counter = std::move(counter);
    m_fetcher = std::move(fetcher);
    Show(total, 0, std::move(rows));
}

void TPagedListModel::Reload()
{
    const int total = m_counter ? std::max(0, m_counter()) : 0;
    // Keeps the page reachable after the source shrank: page 4 with a total of 120 and page size
    // 50 gives 3 pages, so page 2 is shown.
    const int page = std::clamp(m_page, 0, PageCountOf(total, m_pageSize) - 1);
    Show(total, page, Fetch(m_fetcher, total, page));
}

void TPagedListModel::SetPage(int page)
{
    // PageCount is at least 1, so the upper bound is never below 0. Asking for the page already
    // shown fetches nothing.
    page = std::clamp(page, 0, PageCount() - 1);
    if (page != m_page)
        Show(m_total, page, Fetch(m_fetcher, m_total, page));
}

int TPagedListModel::PageCount() const
{
    return PageCountOf(m_total, m_pageSize);
}

QVariant TPagedListModel::RowData(int modelRow) const
{
    return modelRow >= 0 && modelRow < m_rows.size() ? m_rows.at(modelRow).Data : QVariant();
}

int TPagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TPagedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TPagedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.Cells.value(index.column());
    case RowDataRole:
        return row.Data;
    default:
        return {};
    }
}

QVariant TPagedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    // Running number from 1: on page 2 with page size 50, section 0 shows 101.
    return RowOf(section) + 1;
}

TPagedListModel::TRows TPagedListModel::Fetch(const TFetcher &fetcher, int total, int page) const
{
    if (total == 0 || !fetcher)
        return {};
    TRows rows = fetcher(page, m_pageSize);
    // A fetcher that returns more than a page is cut to pageSize rows.
    if (rows.size() > m_pageSize)
        rows.resize(m_pageSize);
    return rows;
}

void TPagedListModel::Show(int total, int page, TRows rows)
{
    beginResetModel();
    m_total = total;
    m_page = page;
    m_rows = std::move(rows);
    endResetModel();
    emit PageChanged(m_page, PageCount());
}

int TPagedListModel::PageCountOf(int total, int pageSize)
{
    // Rounds up, with a floor of one page: total 101 and size 50 give (101 + 49) / 50 = 3, and
    // total 0 gives 1.
    return std::max(1, (total + pageSize - 1) / pageSize);
}
