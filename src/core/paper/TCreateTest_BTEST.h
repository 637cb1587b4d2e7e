#pragma once

#include "core/paper/TCreateTestOf.h"

// One sub-question of a shared-option group (a row of BTESTItem).
struct TBTestItemRec
{
    int BTESTItemID = 0;
    int BTESTID = 0;
    QString BTitle;
    int ItemOrder = 0;
    QString Answer;  // the right option letter
    int EplID = 0;
    int ImgID = 0;  // not consulted: the group's picture id governs
    int OrderID = 0;
    QString Explain;  // the sub-question's own explanation; empty when it has none
};
using TBTestItemArr = QList<TBTestItemRec>;

// A shared-option group: one option list, optionally a text of its own, and
// sub-questions each answered by choosing a letter.
struct TBTestRec : TTestRowRec
{
    int BTESTID = 0;
    QString MainTitle;                                    // often empty
    QString A, B, C, D, E, F, G, H, I, J, K, L, M, N, O;  // shared options; empty: no such option
    int ItemNum = 0;
    TBTestItemArr Items;  // in ItemOrder order
};
using TBTestArr = QList<TBTestRec>;

// Shared-option groups; a row is a group, so a random count counts groups.
class TCreateTest_BTEST : public TCreateTestOf<TBTestRec>
{
public:
    // The items of the groups.
    TBTestItemArr GetTestItemRecs(const QList<int> &groupIDs);
    TReplyItemArr GetReplyItems(const TBTestRec &group) const;
    // How many of the fifteen option texts are not empty.
    static int GetOptionCount(const TBTestRec &group);
    static TTestHTMLIDRec GetItemHTMLIDRec(const TBTestRec &group, const TBTestItemRec &item, int styleID);
    // "12.C,13.A,14.E" for the sub-questions numbered from first, as HTML;
    // a sub-question's explanation follows its answer ("　解题思路：...").
    static QString GetItemAnswersHTML(int first, const TBTestItemArr &items);

protected:
    QString GetTestSQL() const override;
    QString GetProgressText() const override;
    void ReadTestRec(const TTestRecReader &reader, TBTestRec &row) override;
    void ReadGroupItems(TBTestArr &groups) override;
    void AppendTestHTML(QString &html, const TBTestRec &group, TPaperCounterRec &counter) override;

private:
    QString GetGroupHeaderHTML(const TBTestRec &group, int first, int last) const;
};
