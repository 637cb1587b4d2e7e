/*
 * Builds the rows of the wrong-question notebook window. Load takes the review plan's notebook for
 * the day and caches the catalogue's subject names, subject order and chapter positions. Subjects,
 * Chapters, IsEmpty and Count then work from those caches alone, so they reflect only the last
 * Load. Group is static and sorts and splits any items against any catalogue it is given.
 * ShortTitles reads question titles from the bank for the ids asked, and the other static helpers
 * format due days, titles and papers for display.
 */
#include "TNotebookRows.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <limits>
#include <tuple>

#include "core/assembly/TCreateTest_FindTest.h"
#include "core/catalog/TTestAllTest.h"
#include "core/catalog/TTestChapter.h"
#include "core/catalog/TTestStyle.h"
#include "core/catalog/TTestSubject.h"
#include "core/db/TResultSet.h"

using namespace Qt::Literals::StringLiterals;

void TNotebookRows::Load(const QDate &today, double desiredRetention)
{
    // Each Load replaces all four caches, so loading for a new day keeps nothing of the previous
    // one.
    m_items = TReviewPlan(desiredRetention).Notebook(today);
    m_chapters.clear();
    m_subjectNames.clear();
    m_subjectOrder.clear();
    // The whole catalogue is small beside the notebook; one read each.
    for (const TTestSubjectRec &subject : TTestSubject(Connection()).GetAllSubjects()) {
        m_subjectNames.insert(subject.SbjID, subject.Subject.trimmed());
        m_subjectOrder.append(subject.SbjID);
    }
    const TChapterOfSubjectArr chapters = TTestChapter(Connection()).GetChaptersInOrder();
    // The position is the chapter's index in GetChaptersInOrder and is Group's first sort key; a
    // chapter id listed twice keeps its later position, because insert overwrites.
    for (int position = 0; position < chapters.size(); ++position) {
        const TChapterOfSubjectRec &chapter = chapters[position];
        m_chapters.insert(chapter.CptID, {chapter.SbjID, chapter.Chapter, position});
    }
}

TTestSubjectArr TNotebookRows::Subjects() const
{
    // The loop below walks m_subjectOrder, so a notebook item whose subject is missing from the
    // catalogue adds no entry of its own.
    QSet<int> present;
    for (const TReviewItem &item : m_items)
        present.insert(item.SbjID);
    // The pseudo-subject -1 always comes first, even when the notebook is empty.
    TTestSubjectArr subjects{{-1, u"全部试题"_s, 0}};
    for (const int sbjID : m_subjectOrder)
        if (present.contains(sbjID))
            subjects.append({sbjID, m_subjectNames.value(sbjID), 0});
    return subjects;
}

TNotebookChapterArr TNotebookRows::Chapters(int sbjID) const
{
    return Group(m_items, m_chapters, m_subjectNames, sbjID);
}

TNotebookChapterArr TNotebookRows::Group(const QList<TReviewItem> &items, const QHash<int, TCatalogChapter> &chapters,
                                         const QHash<int, QString> &subjectNames, int sbjID)
{
    // Any id below 1, not only -1, selects every subject and puts each subject's name before its
    // chapter captions.
    const bool allSubjects = sbjID < 1;
    QList<TReviewItem> chosen;
    for (const TReviewItem &item : items)
        if (allSubjects || item.SbjID == sbjID)
            chosen.append(item);
    // A chapter missing from the catalogue goes after the known ones.
    const auto position = [&chapters](int cptID) {
        const auto found = chapters.constFind(cptID);
        return found == chapters.cend() ? std::numeric_limits<int>::max() : found->Position;
    };
    // Position outranks due day. An item in chapter 7 at position 0, due on day 100, comes before
    // one in chapter 3 at position 1, due on day 90. Unknown chapters all share INT_MAX, so CptID
    // then orders them among themselves. AllTestID makes the key total.
    std::stable_sort(chosen.begin(), chosen.end(), [&](const TReviewItem &a, const TReviewItem &b) {
        return std::make_tuple(position(a.CptID), a.CptID, a.DueDay, a.AllTestID)
               < std::make_tuple(position(b.CptID), b.CptID, b.DueDay, b.AllTestID);
    });
    TNotebookChapterArr groups;
    for (const TReviewItem &item : std::as_const(chosen)) {
        // The sort keeps each chapter's items together, so a change of chapter id starts a new
        // group and every chapter yields exactly one group.
        if (groups.isEmpty() || groups.last().CptID != item.CptID) {
            const TCatalogChapter chapter = chapters.value(item.CptID);
            // A chapter missing from the catalogue gets a default record with an empty name, so it
            // is captioned by its id, e.g. 章节42.
            QString caption = chapter.Chapter.isEmpty() ? u"章节%1"_s.arg(item.CptID) : chapter.Chapter;
            // A subject unknown to the catalogue gives an empty name inside the brackets.
            if (allSubjects)
                caption = u"【%1】%2"_s.arg(subjectNames.value(item.SbjID), caption);
            groups.append({item.SbjID, item.CptID, caption, {}});
        }
        groups.last().Items.append(item);
    }
    return groups;
}

