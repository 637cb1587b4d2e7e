/*
 * Serves one subject's notebook to Qt views as a two-level tree: chapters at the top, their review
 * items below. Each index carries its place in internalId: a chapter row carries ChapterRow (0),
 * and a question row carries its chapter's index + 1. This lets index, parent, ItemAt and data
 * find the chapter without storing anything per row. Ticks are a set of AllTestIDs that
 * SetChapters empties, and a chapter's tick is worked out from its items. Short titles come
 * through the reader a block at a time and are kept in a mutable cache by id, which SetChapters
 * does not clear.
 */
#include "TNotebookModel.h"

#include <QColor>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// internalId of a chapter row; a question row's is its chapter's index + 1.
constexpr quintptr ChapterRow = 0;

}  // namespace

TNotebookModel::TNotebookModel(QObject *parent) : QAbstractItemModel(parent)
{
}

void TNotebookModel::SetChapters(TNotebookChapterArr chapters, const QDate &today)
{
    // The reset brackets the swap so that views drop every index built on the old chapters. Ticks
    // are cleared because they belong to the old tab. Titles already read stay cached, since they
    // are keyed by id and not by position.
    beginResetModel();
    m_chapters = std::move(chapters);
    m_today = today;
    m_checked.clear();
    endResetModel();
}

int TNotebookModel::QuestionCount() const
{
    // Only question rows count. A tree of 3 chapters holding 4, 0 and 2 items gives 6.
    int count = 0;
    for (const TNotebookChapter &chapter : m_chapters)
        count += int(chapter.Items.size());
    return count;
}

const TReviewItem *TNotebookModel::ItemAt(const QModelIndex &index) const
{
    // Chapter rows and invalid indexes have no item. Otherwise internalId - 1 is the chapter and
    // row() is the position in it: internalId 3 with row 5 reads m_chapters[2].Items[5].
    if (!index.isValid() || index.internalId() == ChapterRow)
        return nullptr;
    return &m_chapters[qsizetype(index.internalId() - 1)].Items[index.row()];
}

bool TNotebookModel::IsChapter(const QModelIndex &index) const
{
    return index.isValid() && index.internalId() == ChapterRow;
}

QList<TReviewItem> TNotebookModel::ItemsOf(const QModelIndexList &rows) const
{
    // A set of ids means a question reached twice gives one entry. That happens when it is picked
    // directly and also through its chapter, or when several indexes of one row are passed. The
    // order comes from ItemsIn, not from the order of selection.
    QSet<int> wanted;
    for (const QModelIndex &row : rows) {
        if (IsChapter(row)) {
            // A chapter row is top-level, so its row() is its index in m_chapters.
            for (const TReviewItem &item : m_chapters[row.row()].Items)
                wanted.insert(item.AllTestID);
        } else if (const TReviewItem *item = ItemAt(row)) {
            wanted.insert(item->AllTestID);
        }
    }
    return ItemsIn(wanted);
}

QList<TReviewItem> TNotebookModel::CheckedItems() const
{
    return ItemsIn(m_checked);
}

// Walks the whole tree, not the set, so the result keeps the tree's order whatever order the ids
// were gathered in. The cost grows with every question shown.
QList<TReviewItem> TNotebookModel::ItemsIn(const QSet<int> &allTestIDs) const
{
    QList<TReviewItem> items;
    for (const TNotebookChapter &chapter : m_chapters)
        for (const TReviewItem &item : chapter.Items)
            if (allTestIDs.contains(item.AllTestID))
                items.append(item);
    return items;
}

QModelIndex TNotebookModel::index(int row, int column, const QModelIndex &parent) const
{
    // A column outside the model's columns, or a negative row, gives an invalid index.
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_chapters.size() ? createIndex(row, column, ChapterRow) : QModelIndex();
    // Question rows have no children, and a row past the chapter's items is refused.
    if (parent.internalId() != ChapterRow || row >= m_chapters[parent.row()].Items.size())
        return {};
    // The chapter's index plus one becomes the child's internalId: questions under chapter 2 carry
    // 3, leaving 0 free for chapter rows.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex TNotebookModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == ChapterRow)
        return {};
    // Rebuilds the chapter index from the child's id, always in column 0, as views expect for a
    // parent.
    return createIndex(int(child.internalId() - 1), 0, ChapterRow);
}

int TNotebookModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_chapters.size());
    // Only column 0 of a chapter row reports children, so a view shows one expandable cell per
    // chapter.
    if (parent.internalId() == ChapterRow && parent.column() == 0)
        return int(m_chapters[parent.row()].Items.size());
    return 0;
}

int TNotebookModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

