#include "TTestAllTest.h"

#include <QRegularExpression>
#include <algorithm>

#include "CatalogRows.h"
#include "TSearchIndex.h"
#include "TTestStyle.h"
#include "TTestSubject.h"
#include "db/TResultSet.h"
#include "util/Messages.h"
#include "util/THash.h"
#include "util/TextUtils.h"

namespace {

const QString AllSubjectsName = QStringLiteral("全部试题");
constexpr int AllSubjectsID = -1;

// A reply the page posted for an empty field.
const QString EmptyFieldReply = QString(QChar(u'\0'));

// The FROM/WHERE fragment of the search for one style type.
QString SearchFragment(TTestStyleType type)
{
    switch (type) {
    case TTestStyleType::ATEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [ATest] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[ATestID] WHERE "
            "<SbjIDWhere> ((B.[Maintitle] LIKE <KeyWord>) OR (B.[A] LIKE <KeyWord>) OR (B.[B] LIKE <KeyWord>) OR "
            "(B.[C] LIKE <KeyWord>) OR (B.[D] LIKE <KeyWord>) OR (B.[E] LIKE <KeyWord>) OR (B.[F] LIKE <KeyWord>))");
    case TTestStyleType::XTEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [XTest] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[XTestID] WHERE "
            "<SbjIDWhere> ((B.[Maintitle] LIKE <KeyWord>) OR (B.[A] LIKE <KeyWord>) OR (B.[B] LIKE <KeyWord>) OR "
            "(B.[C] LIKE <KeyWord>) OR (B.[D] LIKE <KeyWord>) OR (B.[E] LIKE <KeyWord>) OR (B.[F] LIKE <KeyWord>))");
    case TTestStyleType::PDTEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [PDTest] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[PDTestID] WHERE "
            "<SbjIDWhere> ((B.[Maintitle] LIKE <KeyWord>) OR (B.[A] LIKE <KeyWord>) OR (B.[B] LIKE <KeyWord>))");
    case TTestStyleType::TKTEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [TKTest] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[TKTestID] WHERE "
            "<SbjIDWhere> ((B.[Maintitle] LIKE <KeyWord>) OR (B.[Answer] LIKE <KeyWord>))");
    case TTestStyleType::JDTEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [JDTest] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[JDTestID] WHERE "
            "<SbjIDWhere> ((B.[Maintitle] LIKE <KeyWord>) OR (B.[Answer] LIKE <KeyWord>))");
    case TTestStyleType::A3TEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [A3Test] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[A3TestID] INNER "
            "JOIN [A3TestItem] C ON B.[A3TestID]=C.[A3TestID] WHERE <SbjIDWhere> ((B.[FrontTitle] LIKE <KeyWord>) "
            "OR (C.[Maintitle] LIKE <KeyWord>) OR (C.[A] LIKE <KeyWord>) OR (C.[B] LIKE <KeyWord>) OR (C.[C] LIKE "
            "<KeyWord>) OR (C.[D] LIKE <KeyWord>) OR (C.[E] LIKE <KeyWord>) OR (C.[F] LIKE <KeyWord>))");
    case TTestStyleType::BTEST:
        return QStringLiteral(
            " FROM [AllTest] A INNER JOIN [BTest] B ON A.[StyleID]=<StyleID> AND A.[TableID]=B.[BTestID] INNER "
            "JOIN [BTestItem] C ON B.[BTestID]=C.[BTestID] WHERE <SbjIDWhere> ((B.[Maintitle] LIKE <KeyWord>) OR "
            "(B.[A] LIKE <KeyWord>) OR (B.[B] LIKE <KeyWord>) OR (B.[C] LIKE <KeyWord>) OR (B.[D] LIKE <KeyWord>) "
            "OR (B.[E] LIKE <KeyWord>) OR (B.[F] LIKE <KeyWord>) OR (C.[BTitle] LIKE <KeyWord>))");
    }
    MsgAbortFmt(QStringLiteral("不能处理ATestStyleType=%d的情况"), {int(type)});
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

