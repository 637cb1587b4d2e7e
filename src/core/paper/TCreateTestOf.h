#pragma once

#include <QHash>
#include <algorithm>
#include <memory>

#include "core/db/TResultSet.h"
#include "core/paper/TCreateTest.h"

// The frame every style shares, for the style's row record TRow (a
// TTestRowRec): loading the rows of a query and turning them into a section.
// A style adds how a row is read and how it is written.
template <class TRow>
class TCreateTestOf : public TCreateTest
{
public:
    using TRowArr = QList<TRow>;

    // The rows of the query, in result order.
    TRowArr GetTestRecs(const QString &sql, const QVariantList &params)
    {
        const std::unique_ptr<TResultSet> data = OpenDataSet(sql, params);
        const TTestRecReader reader(*data);
        TRowArr rows;
        rows.reserve(data->RecordCount());
        const int lastIndex = data->RecordCount() - 1;
        for (int index = 0; !data->Eof(); ++index, data->Next()) {
            TRow row;
            ReadTestRowRec(reader, row);
            ReadTestRec(reader, row);
            rows.append(std::move(row));
            ReportProgress(index, lastIndex);
        }
        ReadGroupItems(rows);
        return rows;
    }

    // The style heading followed by every row's blocks; no rows give empty
    // text and leave the counters unchanged.
    QString GetTestHTML(const TRowArr &rows, TPaperCounterRec &counter)
    {
        if (rows.isEmpty())
            return QString();
        constexpr qsizetype TypicalBlockSize = 2500;
        QString section;
        section.reserve(rows.size() * TypicalBlockSize);
        section += GetStyleExplainHTML(counter.StyleID, counter.StyleNo);
        for (const TRow &row : rows)
            AppendTestHTML(section, row, counter);
        ++counter.StyleNo;
        return section;
    }

protected:
    // Everything of the row beyond the TTestRowRec fields.
    virtual void ReadTestRec(const TTestRecReader &reader, TRow &row) = 0;
    // The sub-questions of group rows, read for all rows in one query.
    virtual void ReadGroupItems(TRowArr &rows) { Q_UNUSED(rows); }

    // Hands every item, in the order given, to the row whose group id it names.
    template <class TItem, class TGroupOfRow, class TGroupOfItem, class TItemsOfRow>
    static void AssignItemsToGroups(TRowArr &rows, QList<TItem> items, TGroupOfRow groupOfRow, TGroupOfItem groupOfItem,
                                    TItemsOfRow itemsOfRow)
    {
        QHash<int, TRow *> rowOfGroup;
        rowOfGroup.reserve(rows.size());
        for (TRow &row : rows)
            rowOfGroup.insert(groupOfRow(row), &row);
        for (TItem &item : items) {
            if (TRow *row = rowOfGroup.value(groupOfItem(item)))
                (row->*itemsOfRow).append(std::move(item));
        }
    }

    // The group ids of the rows, in row order.
    template <class TGroupOfRow>
    static QList<int> GroupIDs(const TRowArr &rows, TGroupOfRow groupOfRow)
    {
        QList<int> ids;
        ids.reserve(rows.size());
        for (const TRow &row : rows)
            ids.append(groupOfRow(row));
        return ids;
    }
    // The row's blocks; numbers its questions from counter.TestNo on.
    virtual void AppendTestHTML(QString &html, const TRow &row, TPaperCounterRec &counter) = 0;

    QString GetTestHTMLBySQL(const QString &sql, const QVariantList &params, TPaperCounterRec &counter,
                             const QList<int> &drawnIDs) override
    {
        TRowArr rows = GetTestRecs(sql, params);
        if (!drawnIDs.isEmpty())
            SortByDrawnOrder(rows, drawnIDs);
        return GetTestHTML(rows, counter);
    }

    static void SortByDrawnOrder(TRowArr &rows, const QList<int> &drawnIDs)
    {
        QHash<int, qsizetype> drawnAt;
        drawnAt.reserve(drawnIDs.size());
        for (qsizetype i = 0; i < drawnIDs.size(); ++i)
            drawnAt.insert(drawnIDs.at(i), i);
        std::stable_sort(rows.begin(), rows.end(), [&drawnAt](const TRow &a, const TRow &b) {
            return drawnAt.value(a.AllTestID) < drawnAt.value(b.AllTestID);
        });
    }
};