// Called from the const data(), which is why the cache is mutable. It answers from the cache,
// gives an empty text when no reader is set, and otherwise reads the whole block around the row.
QString TNotebookModel::TitleOf(int chapter, int row) const
{
    const QList<TReviewItem> &items = m_chapters[chapter].Items;
    const int id = items[row].AllTestID;
    const auto known = m_titles.constFind(id);
    if (known != m_titles.cend())
        return *known;
    if (!m_readTitles)
        return QString();
    // The block around the row: a view asks for neighbouring rows next.
    const int first = std::max(0, row - TitleBlock / 4);
    const int last = std::min(int(items.size()), first + TitleBlock);
    QList<int> ids;
    // Ids already cached are not asked for again, so overlapping blocks read each title once.
    for (int i = first; i < last; ++i)
        if (!m_titles.contains(items[i].AllTestID))
            ids.append(items[i].AllTestID);
    const QHash<int, QString> read = m_readTitles(ids);
    // A failed read leaves empty texts rather than asking again on every paint.
    for (const int wanted : std::as_const(ids))
        m_titles.insert(wanted, read.value(wanted));
    return m_titles.value(id);
}

Qt::CheckState TNotebookModel::ChapterCheckState(int chapter) const
{
    // Counts the chapter's ticked items. An empty chapter counts 0 and reads as Unchecked.
    int checked = 0;
    const QList<TReviewItem> &items = m_chapters[chapter].Items;
    for (const TReviewItem &item : items)
        checked += m_checked.contains(item.AllTestID) ? 1 : 0;
    if (checked == 0)
        return Qt::Unchecked;
    // For example, 3 of 5 ticked gives PartiallyChecked, and 5 of 5 gives Checked.
    return checked == items.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant TNotebookModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (IsChapter(index)) {
        const TNotebookChapter &chapter = m_chapters[index.row()];
        if (role == Qt::DisplayRole && index.column() == ColTitle)
            return u"%1（%2题）"_s.arg(chapter.Caption).arg(chapter.Items.size());
        if (role == Qt::CheckStateRole && index.column() == ColTitle)
            return ChapterCheckState(index.row());
        return {};
    }
    // Safe to dereference here: the index is valid and not a chapter, so ItemAt returns an item.
    const TReviewItem &item = *ItemAt(index);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColTitle:
            // internalId - 1 is the chapter index that TitleOf needs to find the row's block.
            return TitleOf(int(index.internalId() - 1), index.row());
        case ColWrong:
            return item.WrongReplies;
        case ColDue:
            return TNotebookRows::DueText(item.DueDay, m_today);
        case ColMark:
            return item.Persistent() ? u"顽固错题"_s : QString();
        default:
            return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == ColTitle)
            return m_checked.contains(item.AllTestID) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // The mark column is always drawn in this colour. The due column takes it only when the
        // due day, as a Julian day, is before today.
        if (index.column() == ColMark || (index.column() == ColDue && item.DueDay < m_today.toJulianDay()))
            return QColor(0xC0, 0x39, 0x2B);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ColWrong)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == ColMark && item.Persistent())
            return u"已答错%1次或更多：先复习这一章的教材和考试大纲，再做题。"_s.arg(
                TReviewItem::PersistentWrongReplies);
        return {};
    default:
        return {};
    }
}

bool TNotebookModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the tick box in the title column can be set. Every other role or column is refused with
    // false.
    if (role != Qt::CheckStateRole || index.column() != ColTitle || !index.isValid())
        return false;
    // PartiallyChecked counts as a tick here, as does Checked.
    const bool checked = Qt::CheckState(value.toInt()) != Qt::Unchecked;
    if (IsChapter(index)) {
        // A partly ticked chapter becomes fully ticked.
        const bool tick = ChapterCheckState(index.row()) != Qt::Checked;
        const QList<TReviewItem> &items = m_chapters[index.row()].Items;
        for (const TReviewItem &item : items) {
            if (tick)
                m_checked.insert(item.AllTestID);
            else
                m_checked.remove(item.AllTestID);
        }
        // The chapter row and all of its question rows change, so both are announced and the view
        // repaints every box.
        emit dataChanged(index, index, {Qt::CheckStateRole});
        if (!items.isEmpty())
            emit dataChanged(this->index(0, ColTitle, index), this->index(int(items.size()) - 1, ColTitle, index),
                             {Qt::CheckStateRole});
        return true;
    }
    const int id = ItemAt(index)->AllTestID;
    if (checked)
        m_checked.insert(id);
    else
        m_checked.remove(id);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // One question's tick can change its chapter's derived state, so the chapter row is announced
    // as well.
    const QModelIndex chapter = parent(index);
    emit dataChanged(chapter, chapter, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TNotebookModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid row is enabled and selectable. The title column is checkable on chapters and
    // questions alike.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColTitle)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TNotebookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text is given; vertical headers and other roles get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColTitle:
        return u"试题"_s;
    case ColWrong:
        return u"答错次数"_s;
    case ColDue:
        return u"复习日期"_s;
    case ColMark:
        return u"标记"_s;
    default:
        return {};
    }
}