// The subject condition of the search, with the ids exactly as passed in.
QString SubjectCondition(const QString &subjectIDs)
{
    if (subjectIDs.trimmed().isEmpty())
        return QString();
    const QString condition = subjectIDs.contains(u',') ? QStringLiteral(" (A.[SbjID] IN (%s)) AND ")
                                                        : QStringLiteral(" (A.[SbjID]=%s) AND ");
    return FormatText(condition, {subjectIDs});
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

} // namespace

TTestAllTest::TTestAllTest() = default;

TTestAllTest::TTestAllTest(const QString &dbFile) : TLanBs_Main(dbFile), m_dbFile(dbFile) {}

TTestAllTest::~TTestAllTest() = default;

template <typename T>
std::unique_ptr<T> TTestAllTest::OpenOnSameBank() const
{
    return m_dbFile.isEmpty() ? std::make_unique<T>() : std::make_unique<T>(m_dbFile);
}

TTestStyle &TTestAllTest::Styles()
{
    if (!m_styles)
        m_styles = OpenOnSameBank<TTestStyle>();
    return *m_styles;
}

// ---------------------------------------------------------------- marks

void TTestAllTest::SetFav(int allTestID, bool flag)
{
    ExecSQL(FormatText(QStringLiteral("UPDATE [AllTest] SET [IsFav]='%s' WHERE [AllTestID]=%d"),
                       {BoolToText(flag), allTestID}));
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
    const auto rs =
        OpenDataSet(FormatText(QStringLiteral("SELECT [Star] FROM [AllTest] WHERE [AllTestID]=%d"), {allTestID}));
    if (rs->RecordCount() == 0 || rs->Field(0).IsEmpty())
        return 0;
    return int(quint8(rs->Field(0).AsInteger()));
}

QString TTestAllTest::GetRightAnswerText(int allTestID)
{
    const auto question = OpenDataSet(
        FormatText(QStringLiteral("SELECT [TableName],[TableID] FROM [AllTest] WHERE [AllTestID]=%d"), {allTestID}));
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
        const auto items = OpenDataSet(FormatText(
            QStringLiteral("SELECT [Answer] FROM [%s] WHERE [%s]=%d ORDER BY [ItemOrder]"),
            {itemTable, tableName == QLatin1String("A3TEST") ? QStringLiteral("A3TestID") : QStringLiteral("BTESTID"),
             tableID}));
        QStringList parts;
        for (items->First(); !items->Eof(); items->Next())
            parts << QString::number(parts.size() + 1) + QLatin1Char('.') + items->Field(0).AsString().trimmed();
        return parts.join(QLatin1Char(' '));
    }
    // The name comes from the bank; only a plain identifier is used as a table.
    static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!identifier.match(tableName).hasMatch())
        return {};
    const auto answer = OpenDataSet(
        FormatText(QStringLiteral("SELECT [Answer] FROM [%s] WHERE [%sID]=%d"), {tableName, tableName, tableID}));
    return answer->RecordCount() == 0 ? QString() : answer->Field(0).AsString().trimmed();
}

void TTestAllTest::SetStar(int allTestID, int stars)
{
    ExecSQL(FormatText(QStringLiteral("UPDATE [AllTest] SET [Star]=%d WHERE [AllTestID]=%d"), {stars, allTestID}));
}

void TTestAllTest::SetIsRight(int allTestID, bool flag)
{
    ExecSQL(FormatText(QStringLiteral("UPDATE [AllTest] SET [IsRight]='%s' WHERE [AllTestID]=%d"),
                       {BoolToText(flag), allTestID}));
}

// ---------------------------------------------------------------- after an attempt

void TTestAllTest::IncTestedNum(const TTestUserReplyArr &replies)
{
    QStringList ids;
    for (const TTestUserReplyRec &reply : replies) {
        if (IsAnswered(reply))
            ids.append(QString::number(reply.AllTestID));
    }
    if (ids.isEmpty())
        return;
    const QString sql = FormatText(
        QStringLiteral("UPDATE [AllTest] SET [TestedNum]=[TestedNum]+1 WHERE [AllTestID] IN (%s)"), {ids.join(u',')});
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
    const auto rs = OpenDataSet(FormatText(
        QStringLiteral("SELECT DISTINCT A.[StyleID] FROM [AllTest] A INNER JOIN [Style] B ON A.[StyleID]=B.[StyleID] "
                       "WHERE [CptID]=%d ORDER BY B.[SortID] ASC, A.[StyleID] ASC"),
        {cptID}));
    QList<int> ids;
    ids.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        ids.append(int(rs->Field(0).AsInteger()));
    return ids;
}

