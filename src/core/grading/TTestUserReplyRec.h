#pragma once

#include <QChar>
#include <QList>
#include <QString>

// One scored reply unit of a page: a whole question, or one item of a
// shared-stem or shared-option group.
struct TTestUserReplyRec
{
    int AllTestID = 0;
    QString ChildTableName;  // "NoChildTable" for single questions
    int ChildTableID = 0;    // 0 for single questions
    QString Answer;          // the right answer carried by the page
    QString Reply;           // every posted value of the unit, in posted order
    int StyleID = 0;
    double Score = 0;      // the style's points
    double UserScore = 0;  // Score or 0

    // The value of a field posted empty ("name="): a single character 0, so
    // that an empty text field differs from a choice left unticked (no value
    // at all) and still matches an answer posted empty.
    static QString EmptyField() { return QString(QChar(u'\0')); }
    // The text to store for a value: an empty field is stored as "".
    static QString StoredText(const QString &value) { return value == EmptyField() ? QStringLiteral("") : value; }
};
using TTestUserReplyArr = QList<TTestUserReplyRec>;
