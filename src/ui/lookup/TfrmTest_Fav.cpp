/*
 * The favourites window fills the shared paged list with the favourite questions of a subject,
 * read through a TTestAllTest. The subject tabs come from the subjects that have favourites;
 * switching tabs shows that subject from its first page. "取消收藏" removes the selected question from
 * the favourites and leaves its row marked until another page is shown. "显示当页试题" builds a paper
 * from the shown rows, closes the window and emits paperRequested.
 */
#include "TfrmTest_Fav.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include "core/assembly/TCreateTest_FavTest.h"
#include "core/records/THistoryRec.h"
#include "core/util/Messages.h"
#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;

TfrmTest_Fav::TfrmTest_Fav(QWidget *parent) : TfrmTestPages(u"收藏夹试题"_s, u"lvFavTest"_s, parent)
{
    // Hidden and no longer default, so Enter cannot press a button that is not shown.
    btnOK->hide();
    btnOK->setDefault(false);
    btnRemoveFav = AddButton(u"取消收藏"_s, u"btnRemoveFav"_s);
    btnRemoveFav->setEnabled(false);
    OnClick(btnRemoveFav, [this] { RemoveSelectedFav(); });
    connect(tbcSubject, &TSubjectTabs::SubjectChanged, this,
            [this](int sbjID) { TErrorReport::Guard([this, sbjID] { ShowSubject(sbjID); }); });

    tbcSubject->SetSubjects(m_allTest.GetFavSubjects());
    // The "all" tab is shown first.
    ShowSubject(TSubjectTabs::AllSubjectsID);
    // Once a row was selected the button stays usable; without a selection
    // it says what to do.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, btnRemoveFav,
            [this] { btnRemoveFav->setEnabled(true); });
}

TfrmTest_Fav::~TfrmTest_Fav() = default;

void TfrmTest_Fav::ShowSubject(int sbjID)
{
    m_curSubject = sbjID;
    // Both lambdas capture sbjID, so paging stays on the subject chosen here.
    ShowRows([this, sbjID] { return m_allTest.GetFavCount(sbjID); },
             [this, sbjID](int page, int pageSize) { return m_allTest.GetFavPage(page, pageSize, sbjID); });
}

void TfrmTest_Fav::RemoveSelectedFav()
{
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        MsgInfo(u"请选择试题，再取消收藏。"_s);
        return;
    }
    if (!MsgYesNo(u"是否要取消收藏此题？"_s))
        return;
    // Selection is single, so the first selected row is the only one.
    const int row = selected.first().row();
    m_allTest.RemoveFav(PageRows().value(row).AllTestID);
    // The row stays on the page (and in its paper) until a page is shown again.
    m_model->SetMainTitle(row, u"已经取消收藏"_s);
}

void TfrmTest_Fav::ShowPageTests()
{
    // The paper is built from the shown rows, including any "已经取消收藏" titles, before the window
    // closes.
    const QString page = TCreateTest_FavTest::CreateTestPage(PageRows());
    const THistoryRec attempt = THistoryRec::NewPaper(u"精华试题"_s, TestKindFavourites);
    accept();
    // Emitted after accept(), so the receiver acts once the window has closed.
    emit paperRequested(page, attempt);
}