// ---------------------------------------------------------------- search

QString TTestAllTest::KeywordPattern(const QString &keyword)
{
    QString quoted = keyword;
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("'%") + quoted + QStringLiteral("%'");
}

QString TTestAllTest::BuildSearchSQL(const QString &selectPart, const QString &subjectIDs,
                                     const QList<int> &styleIDs, const QString &keyword)
{
    static const QString unionText = QStringLiteral(" UNION ");
    // The candidates of the search index join the subject condition ahead of
    // the LIKE conditions, so SQLite loops over those ids and runs LIKE on
    // them alone. The LIKE conditions and joins stay as they are and decide
    // the result.
    const QString conditionsOnA = SubjectCondition(subjectIDs) + SearchIndexCondition(keyword);
    const QString pattern = KeywordPattern(keyword);
    QString sql;
    for (const int styleID : styleIDs) {
        QString fragment = SearchFragment(Styles().GetStyleType(styleID));
        fragment.replace(QStringLiteral("<StyleID>"), QString::number(styleID), Qt::CaseInsensitive);
        fragment.replace(QStringLiteral("<SbjIDWhere>"), conditionsOnA, Qt::CaseInsensitive);
        fragment.replace(QStringLiteral("<KeyWord>"), pattern, Qt::CaseInsensitive);
        sql += unionText + selectPart + fragment;
    }
    return sql.mid(unionText.size());
}

bool TTestAllTest::HasSearchIndex()
{
    if (!m_hasSearchIndex)
        m_hasSearchIndex = CountOf(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='SearchText'")) > 0;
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
        MaxSearchCandidates(CountOf(QStringLiteral("SELECT MAX([AllTestID]) FROM [AllTest]")));
    const auto rs = OpenDataSet(
        FormatText(QStringLiteral("SELECT docid FROM SearchText WHERE SearchText MATCH '%s' LIMIT %d"),
                   {query, maxCandidates + 1}));
    if (rs->RecordCount() > maxCandidates)
        return QString();
    QStringList ids;
    ids.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next())
        ids.append(QString::number(rs->Field(0).AsInteger()));
    return QStringLiteral("A.[AllTestID] IN (") + ids.join(u',') + QStringLiteral(") AND ");
}

TTestSubjectArr TTestAllTest::GetSearchSubjects(const QString &keyword, const QString &subjectIDs)
{
    if (!subjectIDs.trimmed().isEmpty()) {
        const auto rs = OpenDataSet(
            FormatText(QStringLiteral("SELECT [SbjID],[Subject] FROM [Subject] WHERE [SbjID] IN (%s)"), {subjectIDs}));
        return WithAllSubjectsFirst(CatalogRows::ReadSubjects(*rs, CatalogRows::Names::Trimmed));
    }

    const auto rs = OpenDataSet(BuildSearchSQL(QStringLiteral("SELECT DISTINCT A.[SbjID] AS SbjID "), QString(),
                                               Styles().GetStyleIDs(), keyword) +
                                QStringLiteral(" ORDER BY A.[SbjID]"));
    const auto subjects = OpenOnSameBank<TTestSubject>();
    TTestSubjectArr found;
    found.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next()) {
        const int sbjID = int(rs->Field(0).AsInteger());
        found.append({sbjID, subjects->GetSubjectName(sbjID), 0});
    }
    return WithAllSubjectsFirst(found);
}

int TTestAllTest::GetSearchCount(const QString &keyword, const QString &subjectIDs)
{
    return CountOf(QStringLiteral("SELECT COUNT(*) FROM (") +
                   BuildSearchSQL(QStringLiteral("SELECT DISTINCT A.[AllTestID] "), subjectIDs,
                                  Styles().GetStyleIDs(), keyword) +
                   QStringLiteral(")"));
}

