#pragma once

#include <QList>
#include <QString>

// One option of a choice question.
struct TReplyItemRec
{
    QString Caption;  // the option letter, "A" to "O"
    QString Text;     // the stored option text
};
using TReplyItemArr = QList<TReplyItemRec>;

// Input type of choice options: one answer, or several.
enum class THTML_ItemType { siRadio, siCheckbox };
