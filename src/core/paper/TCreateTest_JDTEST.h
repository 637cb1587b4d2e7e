/*
 * Declares the short-answer generator and its row type, which adds the JDTEST key to the common
 * question fields. The generator overrides TCreateTest_Single's hooks for query, reading, reply
 * inputs, answer display and hidden answer.
 */
#pragma once

#include "core/paper/TCreateTest_Single.h"

struct TJDTestRec : TSingleTestRec
{
    int JDTESTID = 0;
};
using TJDTestArr = QList<TJDTestRec>;

// Short-answer questions: a text area; the reference answer is shown, not scored.
class TCreateTest_JDTEST : public TCreateTest_Single<TJDTestRec>
{
public:
    // Renders only the text area, with no title or tool bar.
    QString GetReplyHTML(const QString &replyName) const;

protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    void ReadTestRec(const TTestRecReader &reader, TJDTestRec &row) override;
    QString GetReplyInputsHTML(const TJDTestRec &row, const QString &replyName) const override;
    QString GetAnswerDisplay(const TJDTestRec &row) const override;
    QString GetHiddenAnswer(const TJDTestRec &row) const override;
};
