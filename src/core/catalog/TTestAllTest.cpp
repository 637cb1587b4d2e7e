#include "TTestAllTest.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/catalog/CatalogRows.h"
#include "core/catalog/TSearchIndex.h"
#include "core/catalog/TTestStyle.h"
#include "core/catalog/TTestSubject.h"
#include "core/db/TResultSet.h"
#include "core/db/TSQLiteDatabase.h"
#include "core/db/TSQLiteTable.h"
#include "core/util/Messages.h"
#include "core/util/THash.h"
#include "core/util/TextUtils.h"

namespace {

const QString AllSubjectsName = QStringLiteral("全部试题");
constexpr int AllSubjectsID = -1;

// A reply the page posted for an empty field.
const QString EmptyFieldReply = QString(QChar(u'\0'));

// What the search of one style type reads: its question table, joined as B;
// for the groups the items too, joined as C; and the columns LIKE looks at.
struct TSearchShape
{
    QString Table;
    QString ItemJoin;
    QStringList Columns;
};

// "X.[Maintitle]" and the options "X.[A]" to "X.[F]" of the table joined as alias X.
QStringList TitleAndOptions(const QString &alias)
{
    QStringList columns{alias + QStringLiteral(".[Maintitle]")};
    for (char16_t letter = u'A'; letter <= u'F'; ++letter)
        columns.append(alias + QStringLiteral(".[") + QChar(letter) + u']');
    return columns;
}

TSearchShape SearchShape(TTestStyleType type)
{
    const QString b = QStringLiteral("B");
    switch (type) {
    case TTestStyleType::ATEST:
        return {QStringLiteral("ATest"), QString(), TitleAndOptions(b)};
    case TTestStyleType::XTEST:
        return {QStringLiteral("XTest"), QString(), TitleAndOptions(b)};
    case TTestStyleType::PDTEST:
        return {QStringLiteral("PDTest"), QString(), TitleAndOptions(b).mid(0, 3)};
    case TTestStyleType::TKTEST:
        return {QStringLiteral("TKTest"), QString(), {QStringLiteral("B.[Maintitle]"), QStringLiteral("B.[Answer]")}};
    case TTestStyleType::JDTEST:
        return {QStringLiteral("JDTest"), QString(), {QStringLiteral("B.[Maintitle]"), QStringLiteral("B.[Answer]")}};
    case TTestStyleType::A3TEST:
        return {QStringLiteral("A3Test"), QStringLiteral(" INNER JOIN [A3TestItem] C ON B.[A3TestID]=C.[A3TestID]"),
                QStringList{QStringLiteral("B.[FrontTitle]")} + TitleAndOptions(QStringLiteral("C"))};
    case TTestStyleType::BTEST:
        return {QStringLiteral("BTest"), QStringLiteral(" INNER JOIN [BTestItem] C ON B.[BTestID]=C.[BTestID]"),
                TitleAndOptions(b) + QStringList{QStringLiteral("C.[BTitle]")}};
    }
    MsgAbortFmt(QStringLiteral("不能处理ATestStyleType=%d的情况"), {int(type)});
}

// The FROM/WHERE part of the search for one style: the keyword's pattern is
// the parameter ?1 in every LIKE, so it is bound once for the whole statement.
QString SearchFragment(TTestStyleType type, int styleID, const QString &conditionsOnA)
{
    const TSearchShape shape = SearchShape(type);
    QStringList likes;
    likes.reserve(shape.Columns.size());
    for (const QString &column : shape.Columns)
        likes.append(u'(' + column + QStringLiteral(" LIKE ?1)"));
    return QStringLiteral(" FROM [AllTest] A INNER JOIN [") + shape.Table + QStringLiteral("] B ON A.[StyleID]=")
           + QString::number(styleID) + QStringLiteral(" AND A.[TableID]=B.[") + shape.Table + QStringLiteral("ID]")
           + shape.ItemJoin + QStringLiteral(" WHERE ") + conditionsOnA + QStringLiteral(" (")
           + likes.join(QStringLiteral(" OR ")) + u')';
}

// The keyword search narrows its rows by the bank's search index while the
// index leaves at most an eighth of the questions (the bank's ids run from 1,
// so the largest tells its size): LIKE on a candidate read at random costs
// about five rows of the plain scan, and the ids in the statement have their
// own cost. Up to a thousand ids every way is quick.
int MaxSearchCandidates(int largestID)
{
    return std::max(1000, largestID / 8);
}

// The subject condition of the search.
QString SubjectCondition(const QList<int> &subjectIDs)
{
    if (subjectIDs.isEmpty())
        return QString();
    if (subjectIDs.size() == 1)
        return QStringLiteral(" (A.[SbjID]=") + QString::number(subjectIDs.first()) + QStringLiteral(") AND ");
    return QStringLiteral(" (A.[SbjID] IN (") + TLanBs_Base::JoinIds(subjectIDs) + QStringLiteral(")) AND ");
}

TTestSubjectArr WithAllSubjectsFirst(const TTestSubjectArr &subjects)
{
    TTestSubjectArr list;
    list.reserve(subjects.size() + 1);
    list.append({AllSubjectsID, AllSubjectsName, 0});
    list.append(subjects);
    return list;
}

bool IsAnswered(const TTestUserReplyRec &reply)
{
    return !reply.Reply.isEmpty() && reply.Reply != EmptyFieldReply;
}

// More than 49 per cent of the points. A question worth nothing has gained
// nothing, so it counts as wrong.
bool GainedEnough(const TAllTestIDScoreRec &sum)
{
    return sum.Score > 0 && sum.UserScore * 100 / sum.Score > 49;
}

}  // namespace

