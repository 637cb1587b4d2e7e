#pragma once

#include "core/paper/TCreateTestOf.h"

// The loop of the styles whose questions stand alone (TRow is a
// TSingleTestRec): per question its main block, its tool bar with the answer
// display, and its hidden right answer.
template <class TRow>
class TCreateTest_Single : public TCreateTestOf<TRow>
{
protected:
    // The reply inputs, named replyName.
    virtual QString GetReplyInputsHTML(const TRow &row, const QString &replyName) const = 0;
    virtual QString GetAnswerDisplay(const TRow &row) const { return row.Answer; }
    // What the evaluator compares the reply with.
    virtual QString GetHiddenAnswer(const TRow &row) const { return row.Answer; }

    void AppendTestHTML(QString &html, const TRow &row, TPaperCounterRec &counter) override
    {
        QString title = this->GetNumberedTitleHTML(row.Maintitle, counter.TestNo);
        ++counter.TestNo;
        const TTestHTMLIDRec id = this->GetHTMLIDRec(row, counter.StyleID);
        QString replies = GetReplyInputsHTML(row, this->GetReplyID(id));
        const bool hasImages = row.AllTest_ImgID > 0;
        if (hasImages) {
            this->ReplaceImages(title);
            this->ReplaceImages(replies);
        }
        html += this->GetMainTitleHTML(this->GetColorID(id), title, replies);

        QString toolBar = this->GetToolBarHTML(id, GetAnswerDisplay(row), row.Explain);
        if (hasImages)
            this->ReplaceImages(toolBar);
        html += toolBar;
        html += this->GetHiddenAnswerHTML(id, GetHiddenAnswer(row));
    }
};
