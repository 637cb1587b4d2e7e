#pragma once

#include <QAbstractItemModel>
#include <QDate>
#include <QHash>
#include <QSet>
#include <functional>

#include "core/review/TNotebookRows.h"

// The notebook of one subject as a tree: chapter rows with their count, the
// questions under them with their short text, wrong replies, due day and the
// mark of persistent ones. Column 0 is tickable (a chapter ticks all of its
// questions). Short texts are read when a row is first shown, a block at a
// time, so thousands of rows cost only the rows on the screen.
class TNotebookModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum TColumn { ColTitle, ColWrong, ColDue, ColMark, ColumnCount };
    // Reads the short texts of the ids (TNotebookRows::ShortTitles).
    using TTitleReader = std::function<QHash<int, QString>(const QList<int> &)>;
    static constexpr int TitleBlock = 100;

    explicit TNotebookModel(QObject *parent = nullptr);

    void SetTitleReader(TTitleReader reader) { m_readTitles = std::move(reader); }
    void SetChapters(TNotebookChapterArr chapters, const QDate &today);

    const TNotebookChapterArr &Chapters() const { return m_chapters; }
    int QuestionCount() const;
    // The item of a question row; nullptr for a chapter row.
    const TReviewItem *ItemAt(const QModelIndex &index) const;
    bool IsChapter(const QModelIndex &index) const;
    // Every question of the rows (a chapter row gives its questions), once
    // each, in the tree's order.
    QList<TReviewItem> ItemsOf(const QModelIndexList &rows) const;
    // The ticked questions in the tree's order.
    QList<TReviewItem> CheckedItems() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The questions of the ids, in the tree's order.
    QList<TReviewItem> ItemsIn(const QSet<int> &allTestIDs) const;
    QString TitleOf(int chapter, int row) const;
    Qt::CheckState ChapterCheckState(int chapter) const;

    TNotebookChapterArr m_chapters;
    QDate m_today;
    QSet<int> m_checked;  // AllTestIDs
    TTitleReader m_readTitles;
    mutable QHash<int, QString> m_titles;  // read so far
};