TTestAllTest::TTestAllTest() = default;

TTestAllTest::TTestAllTest(const QString &dbFile) : TLanBs_Main(dbFile)
{
}

TTestAllTest::TTestAllTest(TConnection connection) : TLanBs_Main(std::move(connection))
{
}

TTestAllTest::~TTestAllTest() = default;

template <typename T>
std::unique_ptr<T> TTestAllTest::OnSameConnection() const
{
    return std::make_unique<T>(Connection());
}

TTestStyle &TTestAllTest::Styles()
{
    if (!m_styles)
        m_styles = OnSameConnection<TTestStyle>();
    return *m_styles;
}

// ---------------------------------------------------------------- marks

void TTestAllTest::SetFav(int allTestID, bool flag)
{
    ExecSQL(QStringLiteral("UPDATE [AllTest] SET [IsFav]=? WHERE [AllTestID]=?"), {flag, allTestID});
}

void TTestAllTest::AddFav(int allTestID)
{
    SetFav(allTestID, true);
}

void TTestAllTest::RemoveFav(int allTestID)
{
    SetFav(allTestID, false);
}

int TTestAllTest::GetStar(int allTestID)
{
    const auto rs = OpenDataSet(QStringLiteral("SELECT [Star] FROM [AllTest] WHERE [AllTestID]=?"), {allTestID});
    if (rs->RecordCount() == 0 || rs->Field(0).IsEmpty())
        return 0;
    return int(quint8(rs->Field(0).AsInteger()));
}

