/*
 * Answers questions about question styles from the Style table. Look-ups by id go through
 * StyleCache, which reads the whole table once into a program-wide hash keyed by the id's text;
 * ForgetCachedStyles or any destructor drops that hash. CachedStyle copies one record out, and the
 * GetStyle* methods each read one of its fields. The list methods skip the cache: StylesFrom runs
 * a query and keeps only id, name and points. GetGroupStyles picks that query by group name, using
 * subqueries over ALLTEST and A3TESTITEM for the two shared-stem groups.
 */
#include "TTestStyle.h"

#include <array>
#include <memory>

#include "core/db/TResultSet.h"
#include "core/util/Errors.h"
#include "core/util/Messages.h"
#include "core/util/THash.h"
#include "core/util/TextUtils.h"

namespace {

// Shared by every TTestStyle; dropped when any of them is destroyed, so the
// next look-up sees points changed in between.
std::unique_ptr<THash<TTestStyleRec>> g_styleCache;

// GetStyleType tries these in order, so an enumerator left out here could never be recognised from
// its code.
constexpr std::array AllStyleTypes = {TTestStyleType::ATEST, TTestStyleType::A3TEST, TTestStyleType::BTEST,
                                      TTestStyleType::XTEST, TTestStyleType::JDTEST, TTestStyleType::TKTEST,
                                      TTestStyleType::PDTEST};

// Starts with a space so it can follow a FROM or WHERE clause directly; rows with equal Sortid
// values fall back to StyleID order.
const QString StyleListOrder = QStringLiteral(" ORDER BY [Sortid] ASC, [StyleID] ASC");

// Distinct style ids of the shared-stem groups with, or without, a question
// of more than 5 options or a multi-letter answer (a case analysis).
const QString SharedStemSingleStyleIDs =
    QStringLiteral("SELECT DISTINCT A.STYLEID FROM ALLTEST A INNER JOIN A3TESTITEM B ON A.TABLENAME='A3TEST' AND "
                   "A.TABLEID=B.A3TESTID WHERE (NOT (B.ITEMNUM>5 OR LENGTH(B.ANSWER)>1)) AND A.TABLEID NOT IN (SELECT "
                   "A3TESTID FROM A3TESTITEM WHERE (ITEMNUM>5 OR LENGTH(ANSWER)>1))");
// A group counts here if any one item qualifies. A group with items of 5 and 6 options lands here,
// and the NOT IN above keeps it out of the shared-stem list. A style with groups of both kinds
// appears in both lists.
const QString CaseAnalysisStyleIDs =
    QStringLiteral("SELECT DISTINCT A.STYLEID FROM ALLTEST A INNER JOIN A3TESTITEM B ON A.TABLENAME='A3TEST' AND "
                   "A.TABLEID=B.A3TESTID WHERE (B.ITEMNUM>5 OR LENGTH(B.ANSWER)>1)");

}  // namespace

TTestStyle::~TTestStyle()
{
    ForgetCachedStyles();
}

void TTestStyle::ForgetCachedStyles()
{
    g_styleCache.reset();
}

QString TTestStyle::TypeCode(TTestStyleType type)
{
    switch (type) {
    case TTestStyleType::ATEST:
        return QStringLiteral("ATEST");
    case TTestStyleType::A3TEST:
        return QStringLiteral("A3TEST");
    case TTestStyleType::BTEST:
        return QStringLiteral("BTEST");
    case TTestStyleType::XTEST:
        return QStringLiteral("XTEST");
    case TTestStyleType::JDTEST:
        return QStringLiteral("JDTEST");
    case TTestStyleType::TKTEST:
        return QStringLiteral("TKTEST");
    case TTestStyleType::PDTEST:
        return QStringLiteral("PDTEST");
    }
    // Reached only for a value outside the seven enumerators, such as a cast integer.
    return QString();
}