TFavTestArr TTestAllTest::GetSearchPage(int page, int pageSize, const QString &subjectIDs, const QString &keyword)
{
    const QString sql = BuildSearchSQL(
        QStringLiteral("SELECT A.[AllTestID] AS AllTestID,A.[StyleID] AS StyleID,A.[TableID] AS TableID "),
        subjectIDs, Styles().GetStyleIDs(), keyword);
    return ReadListPage(PageSQL(sql, QStringLiteral(" ORDER BY A.[StyleID],A.[AllTestID] "), page, pageSize),
                        (page - 1) * pageSize + 1);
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
        return CountOf(QStringLiteral("SELECT COUNT(*) FROM [AllTest] WHERE [IsFav]='TRUE'"));
    return CountOf(
        FormatText(QStringLiteral("SELECT COUNT(*) FROM [AllTest] WHERE [SbjID]=%d AND [IsFav]='TRUE'"), {sbjID}));
}

TFavTestArr TTestAllTest::GetFavPage(int page, int pageSize, int sbjID)
{
    const QString sql =
        sbjID < 1 ? QStringLiteral("SELECT [AllTestID],[StyleID],[TableID] FROM [AllTest] WHERE [IsFav]='TRUE'")
                  : FormatText(QStringLiteral("SELECT [AllTestID],[StyleID],[TableID] FROM [AllTest] "
                                              "WHERE [SbjID]=%d AND [IsFav]='TRUE'"),
                               {sbjID});
    return ReadListPage(PageSQL(sql, QStringLiteral(" ORDER BY [StyleID],[AllTestID] "), page, pageSize),
                        (page - 1) * pageSize + 1);
}

// ---------------------------------------------------------------- titles and pages

QString TTestAllTest::GetMainTitle(int tableID, TTestStyleType type)
{
    QString sql;
    switch (type) {
    case TTestStyleType::ATEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [ATEST] WHERE [ATestID]=%d");
        break;
    case TTestStyleType::A3TEST:
        sql = QStringLiteral("SELECT [FrontTitle] AS [MainTitle] FROM [A3Test] WHERE [A3TestID]=%d");
        break;
    case TTestStyleType::BTEST:
        return QStringLiteral("B型题");
    case TTestStyleType::XTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [XTEST] WHERE [XTestID]=%d");
        break;
    case TTestStyleType::JDTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [JDTEST] WHERE [JDTestID]=%d");
        break;
    case TTestStyleType::TKTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [TKTEST] WHERE [TKTestID]=%d");
        break;
    case TTestStyleType::PDTEST:
        sql = QStringLiteral("SELECT [MainTitle] FROM [PDTEST] WHERE [PDTestID]=%d");
        break;
    }
    if (sql.isEmpty())
        MsgAbortFmt(QStringLiteral("无法处理ATestStyleType=%d的情况。"), {int(type)});
    const auto rs = OpenDataSet(FormatText(sql, {tableID}));
    return rs->RecordCount() == 0 ? QString() : rs->Field(0).AsString().trimmed();
}

QString TTestAllTest::PageSQL(const QString &sql, const QString &orderBy, int page, int pageSize)
{
    return FormatText(QStringLiteral("%s %s LIMIT %d OFFSET %d"), {sql, orderBy, pageSize, pageSize * (page - 1)});
}

TFavTestArr TTestAllTest::ReadListPage(const QString &sql, int firstRowNo)
{
    const auto rs = OpenDataSet(sql);
    TFavTestArr rows;
    rows.reserve(rs->RecordCount());
    TTestStyle &styles = Styles();
    for (; !rs->Eof(); rs->Next()) {
        TFavTestRec row;
        row.RowNo = firstRowNo + int(rows.size());
        row.AllTestID = int(rs->FieldByName(QStringLiteral("AllTestID")).AsInteger());
        row.StyleID = int(rs->FieldByName(QStringLiteral("StyleID")).AsInteger());
        row.StyleName = styles.GetStyleName(row.StyleID);
        row.MainTitle = GetMainTitle(int(rs->FieldByName(QStringLiteral("TableID")).AsInteger()),
                                     styles.GetStyleType(row.StyleID));
        rows.append(row);
    }
    return rows;
}

int TTestAllTest::CountOf(const QString &sql)
{
    const auto rs = OpenDataSet(sql);
    if (rs->RecordCount() == 0 || rs->Field(0).IsEmpty())
        return 0;
    return int(rs->Field(0).AsInteger());
}
