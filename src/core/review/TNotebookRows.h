#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "core/catalog/CatalogRecords.h"
#include "core/db/TLanBs_Main.h"
#include "core/review/TReviewPlan.h"

// One chapter of the notebook with its questions, by due day.
struct TNotebookChapter
{
    int SbjID = 0;
    int CptID = 0;
    QString Caption;  // the chapter's name; under "全部试题" with its subject before it
    QList<TReviewItem> Items;
};
using TNotebookChapterArr = QList<TNotebookChapter>;

// The wrong-question notebook as its window shows it: the questions of the
// review plan's notebook grouped by subject and chapter in catalogue order,
// with their short texts read a page at a time.
class TNotebookRows : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    // The plan's notebook of the day and the names of the catalogue.
    void Load(const QDate &today, double desiredRetention);

    bool IsEmpty() const { return m_items.isEmpty(); }
    int Count() const { return int(m_items.size()); }
    // The subjects that have questions in the notebook, in catalogue order,
    // after the pseudo-subject -1 "全部试题".
    TTestSubjectArr Subjects() const;
    // The chapters of a subject (every subject for -1) that have questions.
    TNotebookChapterArr Chapters(int sbjID) const;

    // The short texts of the questions, by AllTestID; a question that is no
    // longer in the bank gets an empty text.
    QHash<int, QString> ShortTitles(const QList<int> &allTestIDs);

    // The questions as one paper, in the given order within their styles.
    static QString CreateTestPage(const QList<TReviewItem> &items, const QString &caption);

    // "今天", "已过期3天", or the date ("12月20日"; with the year when it is
    // not this year's).
    static QString DueText(int dueDay, const QDate &today);
    // A question's title on one line: tags and entities out, spaces folded,
    // cut to maxChars with "…".
    static QString ShortText(const QString &title, int maxChars = 60);

    // The grouping itself: items in catalogue order of their chapters (by the
    // positions given, unknown chapters last by id), by due day within one.
    struct TCatalogChapter
    {
        int SbjID = 0;
        QString Chapter;
        int Position = 0;
    };
    static TNotebookChapterArr Group(const QList<TReviewItem> &items, const QHash<int, TCatalogChapter> &chapters,
                                     const QHash<int, QString> &subjectNames, int sbjID);

private:
    QList<TReviewItem> m_items;
    QHash<int, TCatalogChapter> m_chapters;
    QHash<int, QString> m_subjectNames;
    QList<int> m_subjectOrder;
};
