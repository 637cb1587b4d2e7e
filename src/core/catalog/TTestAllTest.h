#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalog/CatalogRecords.h"
#include "core/catalog/TTestStyleType.h"
#include "core/db/TLanBs_Main.h"
#include "core/grading/TTestUserReplyRec.h"

class TTestStyle;

// The question index AllTest: the user's marks on questions, the style
// sections of a chapter, the keyword search and the favourites list.
class TTestAllTest : public TLanBs_Main
{
public:
    TTestAllTest();
    explicit TTestAllTest(const QString &dbFile);
    explicit TTestAllTest(TConnection connection);
    ~TTestAllTest() override;

    // Marks on one question.
    void SetFav(int allTestID, bool flag);
    void AddFav(int allTestID);
    void RemoveFav(int allTestID);
    int GetStar(int allTestID);  // 0 when there is no such question
    void SetStar(int allTestID, int stars);
    void SetIsRight(int allTestID, bool flag);
    // The question's right answer as an error report shows it: a group's
    // items as "1.A 2.C 3.B"; empty when there is no such question.
    QString GetRightAnswerText(int allTestID);

    // After an attempt is saved. Each question counts once, however many of
    // its replies there are; replies left empty do not count.
    void IncTestedNum(const TTestUserReplyArr &replies);
    // One row per question, in the text order of the ids.
    TAllTestIDScoreArr SumScoresByTest(const TTestUserReplyArr &replies);
    // A question is right when it gained more than 49 per cent of its points.
    void UpdateIsRight(const TTestUserReplyArr &replies);

    // The style sections of a chapter paper in display order.
    QList<int> GetChapterStyleIDs(int cptID);

    // Keyword search. subjectIDs: the subjects searched, all when empty. The
    // statement's one parameter ?1 (it stands in every LIKE) takes
    // KeywordPattern(keyword); the rest of the text holds only the program's
    // own ids.
    QString BuildSearchSQL(const QString &selectPart, const QList<int> &subjectIDs, const QList<int> &styleIDs,
                           const QString &keyword);
    // Both lists begin with the pseudo-subject -1 "全部试题".
    TTestSubjectArr GetSearchSubjects(const QString &keyword, const QList<int> &subjectIDs);
    int GetSearchCount(const QString &keyword, const QList<int> &subjectIDs);
    TFavTestArr GetSearchPage(int page, int pageSize, const QList<int> &subjectIDs, const QString &keyword);

    // Favourites; a subject id below 1 means every subject.
    TTestSubjectArr GetFavSubjects();
    int GetFavCount(int sbjID);
    TFavTestArr GetFavPage(int page, int pageSize, int sbjID);

    // The question's one-line title. A type outside the enumeration:
    // MsgAbortFmt "无法处理ATestStyleType=%d的情况。".
    QString GetMainTitle(int tableID, TTestStyleType type);

    // Whether the search for the keyword is answered by the bank's search
    // index alone (a keyword without wildcards on a bank that has the index).
    bool AnswersFromIndex(const QString &keyword);

    // One page (from 1) of the statement under the ORDER BY text.
    static QString PageSQL(const QString &sql, const QString &orderBy, int page, int pageSize);
    // The LIKE pattern "%keyword%" that a search binds: a quote in the keyword
    // is searched for like any character, "%" and "_" stay wildcards.
    static QString KeywordPattern(const QString &keyword);

private:
    // Style names and types for the rows; made on first need and kept.
    TTestStyle &Styles();
    template <typename T>
    std::unique_ptr<T> OnSameConnection() const;
    // Rows of AllTestID, StyleID, TableID, numbered from firstRowNo.
    TFavTestArr ReadListPage(const QString &sql, const QVariantList &params, int firstRowNo);
    // A question the search index found, in the order of the result pages.
    struct TIndexHit
    {
        int AllTestID;
        int StyleID;
        int SbjID;
        int TableID;
    };
    using TIndexHits = std::vector<TIndexHit>;
    // The hits of a keyword the index answers (AnswersFromIndex), read once
    // per keyword: the count and every page of every tab share them.
    const TIndexHits &IndexHits(const QString &keyword);
    static TIndexHits HitsOfSubjects(const TIndexHits &hits, const QList<int> &subjectIDs);
    TFavTestRec ListRow(int rowNo, int allTestID, int styleID, int tableID);

    // "A.[AllTestID] IN (ids) AND ": the questions the bank's search index
    // finds for the keyword. Empty without the index, when the keyword has no
    // literal text, or when the index would leave too many questions to help.
    QString SearchIndexCondition(const QString &keyword);  // kept for the last keyword
    QString CandidateCondition(const QString &keyword);
    bool HasSearchIndex();

    std::unique_ptr<TTestStyle> m_styles;
    std::optional<bool> m_hasSearchIndex;  // asked once per object
    struct IndexCondition
    {
        QString keyword;
        QString text;
    };
    std::optional<IndexCondition> m_indexCondition;  // of the last keyword
    struct IndexAnswer
    {
        QString keyword;
        TIndexHits hits;
    };
    std::optional<IndexAnswer> m_indexAnswer;  // of the last keyword
};
