#pragma once

#include <array>

#include "core/paper/PageFormat.h"
#include "core/paper/TCreateTest_Single.h"
#include "core/paper/TMcTestDataRec.h"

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

    // The computer-based exam's draw: up to count random questions of the
    // style, one record each, numbered on from testCounter (which the caller
    // keeps across draws). Each fragment stands alone in the exam window, so
    // it has no tool bar and no hidden answer.
    void CreateMcTests(int styleID, int count, TMcTestDataArr &tests, int &testCounter, double styleScore)
    {
        tests.clear();
        // The ids are drawn from the index, as for a random paper: ordering
        // every row of a large style by a random key reads all their texts.
        const QList<int> drawnIDs = this->DrawTestIDs({styleID, count}, QString());
        if (drawnIDs.isEmpty())
            return;
        QList<TRow> rows =
            this->GetTestRecs(this->GetTestSQL() + QStringLiteral(" WHERE A.[StyleID]=? AND [AllTestID] IN (")
                                  + this->JoinIds(drawnIDs) + u')',
                              {styleID});
        this->SortByDrawnOrder(rows, drawnIDs);
        tests.reserve(rows.size());
        for (const TRow &row : rows) {
            ++testCounter;
            TMcTestDataRec test;
            test.AllTestID = row.AllTestID;
            test.TableName = GetMcTableName();
            test.TableID = GetTableID(row);
            test.Answer = row.Answer;
            test.ItemNum = row.ItemNum;
            test.StyleName = GetMcStyleName();
            test.TestNo = testCounter;
            test.SubNo = testCounter;
            test.StyleID = styleID;
            test.StyleScore = styleScore;

            QString title = QStringLiteral("第%1题　").arg(testCounter) + TextToHTML(row.Maintitle);
            const TTestHTMLIDRec id = this->GetHTMLIDRec(row, styleID);
            QString options = this->GetReplyItemsHTML(GetReplyItems(row), this->GetReplyID(id), GetItemType());
            QString answer = this->GetAnswerHTML(id, row.Answer, row.Explain);
            if (row.AllTest_ImgID > 0) {
                this->ReplaceImages(title);
                this->ReplaceImages(options);
                this->ReplaceImages(answer);
            }
            test.TestHTML = this->GetMainTitleHTML(this->GetColorID(id), title, options) + answer;
            tests.append(std::move(test));
        }
    }

protected:
    virtual THTML_ItemType GetItemType() const = 0;
    // "ATEST" or "XTEST".
    virtual QString GetMcTableName() const = 0;
    // The part label of the exam: "单选题" or "多选题".
    virtual QString GetMcStyleName() const = 0;
    virtual int GetTableID(const TRow &row) const = 0;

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