QString TTestAllTest::GetRightAnswerText(int allTestID)
{
    const auto question =
        OpenDataSet(QStringLiteral("SELECT [TableName],[TableID] FROM [AllTest] WHERE [AllTestID]=?"), {allTestID});
    if (question->RecordCount() == 0)
        return {};
    const QString tableName = question->Field(0).AsString().trimmed().toUpper();
    const int tableID = int(question->Field(1).AsInteger());

    QString itemTable;
    if (tableName == QLatin1String("A3TEST"))
        itemTable = QStringLiteral("A3TestItem");
    else if (tableName == QLatin1String("BTEST"))
        itemTable = QStringLiteral("BTESTItem");
    if (!itemTable.isEmpty()) {
        const QString groupColumn =
            tableName == QLatin1String("A3TEST") ? QStringLiteral("A3TestID") : QStringLiteral("BTESTID");
        const QString sql = QStringLiteral("SELECT [Answer] FROM [") + itemTable + QStringLiteral("] WHERE [")
                            + groupColumn + QStringLiteral("]=? ORDER BY [ItemOrder]");
        const auto items = OpenDataSet(sql, {tableID});
        QStringList parts;
        for (items->First(); !items->Eof(); items->Next())
            parts << QString::number(parts.size() + 1) + QLatin1Char('.') + items->Field(0).AsString().trimmed();
        return parts.join(QLatin1Char(' '));
    }
    // The name comes from the bank and a table name cannot be bound: only a
    // plain identifier is used as a table.
    static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!identifier.match(tableName).hasMatch())
        return {};
    const auto answer = OpenDataSet(QStringLiteral("SELECT [Answer] FROM [") + tableName + QStringLiteral("] WHERE [")
                                        + tableName + QStringLiteral("ID]=?"),
                                    {tableID});
    return answer->RecordCount() == 0 ? QString() : answer->Field(0).AsString().trimmed();
}

void TTestAllTest::SetStar(int allTestID, int stars)
{
    ExecSQL(QStringLiteral("UPDATE [AllTest] SET [Star]=? WHERE [AllTestID]=?"), {stars, allTestID});
}

void TTestAllTest::SetIsRight(int allTestID, bool flag)
{
    ExecSQL(QStringLiteral("UPDATE [AllTest] SET [IsRight]=? WHERE [AllTestID]=?"), {flag, allTestID});
}

// ---------------------------------------------------------------- after an attempt

void TTestAllTest::IncTestedNum(const TTestUserReplyArr &replies)
{
    QList<int> ids;
    for (const TTestUserReplyRec &reply : replies) {
        if (IsAnswered(reply))
            ids.append(reply.AllTestID);
    }
    if (ids.isEmpty())
        return;
    const QString sql =
        QStringLiteral("UPDATE [AllTest] SET [TestedNum]=[TestedNum]+1 WHERE [AllTestID] IN (") + JoinIds(ids) + u')';
    InTransaction([&] { ExecSQL(sql); });
}

TAllTestIDScoreArr TTestAllTest::SumScoresByTest(const TTestUserReplyArr &replies)
{
    THash<TAllTestIDScoreRec> sums;
    for (const TTestUserReplyRec &reply : replies) {
        TAllTestIDScoreRec &sum = sums.FindOrAdd(QString::number(reply.AllTestID));
        sum.AllTestID = reply.AllTestID;
        sum.Score += reply.Score;
        sum.UserScore += reply.UserScore;
    }
    TAllTestIDScoreArr result;
    result.reserve(sums.Count());
    for (const auto &entry : sums)
        result.append(entry.value);
    return result;
}

void TTestAllTest::UpdateIsRight(const TTestUserReplyArr &replies)
{
    const TAllTestIDScoreArr sums = SumScoresByTest(replies);
    InTransaction([&] {
        for (const TAllTestIDScoreRec &sum : sums)
            SetIsRight(sum.AllTestID, GainedEnough(sum));
    });
}

// ---------------------------------------------------------------- chapter sections

QList<int> TTestAllTest::GetChapterStyleIDs(int cptID)
{
    return IdList(
        QStringLiteral("SELECT DISTINCT A.[StyleID] FROM [AllTest] A INNER JOIN [Style] B ON A.[StyleID]=B.[StyleID] "
                       "WHERE [CptID]=? ORDER BY B.[SortID] ASC, A.[StyleID] ASC"),
        {cptID});
}

// ---------------------------------------------------------------- search

QString TTestAllTest::KeywordPattern(const QString &keyword)
{
    return u'%' + keyword + u'%';
}

