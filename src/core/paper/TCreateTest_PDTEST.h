#pragma once

#include "core/paper/TCreateTest_Single.h"

struct TPDTestRec : TSingleTestRec
{
    int PDTESTID = 0;
    QString A;  // caption of option A
    QString B;  // caption of option B
};
using TPDTestArr = QList<TPDTestRec>;

// True/false questions: two options answered with radio buttons.
class TCreateTest_PDTEST : public TCreateTest_Single<TPDTestRec>
{
public:
    TReplyItemArr GetReplyItems(const TPDTestRec &row) const;

protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    void ReadTestRec(const TTestRecReader &reader, TPDTestRec &row) override;
    QString GetReplyInputsHTML(const TPDTestRec &row, const QString &replyName) const override;
};