const TTestStyle::TStyleCache &TTestStyle::StyleCache()
{
    // The reference handed out stays valid only until the cache is reset, so callers must not keep
    // it past the destruction of any TTestStyle.
    if (g_styleCache)
        return *g_styleCache;

    auto cache = std::make_unique<TStyleCache>();
    const auto rs =
        OpenDataSet(QStringLiteral("SELECT [StyleID],[Style],[Score],[Explain],[Type] FROM [Style]") + StyleListOrder);
    for (; !rs->Eof(); rs->Next()) {
        TTestStyleRec style;
        style.StyleID = int(rs->FieldByName(QStringLiteral("StyleID")).AsInteger());
        style.Style = rs->FieldByName(QStringLiteral("Style")).AsString().trimmed();
        style.Explain = rs->FieldByName(QStringLiteral("Explain")).AsString().trimmed();
        style.Score = rs->FieldByName(QStringLiteral("Score")).AsFloat();
        style.Type = rs->FieldByName(QStringLiteral("Type")).AsString().trimmed();
        // Keyed by the trimmed id text, so id 12 is stored under "12", the same text CachedStyle
        // builds with QString::number.
        cache->Store(rs->FieldByName(QStringLiteral("StyleID")).AsString().trimmed(), std::move(style));
    }
    // Installed only after every row is read; a failing query leaves no cache, and the next call
    // reads the table again.
    g_styleCache = std::move(cache);
    return *g_styleCache;
}

TTestStyleRec TTestStyle::CachedStyle(int styleID)
{
    const TTestStyleRec *style = StyleCache().Lookup(QString::number(styleID));
    return style ? *style : TTestStyleRec{};
}

QList<int> TTestStyle::GetStyleIDs()
{
    QList<int> ids;
    const TStyleCache &cache = StyleCache();
    ids.reserve(cache.Count());
    for (const auto &entry : cache)
        ids.append(entry.value.StyleID);
    return ids;
}

TTestStyleType TTestStyle::GetStyleType(int styleID)
{
    // An unknown id yields an empty Type, which matches no code and so ends in the message below.
    const QString code = CachedStyle(styleID).Type;
    for (const TTestStyleType type : AllStyleTypes) {
        if (TypeCode(type) == code)
            return type;
    }
    MsgAbortFmt(QStringLiteral("对题型TYPE=%s不能进行判断，请检查表Style"), {code});
}

QString TTestStyle::GetStyleName(int styleID)
{
    return CachedStyle(styleID).Style;
}

double TTestStyle::GetStyleScore(int styleID)
{
    return CachedStyle(styleID).Score;
}

QString TTestStyle::GetStyleExplain(int styleID)
{
    return CachedStyle(styleID).Explain;
}

TTestStyleArr TTestStyle::StylesFrom(const QString &sql)
{
    TTestStyleArr styles;
    const auto rs = OpenDataSet(sql);
    styles.reserve(rs->RecordCount());
    for (; !rs->Eof(); rs->Next()) {
        TTestStyleRec style;
        style.StyleID = int(rs->FieldByName(QStringLiteral("StyleID")).AsInteger());
        // Unlike the cache, the name is kept untrimmed, and Explain and Type stay empty.
        style.Style = rs->FieldByName(QStringLiteral("Style")).AsString();
        style.Score = rs->FieldByName(QStringLiteral("Score")).AsFloat();
        styles.append(style);
    }
    return styles;
}

TTestStyleArr TTestStyle::GetAllStyles()
{
    return StylesFrom(QStringLiteral("SELECT [StyleID],[Style],[Score] FROM [Style]") + StyleListOrder);
}

TTestStyleArr TTestStyle::GetGroupStyles(const QString &groupName)
{
    const QString select = QStringLiteral("SELECT [StyleID],[Style],[Score] FROM [Style] WHERE ");
    if (groupName == QStringLiteral("单选题"))
        return StylesFrom(select + QStringLiteral("Type='ATEST'") + StyleListOrder);
    if (groupName == QStringLiteral("多选题"))
        return StylesFrom(select + QStringLiteral("Type='XTEST'") + StyleListOrder);
    // The %s takes a whole subquery, giving WHERE STYLEID IN (SELECT DISTINCT A.STYLEID ...)
    // followed by the ordering.
    const QString byIds = select + QStringLiteral("STYLEID IN (%s)") + StyleListOrder;
    if (groupName == QStringLiteral("共用题干单选题"))
        return StylesFrom(FormatText(byIds, {SharedStemSingleStyleIDs}));
    if (groupName == QStringLiteral("案例分析题"))
        return StylesFrom(FormatText(byIds, {CaseAnalysisStyleIDs}));
    throw QuizoraError(FormatText(QStringLiteral("不能处理：%s"), {groupName}));
}
