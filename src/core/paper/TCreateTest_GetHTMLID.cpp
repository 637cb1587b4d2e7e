/*
 * Builds the element ids of one answerable unit from its TTestHTMLIDRec. Every getter passes
 * through WithSuffix, so a unit's plain, reply, show-button, answer and color ids share one prefix
 * and differ only in their ending.
 */
#include "TCreateTest_GetHTMLID.h"

using namespace Qt::Literals::StringLiterals;

QString TCreateTest_GetHTMLID::GetID(const TTestHTMLIDRec &rec) const
{
    return WithSuffix(rec, {});
}

QString TCreateTest_GetHTMLID::GetReplyID(const TTestHTMLIDRec &rec) const
{
    return WithSuffix(rec, u"_Reply");
}

QString TCreateTest_GetHTMLID::GetShowButtonID(const TTestHTMLIDRec &rec) const
{
    return WithSuffix(rec, u"_ShowButton");
}

QString TCreateTest_GetHTMLID::GetAnswerID(const TTestHTMLIDRec &rec) const
{
    return WithSuffix(rec, u"_Answer");
}

QString TCreateTest_GetHTMLID::GetColorID(const TTestHTMLIDRec &rec) const
{
    return WithSuffix(rec, u"_Color");
}

QString TCreateTest_GetHTMLID::WithSuffix(const TTestHTMLIDRec &rec, QStringView suffix) const
{
    QString id;
    id.reserve(40 + rec.ChildTableName.size());
    id += u"ID_";
    id += QString::number(rec.AllTestID);
    id += u'_';
    id += rec.ChildTableName;
    id += u'_';
    id += QString::number(rec.ChildTableID);
    id += u'_';
    id += QString::number(rec.StyleID);
    // GetID passes an empty suffix. For example, AllTestID 12, NoChildTable, 0 and StyleID 3 with
    // "_Reply" give ID_12_NoChildTable_0_3_Reply.
    id += suffix;
    return id;
}
