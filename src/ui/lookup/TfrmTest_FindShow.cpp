/*
 * The search results window fills the shared paged list with the rows matching a
 * TTest_FindOptionRec. ShowFindResults keeps the keyword and subject filter, makes a tab for each
 * subject that has hits and shows the "all" tab. Each tab reads its count and pages through
 * TTestAllTest with that filter. The renamed OK button "试题查找..." opens the search dialog again
 * and, if confirmed, replaces the results in place. A page with no rows brings a message, and
 * "显示当页试题" turns the page into a paper with a caption.
 */
#include "TfrmTest_FindShow.h"

#include <QPushButton>
#include <QTreeView>

#include "core/assembly/TCreateTest_FindTest.h"
#include "core/records/THistoryRec.h"
#include "core/util/Messages.h"
#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;

TfrmTest_FindShow::TfrmTest_FindShow(const TTest_FindOptionRec &request, QWidget *parent)
    : TfrmTestPages(u"试题查找结果"_s, u"lvFindTest"_s, parent)
{
    btnOK->setText(u"试题查找..."_s);
    btnOK->setObjectName(u"btnFind"_s);
    // OK now starts a new search instead of closing the window.
    OnClick(btnOK, [this] { FindAgain(); });
    connect(tbcSubject, &TSubjectTabs::SubjectChanged, this, [this](int sbjID) {
        // With one subject beside "全部试题" both tabs hold the same rows.
        if (tbcSubject->count() > 2)
            TErrorReport::Guard([this, sbjID] { ShowSubject(sbjID); });
    });
    ShowFindResults(request);
}

TfrmTest_FindShow::~TfrmTest_FindShow() = default;

void TfrmTest_FindShow::ShowFindResults(const TTest_FindOptionRec &request)
{
    m_findKeyWord = request.KeyWord;
    m_findSubjectIDs = request.SubjectIDs();
    tbcSubject->SetSubjects(m_allTest.GetSearchSubjects(m_findKeyWord, m_findSubjectIDs));
    // The tab is selected before the rows are read, so the tab and the list agree.
    tbcSubject->SetCurrentSubjectID(TSubjectTabs::AllSubjectsID);
    ShowSubject(TSubjectTabs::AllSubjectsID);
}

void TfrmTest_FindShow::ShowSubject(int sbjID)
{
    // The all tab uses the request's filter, which is empty when every subject was searched; a
    // subject tab narrows it to that one subject.
    const QList<int> filter = sbjID == TSubjectTabs::AllSubjectsID ? m_findSubjectIDs : QList<int>{sbjID};
    ShowRows([this, filter] { return m_allTest.GetSearchCount(m_findKeyWord, filter); },
             [this, filter](int page, int pageSize) {
                 return m_allTest.GetSearchPage(page, pageSize, filter, m_findKeyWord);
             });
}

void TfrmTest_FindShow::PageShown()
{
    // Runs after every page shown, so a search without hits says so at once.
    if (m_model->rowCount() == 0)
        MsgInfo(u"查找不到关键字=\"%1\"的试题。"_s.arg(m_findKeyWord));
}

void TfrmTest_FindShow::FindAgain()
{
    TTest_FindOptionRec request;
    // Cancelling the new search leaves the current results as they are.
    if (TfrmTest_Find::Ask(request, this))
        ShowFindResults(request);
}

void TfrmTest_FindShow::ShowPageTests()
{
    // One pass over the pattern: a keyword holding "%2" stays as typed.
    const QString caption =
        u"包含“%1”的试题(第%2页/共%3页)"_s.arg(m_findKeyWord, QString::number(CurPage()), QString::number(PageCount()));
    const QString page = TCreateTest_FindTest::CreateTestPage(PageRows(), caption);
    // The caption is cut to its first 255 characters for the history record; the page itself gets
    // it in full.
    const THistoryRec attempt = THistoryRec::NewPaper(caption.left(255), TestKindSearch);
    accept();
    emit paperRequested(page, attempt);
}
