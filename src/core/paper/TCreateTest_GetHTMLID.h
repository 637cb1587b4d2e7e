#pragma once

#include <QString>

#include "core/paper/TTestHTMLIDRec.h"

// Element ids and names of a unit's page elements.
class TCreateTest_GetHTMLID
{
public:
    QString GetID(const TTestHTMLIDRec &rec) const;
    QString GetReplyID(const TTestHTMLIDRec &rec) const;       // reply inputs
    QString GetShowButtonID(const TTestHTMLIDRec &rec) const;  // "显示答案" caption
    QString GetAnswerID(const TTestHTMLIDRec &rec) const;      // answer display and hidden right answer
    QString GetColorID(const TTestHTMLIDRec &rec) const;       // right/wrong marker

private:
    QString WithSuffix(const TTestHTMLIDRec &rec, QStringView suffix) const;
};
