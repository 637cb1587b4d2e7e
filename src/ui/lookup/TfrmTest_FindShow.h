#pragma once

#include <QList>
#include <QString>

#include "core/catalog/TTestAllTest.h"
#include "ui/lookup/TfrmTestPages.h"
#include "ui/lookup/TfrmTest_Find.h"

// "试题查找结果": the hits of a search, one tab per subject, 50 to a page.
// "显示当页试题" closes the window and asks for the page's questions as a
// paper (paperRequested); "试题查找..." searches again in the same window.
class TfrmTest_FindShow : public TfrmTestPages
{
    Q_OBJECT
public:
    // Shows the search's first page at once (with the no-hit message when
    // nothing was found).
    explicit TfrmTest_FindShow(const TTest_FindOptionRec &request, QWidget *parent = nullptr);
    ~TfrmTest_FindShow() override;

    // Replaces the search and shows page 1 of its "全部试题" tab.
    void ShowFindResults(const TTest_FindOptionRec &request);

    const QString &FindKeyWord() const { return m_findKeyWord; }

protected:
    void PageShown() override;
    void ShowPageTests() override;

private:
    void ShowSubject(int sbjID);
    void FindAgain();

    QString m_findKeyWord;
    QList<int> m_findSubjectIDs;  // empty: every subject
    // One per window: it keeps what it found for the keyword.
    TTestAllTest m_allTest;
};
