/*
 * Declares the single-choice row, the choice fields plus its ATest key, and the generator whose
 * overrides fill in TCreateTest_Choice's abstract hooks.
 */
#pragma once

#include "core/paper/TCreateTest_Choice.h"

struct TATestRec : TChoiceTestRec
{
    int ATestID = 0;
};
using TATestArr = QList<TATestRec>;

// Single-choice questions: one right option, answered with radio buttons.
class TCreateTest_ATEST : public TCreateTest_Choice<TATestRec>
{
protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    THTML_ItemType GetItemType() const override;
    QString GetMcTableName() const override;
    QString GetMcStyleName() const override;
    int GetTableID(const TATestRec &row) const override;
    void ReadTestRec(const TTestRecReader &reader, TATestRec &row) override;
};