QString TTestAllTest::BuildSearchSQL(const QString &selectPart, const QList<int> &subjectIDs,
                                     const QList<int> &styleIDs, const QString &keyword)
{
    static const QString unionText = QStringLiteral(" UNION ");
    // The candidates of the search index join the subject condition ahead of
    // the LIKE conditions, so SQLite loops over those ids and runs LIKE on
    // them alone. The LIKE conditions and joins stay as they are and decide
    // the result.
    // LIKE ends a pattern at the character 0, which no stored text holds:
    // such a keyword finds nothing rather than what stands before it.
    const QString nothingForZero = keyword.contains(QChar(0)) ? QStringLiteral("0 AND ") : QString();
    const QString conditionsOnA = nothingForZero + SubjectCondition(subjectIDs) + SearchIndexCondition(keyword);
    QString sql;
    for (const int styleID : styleIDs)
        sql += unionText + selectPart + SearchFragment(Styles().GetStyleType(styleID), styleID, conditionsOnA);
    return sql.mid(unionText.size());
}

bool TTestAllTest::HasSearchIndex()
{
    if (!m_hasSearchIndex)
        m_hasSearchIndex =
            Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='SearchText'")).toInt() > 0;
    return *m_hasSearchIndex;
}

QString TTestAllTest::SearchIndexCondition(const QString &keyword)
{
    // The count and the pages of one search share the candidates.
    if (!m_indexCondition || m_indexCondition->keyword != keyword)
        m_indexCondition = IndexCondition{keyword, CandidateCondition(keyword)};
    return m_indexCondition->text;
}

QString TTestAllTest::CandidateCondition(const QString &keyword)
{
    const QString query = TSearchIndex::MatchQuery(keyword);
    if (query.isEmpty() || !HasSearchIndex())
        return QString();
    // The ids are asked for once and written into the statement: a subquery
    // there would run the full-text query again in every style's part.
    const int maxCandidates =
        MaxSearchCandidates(Scalar(QStringLiteral("SELECT MAX([AllTestID]) FROM [AllTest]")).toInt());
    const QList<int> ids = IdList(QStringLiteral("SELECT docid FROM SearchText WHERE SearchText MATCH ? LIMIT ?"),
                                  {query, maxCandidates + 1});
    if (ids.size() > maxCandidates)
        return QString();
    return QStringLiteral("A.[AllTestID] IN (") + JoinIds(ids) + QStringLiteral(") AND ");
}

bool TTestAllTest::AnswersFromIndex(const QString &keyword)
{
    // The index holds one token per character with the texts kept apart, so
    // the phrase of a keyword without wildcards is an exact substring test,
    // as LIKE is. With wildcards it can only narrow the rows LIKE reads.
    return !keyword.isEmpty() && !keyword.contains(u'%') && !keyword.contains(u'_') && HasSearchIndex();
}

const TTestAllTest::TIndexHits &TTestAllTest::IndexHits(const QString &keyword)
{
    if (m_indexAnswer && m_indexAnswer->keyword == keyword)
        return m_indexAnswer->hits;
    // The index's rows first, each looked up in AllTest (CROSS JOIN keeps
    // that order: with the keyword bound, the planner would rather walk
    // AllTest); the styles of the catalogue, as the LIKE search goes through them.
    const auto table = Database().Select(
        QStringLiteral("SELECT A.[AllTestID],A.[StyleID],A.[SbjID],A.[TableID] FROM (SELECT docid FROM SearchText "
                       "WHERE SearchText MATCH ?) S CROSS JOIN [AllTest] A ON A.[AllTestID]=S.docid "
                       "WHERE A.[StyleID] IN (")
            + JoinIds(Styles().GetStyleIDs()) + QStringLiteral(") ORDER BY A.[StyleID],A.[AllTestID]"),
        {TSearchIndex::MatchQuery(keyword)});
    TIndexHits hits;
    hits.reserve(size_t(table->RowCount()));
    for (; !table->AtEnd(); table->NextRow())
        hits.push_back(
            {int(table->CellInt(0)), int(table->CellInt(1)), int(table->CellInt(2)), int(table->CellInt(3))});
    m_indexAnswer = IndexAnswer{keyword, std::move(hits)};
    return m_indexAnswer->hits;
}