QHash<int, QString> TNotebookRows::ShortTitles(const QList<int> &allTestIDs)
{
    QHash<int, QString> titles;
    // Returning here avoids building the query with an empty IN list.
    if (allTestIDs.isEmpty())
        return titles;
    // Every asked id is seeded with an empty text first, so an id with no AllTest row stays in the
    // result with an empty title.
    for (const int id : allTestIDs)
        titles.insert(id, QString());
    TTestAllTest questions(Connection());
    TTestStyle styles(Connection());
    const auto rs = OpenDataSet(u"SELECT [AllTestID],[StyleID],[TableID] FROM [AllTest] WHERE [AllTestID] IN ("_s
                                + JoinIds(allTestIDs) + u')');
    for (; !rs->Eof(); rs->Next()) {
        // The style's type and the row's TableID together let GetMainTitle find the title text.
        const TTestStyleType type = styles.GetStyleType(int(rs->Field(1).AsInteger()));
        titles.insert(int(rs->Field(0).AsInteger()),
                      ShortText(questions.GetMainTitle(int(rs->Field(2).AsInteger()), type)));
    }
    return titles;
}

QString TNotebookRows::CreateTestPage(const QList<TReviewItem> &items, const QString &caption)
{
    QList<int> ids;
    ids.reserve(items.size());
    for (const TReviewItem &item : items)
        ids.append(item.AllTestID);
    // The ids keep the items' order, which the page follows within each style.
    return TCreateTest_FindTest::CreateTestPageOfIDs(ids, caption);
}

QString TNotebookRows::DueText(int dueDay, const QDate &today)
{
    // Positive means overdue. With today at Julian day 2460300 and dueDay 2460297, days is 3 and
    // the text is 已过期3天. A negative value means a future date.
    const int days = int(today.toJulianDay()) - dueDay;
    if (days == 0)
        return u"今天"_s;
    if (days > 0)
        return u"已过期%1天"_s.arg(days);
    const QDate due = QDate::fromJulianDay(dueDay);
    // The year is written only when the due date falls in a different year from today.
    return due.toString(due.year() == today.year() ? u"M月d日"_s : u"yyyy年M月d日"_s);
}

QString TNotebookRows::ShortText(const QString &title, int maxChars)
{
    // Static, so each pattern is compiled only once across calls.
    static const QRegularExpression tags(u"<[^>]*>"_s);
    static const QRegularExpression spaces(u"\\s+"_s);
    QString text = title;
    // Tags become a space rather than nothing, so words on either side stay apart; the folding
    // below then collapses runs of spaces.
    text.replace(tags, u" "_s);
    text.replace(u"&nbsp;"_s, u" "_s, Qt::CaseInsensitive);
    text.replace(u"&lt;"_s, u"<"_s, Qt::CaseInsensitive);
    text.replace(u"&gt;"_s, u">"_s, Qt::CaseInsensitive);
    text.replace(u"&quot;"_s, u"\""_s, Qt::CaseInsensitive);
    text.replace(u"&amp;"_s, u"&"_s, Qt::CaseInsensitive);  // last, so "&amp;lt;" stays "&lt;"
    text = text.replace(spaces, u" "_s).trimmed();
    // Keeps maxChars - 1 characters plus the ellipsis, so the result has at most maxChars. With
    // 60, a 75-character text becomes 59 characters, fewer after trimming, followed by '…'.
    if (text.size() > maxChars)
        text = text.first(maxChars - 1).trimmed() + u'…';
    return text;
}
