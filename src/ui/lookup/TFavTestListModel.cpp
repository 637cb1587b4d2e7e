/*
 * A paged table model of TFavTestRec rows under three columns. SetPageSource hands TPagedListModel
 * a counter and a reader that turns each fetched page into display cells plus the full record as
 * row data. SetMainTitle puts temporary titles into m_titles, keyed by row; data and PageRows read
 * them over the stored ones, and every model reset empties the map.
 */
#include "TFavTestListModel.h"

using namespace Qt::StringLiterals;

TFavTestListModel::TFavTestListModel(QObject *parent) : TPagedListModel({u"序号"_s, u"试题"_s, u"题型"_s}, parent)
{
    // Every page shown, whatever moved to it, shows the stored titles again.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_titles.clear(); });
}

void TFavTestListModel::SetPageSource(TCounter counter, TPageReader reader)
{
    // The base model counts pages from 0 and the reader from 1, hence page + 1: the model's first
    // page is reader page 1.
    SetSource(std::move(counter), [reader = std::move(reader)](int page, int pageSize) {
        TRows rows;
        for (const TFavTestRec &test : reader(page + 1, pageSize))
            rows.append(
                {{u' ' + QString::number(test.RowNo), test.MainTitle, test.StyleName}, QVariant::fromValue(test)});
        return rows;
    });
}

TFavTestArr TFavTestListModel::PageRows() const
{
    TFavTestArr rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        TFavTestRec test = RowData(row).value<TFavTestRec>();
        // A replaced title wins over the stored one, so a paper built from the page shows it too.
        if (const auto title = m_titles.constFind(row); title != m_titles.constEnd())
            test.MainTitle = *title;
        rows.append(test);
    }
    return rows;
}

void TFavTestListModel::SetMainTitle(int row, const QString &title)
{
    // Rows outside the shown page are ignored.
    if (row < 0 || row >= rowCount())
        return;
    m_titles.insert(row, title);
    const QModelIndex cell = index(row, TitleColumn);
    // Both roles change, so the view repaints the cell and its tooltip.
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
}

QVariant TFavTestListModel::data(const QModelIndex &index, int role) const
{
    // Only the title column's text and tooltip are replaced; all other cells and roles come from
    // the base model.
    if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && index.isValid() && index.column() == TitleColumn) {
        if (const auto title = m_titles.constFind(index.row()); title != m_titles.constEnd())
            return *title;
    }
    return TPagedListModel::data(index, role);
}