TTestAllTest::TIndexHits TTestAllTest::HitsOfSubjects(const TIndexHits &hits, const QList<int> &subjectIDs)
{
    TIndexHits kept;
    std::copy_if(hits.begin(), hits.end(), std::back_inserter(kept),
                 [&](const TIndexHit &hit) { return subjectIDs.contains(hit.SbjID); });
    return kept;
}

TTestSubjectArr TTestAllTest::GetSearchSubjects(const QString &keyword, const QList<int> &subjectIDs)
{
    if (!subjectIDs.isEmpty()) {
        const auto rs = OpenDataSet(QStringLiteral("SELECT [SbjID],[Subject] FROM [Subject] WHERE [SbjID] IN (")
                                    + JoinIds(subjectIDs) + u')');
        return WithAllSubjectsFirst(CatalogRows::ReadSubjects(*rs, CatalogRows::Names::Trimmed));
    }

    QList<int> sbjIDs;
    if (AnswersFromIndex(keyword)) {
        for (const TIndexHit &hit : IndexHits(keyword))
            sbjIDs.append(hit.SbjID);
        std::sort(sbjIDs.begin(), sbjIDs.end());
        sbjIDs.erase(std::unique(sbjIDs.begin(), sbjIDs.end()), sbjIDs.end());
    } else {
        sbjIDs = IdList(
            BuildSearchSQL(QStringLiteral("SELECT DISTINCT A.[SbjID] AS SbjID "), {}, Styles().GetStyleIDs(), keyword)
                + QStringLiteral(" ORDER BY A.[SbjID]"),
            {KeywordPattern(keyword)});
    }
    const auto subjects = OnSameConnection<TTestSubject>();
    TTestSubjectArr found;
    found.reserve(sbjIDs.size());
    for (const int sbjID : std::as_const(sbjIDs))
        found.append({sbjID, subjects->GetSubjectName(sbjID), 0});
    return WithAllSubjectsFirst(found);
}

int TTestAllTest::GetSearchCount(const QString &keyword, const QList<int> &subjectIDs)
{
    if (AnswersFromIndex(keyword)) {
        const TIndexHits &hits = IndexHits(keyword);
        return int(subjectIDs.isEmpty() ? hits.size() : HitsOfSubjects(hits, subjectIDs).size());
    }
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM (")
                      + BuildSearchSQL(QStringLiteral("SELECT DISTINCT A.[AllTestID] "), subjectIDs,
                                       Styles().GetStyleIDs(), keyword)
                      + u')',
                  {KeywordPattern(keyword)})
        .toInt();
}

TFavTestArr TTestAllTest::GetSearchPage(int page, int pageSize, const QList<int> &subjectIDs, const QString &keyword)
{
    const int firstRowNo = (page - 1) * pageSize + 1;
    if (AnswersFromIndex(keyword)) {
        const TIndexHits *hits = &IndexHits(keyword);
        TIndexHits ofSubjects;
        if (!subjectIDs.isEmpty()) {
            ofSubjects = HitsOfSubjects(*hits, subjectIDs);
            hits = &ofSubjects;
        }
        TFavTestArr rows;
        const size_t first = size_t(std::max(0, firstRowNo - 1));
        for (size_t i = first; i < hits->size() && i < first + size_t(std::max(0, pageSize)); ++i) {
            const TIndexHit &hit = (*hits)[i];
            rows.append(ListRow(firstRowNo + int(rows.size()), hit.AllTestID, hit.StyleID, hit.TableID));
        }
        return rows;
    }
    const QString sql = BuildSearchSQL(
        QStringLiteral("SELECT A.[AllTestID] AS AllTestID,A.[StyleID] AS StyleID,A.[TableID] AS TableID "), subjectIDs,
        Styles().GetStyleIDs(), keyword);
    return ReadListPage(PageSQL(sql, QStringLiteral(" ORDER BY A.[StyleID],A.[AllTestID] "), page, pageSize),
                        {KeywordPattern(keyword)}, firstRowNo);
}

// ---------------------------------------------------------------- favourites

