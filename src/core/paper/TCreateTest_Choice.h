#pragma once

#include <array>

#include "core/paper/TCreateTest_Single.h"

// A single- or multiple-choice question.
struct TChoiceTestRec : TSingleTestRec
{
    QString A, B, C, D, E, F;  // option texts; empty: no such option
    int ItemNum = 0;           // number of options as stored; not consulted
};

inline constexpr std::array ChoiceOptionFields = {&TChoiceTestRec::A, &TChoiceTestRec::B, &TChoiceTestRec::C,
                                                  &TChoiceTestRec::D, &TChoiceTestRec::E, &TChoiceTestRec::F};

// What the single- and multiple-choice generators share: options A to F,
// answered with radio buttons or check boxes.
template <class TRow>
class TCreateTest_Choice : public TCreateTest_Single<TRow>
{
public:
    // The non-empty options, letters as stored.
    TReplyItemArr GetReplyItems(const TRow &row) const { return this->ReplyItemsOf(row, ChoiceOptionFields); }

protected:
    virtual THTML_ItemType GetItemType() const = 0;

    void ReadTestRec(const TTestRecReader &reader, TRow &row) override
    {
        row.Maintitle = reader.Text(QStringLiteral("MAINTITLE"));
        this->ReadOptions(reader, row, ChoiceOptionFields);
        row.Answer = reader.ShortText(QStringLiteral("ANSWER"));
        row.ItemNum = reader.Integer(QStringLiteral("ITEMNUM"));
    }

    QString GetReplyInputsHTML(const TRow &row, const QString &replyName) const override
    {
        return this->GetReplyItemsHTML(GetReplyItems(row), replyName, GetItemType());
    }
};
