/*
 * Declares the fill-in generator and its row type, which adds the TKTEST key to the common
 * question fields. The generator overrides the query, reading, reply-input and hidden-answer hooks
 * of TCreateTest_Single.
 */
#pragma once

#include "core/paper/TCreateTest_Single.h"

struct TTKTestRec : TSingleTestRec
{
    int TKTESTID = 0;
};
using TTKTestArr = QList<TTKTestRec>;

// Fill-in questions: one text input, scored when the reply equals the answer.
class TCreateTest_TKTEST : public TCreateTest_Single<TTKTestRec>
{
public:
    QString GetReplyHTML(const QString &replyName) const;

protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    void ReadTestRec(const TTestRecReader &reader, TTKTestRec &row) override;
    QString GetReplyInputsHTML(const TTKTestRec &row, const QString &replyName) const override;
    QString GetHiddenAnswer(const TTKTestRec &row) const override;
};
