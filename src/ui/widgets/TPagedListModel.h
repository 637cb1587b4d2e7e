#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

// The model behind a "virtual list": a table shown one page at a time whose
// rows come from a source on demand. Only the shown page is ever fetched, in
// one call, so a list of 100,000 rows costs no more than one of 50. The
// source is typically a core class's count and page queries.
class TPagedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // One row of a page: the cell texts by column, and what the window needs
    // to act on the row (e.g. the question's id for a double click).
    struct TRow
    {
        QStringList Cells;
        QVariant Data;
    };
    using TRows = QList<TRow>;
    // The number of rows the source holds now.
    using TCounter = std::function<int()>;
    // The rows of one page (page from 0): source rows page * pageSize on,
    // at most pageSize of them; any further rows are ignored.
    using TFetcher = std::function<TRows(int page, int pageSize)>;

    static constexpr int DefaultPageSize = 50;
    // The row's Data, on any column.
    static constexpr int RowDataRole = Qt::UserRole;

    explicit TPagedListModel(const QStringList &headers, QObject *parent = nullptr, int pageSize = DefaultPageSize);

    // Takes a new source and shows its first page.
    void SetSource(TCounter counter, TFetcher fetcher);
    // Counts the source again and fetches the current page anew, after the
    // source changed; the page stays unless the source no longer reaches it.
    void Reload();
    // Shows the page (from 0), clamped to the pages there are. A failing
    // source (an exception from the fetcher) leaves the model as it was.
    void SetPage(int page);

    int Page() const { return m_page; }
    // At least 1: an empty list still shows one (empty) page.
    int PageCount() const;
    int PageSize() const { return m_pageSize; }
    int TotalRows() const { return m_total; }
    const QStringList &Headers() const { return m_headers; }

    // The row's index in the whole source, from 0.
    int RowOf(int modelRow) const { return m_page * m_pageSize + modelRow; }
    // The Data of a row of the shown page; invalid outside it.
    QVariant RowData(int modelRow) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Vertical sections show the running number over all pages, from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // After the shown page, the page count or the rows changed.
    void PageChanged(int page, int pageCount);

private:
    // The source is asked before anything changes, so a throwing source
    // leaves neither the model nor a view between begin and end of a reset.
    TRows Fetch(const TFetcher &fetcher, int total, int page) const;
    void Show(int total, int page, TRows rows);
    static int PageCountOf(int total, int pageSize);

    QStringList m_headers;
    int m_pageSize;
    TCounter m_counter;
    TFetcher m_fetcher;
    int m_total = 0;
    int m_page = 0;
    TRows m_rows;
};
