#pragma once

#include "core/paper/TCreateTestOf.h"
#include "core/paper/TMcTestDataRec.h"

// One sub-question of a shared-stem group (a row of A3TestItem).
struct TA3TestItemRec
{
    int A3TestItemID = 0;
    int A3TestID = 0;
    QString Maintitle;
    int ItemOrder = 0;
    QString A, B, C, D, E, F, G, H, I, J, K, L, M, N, O;  // option texts; empty: no such option
    QString Answer;
    int ItemNum = 0;
    int EplID = 0;
    int ImgID = 0;  // greater than 0: the sub-question holds picture references
    int OrderID = 0;
    QString Explain;  // the sub-question's own explanation; empty when it has none
};
using TA3TestItemArr = QList<TA3TestItemRec>;

// A shared-stem group: one case text over several sub-questions.
struct TA3TestRec : TTestRowRec
{
    int A3TESTID = 0;
    QString FrontTitle;
    TA3TestItemArr Items;  // in ItemOrder order
};
using TA3TestArr = QList<TA3TestRec>;

// The two exam parts the shared-stem groups feed.
enum class TMcGroupKind {
    SingleAnswer,  // "共用题干单选题": groups with a one-letter answer, radio buttons
    CaseAnalysis,  // "案例分析题": groups with a longer answer, check boxes
};

// Shared-stem groups; a row is a group, so a random count counts groups.
class TCreateTest_A3TEST : public TCreateTestOf<TA3TestRec>
{
public:
    // The items of the groups.
    TA3TestItemArr GetTestItemRecs(const QList<int> &groupIDs);
    TReplyItemArr GetReplyItems(const TA3TestItemRec &item) const;
    static TTestHTMLIDRec GetItemHTMLIDRec(const TA3TestRec &group, const TA3TestItemRec &item, int styleID);
    // "5．B；6．D；7．AE" for the sub-questions numbered from first, as HTML;
    // a sub-question's explanation follows its answer ("　解题思路：...").
    QString GetItemAnswersHTML(int first, const TA3TestItemArr &items);

    // The computer-based exam's draw: up to count random groups of the style,
    // one record per sub-question. Each group takes the next number of
    // testCounter (kept by the caller across draws); its sub-questions are
    // numbered 1, 2, ... by SubNo.
    void CreateMcTests(TMcGroupKind kind, int styleID, int count, TMcTestDataArr &tests, int &testCounter,
                       double styleScore);

protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    void ReadTestRec(const TTestRecReader &reader, TA3TestRec &row) override;
    void ReadGroupItems(TA3TestArr &groups) override;
    void AppendTestHTML(QString &html, const TA3TestRec &group, TPaperCounterRec &counter) override;

private:
    // Up to count group ids of the style, at random, each group having a
    // sub-question with a one-letter answer (singleAnswer) or a longer one.
    QList<int> DrawGroupIDs(int styleID, int count, bool singleAnswer);
};