TTestSubjectArr TTestAllTest::GetFavSubjects()
{
    const auto rs = OpenDataSet(QStringLiteral(
        "SELECT DISTINCT B.[SbjID],B.[Subject] FROM [AllTest] A INNER JOIN [Subject] B ON A.[SbjID]=B.[SbjID] "
        "WHERE [IsFav]='TRUE' ORDER BY B.[SbjID]"));
    return WithAllSubjectsFirst(CatalogRows::ReadSubjects(*rs, CatalogRows::Names::Trimmed));
}

int TTestAllTest::GetFavCount(int sbjID)
{
    if (sbjID <= 0)
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM [AllTest] WHERE [IsFav]='TRUE'")).toInt();
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM [AllTest] WHERE [SbjID]=? AND [IsFav]='TRUE'"), {sbjID}).toInt();
}

TFavTestArr TTestAllTest::GetFavPage(int page, int pageSize, int sbjID)
{
    const bool allSubjects = sbjID < 1;
    const QString sql =
        allSubjects ? QStringLiteral("SELECT [AllTestID],[StyleID],[TableID] FROM [AllTest] WHERE [IsFav]='TRUE'")
                    : QStringLiteral("SELECT [AllTestID],[StyleID],[TableID] FROM [AllTest] "
                                     "WHERE [SbjID]=? AND [IsFav]='TRUE'");
    return ReadListPage(PageSQL(sql, QStringLiteral(" ORDER BY [StyleID],[AllTestID] "), page, pageSize),
                        allSubjects ? QVariantList() : QVariantList{sbjID}, (page - 1) * pageSize + 1);
}

// ---------------------------------------------------------------- titles and pages

QString TTestAllTest::GetMainTitle(int tableID, TTestStyleType type)
{
    QString sql;
    switch (type) {
    case TTestStyleType::ATEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [ATEST] WHERE [ATestID]=?");
        break;
    case TTestStyleType::A3TEST:
        sql = QStringLiteral("SELECT [FrontTitle] AS [MainTitle] FROM [A3Test] WHERE [A3TestID]=?");
        break;
    case TTestStyleType::BTEST:
        return QStringLiteral("B型题");
    case TTestStyleType::XTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [XTEST] WHERE [XTestID]=?");
        break;
    case TTestStyleType::JDTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [JDTEST] WHERE [JDTestID]=?");
        break;
    case TTestStyleType::TKTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [TKTEST] WHERE [TKTestID]=?");
        break;
    case TTestStyleType::PDTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [PDTEST] WHERE [PDTestID]=?");
        break;
    }
    if (sql.isEmpty())
        MsgAbortFmt(QStringLiteral("无法处理ATestStyleType=%d的情况。"), {int(type)});
    const auto rs = OpenDataSet(sql, {tableID});
    return rs->RecordCount() == 0 ? QString() : rs->Field(0).AsString().trimmed();
}

QString TTestAllTest::PageSQL(const QString &sql, const QString &orderBy, int page, int pageSize)
{
    return FormatText(QStringLiteral("%s %s LIMIT %d OFFSET %d"), {sql, orderBy, pageSize, pageSize * (page - 1)});
}

TFavTestArr TTestAllTest::ReadListPage(const QString &sql, const QVariantList &params, int firstRowNo)
{
    const auto rs = OpenDataSet(sql, params);
    TFavTestArr rows;
    rows.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next()) {
        rows.append(ListRow(firstRowNo + int(rows.size()),
                            int(rs->FieldByName(QStringLiteral("AllTestID")).AsInteger()),
                            int(rs->FieldByName(QStringLiteral("StyleID")).AsInteger()),
                            int(rs->FieldByName(QStringLiteral("TableID")).AsInteger())));
    }
    return rows;
}

TFavTestRec TTestAllTest::ListRow(int rowNo, int allTestID, int styleID, int tableID)
{
    TTestStyle &styles = Styles();
    return {rowNo, allTestID, GetMainTitle(tableID, styles.GetStyleType(styleID)), styleID,
            styles.GetStyleName(styleID)};
}
