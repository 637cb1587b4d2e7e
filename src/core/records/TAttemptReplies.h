#pragma once

#include <QMap>
#include <QString>

#include "core/db/TLanBs_Main.h"

// Reply input name ("ID_<AllTestID>_<ChildTableName>_<ChildTableID>_<StyleID>_Reply")
// → the reply stored for it; a multiple choice holds its ticked values joined.
using TReplyFields = QMap<QString, QString>;

// The replies of a stored attempt, keyed as the inputs of a page built now
// name them, so that a re-opened paper can show what was answered then.
class TAttemptReplies : public TLanBs_Main
{
public:
    using TLanBs_Main::TLanBs_Main;

    // Questions no longer in the bank are left out. Empty for an unknown attempt.
    TReplyFields ReplyFields(int historyID);
};
