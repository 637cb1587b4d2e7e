#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "core/catalog/CatalogRecords.h"
#include "ui/widgets/TPagedListModel.h"

// A paged list of questions (search hits, favourites) under the columns
// "序号", "试题" and "题型". Each row carries its TFavTestRec, which the
// windows build their papers from.
class TFavTestListModel : public TPagedListModel
{
    Q_OBJECT
public:
    enum TColumn { RowNoColumn, TitleColumn, StyleColumn };
    // One page of rows; page from 1, as the core counts pages.
    using TPageReader = std::function<TFavTestArr(int page, int pageSize)>;

    explicit TFavTestListModel(QObject *parent = nullptr);

    // Takes the rows of another tab or search and shows their first page.
    void SetPageSource(TCounter counter, TPageReader reader);
    // The rows of the shown page, with the titles changed by SetMainTitle.
    TFavTestArr PageRows() const;
    // Shows another title in the row until a page is shown again; the row
    // itself stays part of the page.
    void SetMainTitle(int row, const QString &title);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QString> m_titles;  // by row of the shown page
};
