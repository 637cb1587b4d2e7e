/*
 * Declares the multiple-choice generator and its row type, which adds the XTEST key to the choice
 * fields. All hooks are protected overrides called by TCreateTest_Choice.
 */
#pragma once

#include "core/paper/TCreateTest_Choice.h"

struct TXTestRec : TChoiceTestRec
{
    int XTESTID = 0;
};
using TXTestArr = QList<TXTestRec>;

// Multiple-choice questions: one or more right options, answered with check boxes.
class TCreateTest_XTEST : public TCreateTest_Choice<TXTestRec>
{
protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    THTML_ItemType GetItemType() const override;
    QString GetMcTableName() const override;
    QString GetMcStyleName() const override;
    int GetTableID(const TXTestRec &row) const override;
    void ReadTestRec(const TTestRecReader &reader, TXTestRec &row) override;
};
