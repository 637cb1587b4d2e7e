#pragma once

#include <QList>
#include <QString>

// One error report on a question, kept until it has reached the publisher.
struct TReportErrorRec
{
    int ReportErrorID = -1;  // -1: looked up and not found
    int AllTestID = 0;
    QString Answer;       // the answer on record, as shown to the user
    QString RightAnswer;  // the answer the user thinks is right
    QString OtherError;   // any other fault the user describes
    bool IsReport = false;
    bool IsExport = false;  // always written as false
};

using TReportErrorArr = QList<TReportErrorRec>;
