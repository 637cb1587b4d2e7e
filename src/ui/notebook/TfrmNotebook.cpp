/*
 * Builds a modal notebook window: subject tabs above a tree backed by TNotebookModel, with a
 * summary and two paper buttons in the base form's bar. The constructor loads m_rows once for
 * today's date and fills the tabs. Every tab change then goes through ShowSubject, which replaces
 * the model's chapters and updates visibility, buttons and summary. The model's title reader reads
 * short texts from m_rows. Both buttons end in OpenPaper, which caps the count, builds the page
 * and attempt, accepts the dialog and then emits paperRequested.
 */
#include "TfrmNotebook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "core/records/THistoryRec.h"
#include "core/review/TReviewSettings.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/notebook/TNotebookModel.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;

namespace {

// Widths follow the model's column order ColTitle, ColWrong, ColDue, ColMark; the window's width
// is also derived from them.
constexpr int ColumnWidths[] = {470, 70, 90, 80};
constexpr int ClientMargin = 8;
// Above this many rows only the first chapter opens: the rest stay one line each.
constexpr int ExpandAllLimit = 2000;

}  // namespace

TfrmNotebook::TfrmNotebook(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(u"错题本"_s);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(ClientMargin, ClientMargin, ClientMargin, 0);
    layout->setSpacing(0);

    tbcSubject = new TSubjectTabs(ClientArea());
    tbcSubject->setObjectName(u"tbcSubject"_s);
    layout->addWidget(tbcSubject);

    m_model = new TNotebookModel(this);
    // A failed read inside Guard returns an empty hash, and the model then caches empty texts for
    // those ids.
    m_model->SetTitleReader([this](const QList<int> &ids) {
        QHash<int, QString> titles;
        TErrorReport::Guard([&] { titles = m_rows.ShortTitles(ids); });
        return titles;
    });
    tvNotebook = new QTreeView(ClientArea());
    tvNotebook->setObjectName(u"tvNotebook"_s);
    tvNotebook->setModel(m_model);
    // Uniform heights spare the view from measuring each row, which matters when thousands of
    // question rows are expanded.
    tvNotebook->setUniformRowHeights(true);
    tvNotebook->setAllColumnsShowFocus(true);
    tvNotebook->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvNotebook->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing opens an editor; ticking still works through the check boxes that flags() allows.
    tvNotebook->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvNotebook->header()->setSectionsMovable(false);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column)
        tvNotebook->header()->resizeSection(column, ColumnWidths[column]);
    layout->addWidget(tvNotebook, 1);

    lblEmpty = new QLabel(u"错题本里还没有试题。练习中答错的题会自动记到这里，"
                          "在三个不同的日子答对后自动移出。"_s,
                          ClientArea());
    lblEmpty->setObjectName(u"lblEmpty"_s);
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setWordWrap(true);
    layout->addWidget(lblEmpty, 1);

    // The base form's button bar: the summary goes first, and each new button is put just before
    // btnCancel.
    auto *bar = static_cast<QHBoxLayout *>(Panel1->layout());
    lblSummary = new QLabel(Panel1);
    lblSummary->setObjectName(u"lblSummary"_s);
    bar->insertWidget(0, lblSummary);
    btnOK->hide();
    btnOK->setDefault(false);
    const auto addButton = [&](const QString &text, const QString &name) {
        auto *button = new QPushButton(text, Panel1);
        button->setObjectName(name);
        // Inserting before btnCancel each time gives the order: do selected, redo all, close.
        bar->insertWidget(bar->indexOf(btnCancel), button);
        return button;
    };
    btnDoSelected = addButton(u"做选中的题"_s, u"btnDoSelected"_s);
    btnRedoAll = addButton(u"全部重做"_s, u"btnRedoAll"_s);
    btnCancel->setText(u"关闭"_s);
    btnCancel->setObjectName(u"btnClose"_s);
    // Each handler runs inside TErrorReport::Guard.
    connect(btnDoSelected, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { DoSelected(); }); });
    connect(btnRedoAll, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { RedoAll(); }); });
    connect(tbcSubject, &TSubjectTabs::SubjectChanged, this,
            [this](int sbjID) { TErrorReport::Guard([this, sbjID] { ShowSubject(sbjID); }); });

    // The columns sum to 710, so the list needs 750 plus both frames. The window is then at least
    // that plus 16 for the margins, and at least 480 high.
    int listWidth = 2 * tvNotebook->frameWidth() + 40;
    for (const int width : ColumnWidths)
        listWidth += width;
    resize(std::max(width(), listWidth + 2 * ClientMargin), std::max(height(), 480));

    // Today is read once; the same date drives loading and the model's due texts and colours.
    m_today = TClock::Today();
    m_rows.Load(m_today, TReviewSettings::Load().Retention);
    tbcSubject->SetSubjects(m_rows.Subjects());
    ShowSubject(TSubjectTabs::AllSubjectsID);
}

TfrmNotebook::~TfrmNotebook() = default;

int TfrmNotebook::CurSubject() const
{
    return tbcSubject->CurrentSubjectID();
}

void TfrmNotebook::ShowSubject(int sbjID)
{
    // Replacing the chapters also clears the ticks, so ticks never carry across tabs.
    m_model->SetChapters(m_rows.Chapters(sbjID), m_today);
    const int count = m_model->QuestionCount();
    // With 2000 questions or fewer every chapter opens. With 2500, only the first chapter does.
    if (count <= ExpandAllLimit)
        tvNotebook->expandAll();
    else
        tvNotebook->expand(m_model->index(0, 0));
    // Counts persistent questions across every chapter for the summary.
    int persistent = 0;
    for (const TNotebookChapter &chapter : m_model->Chapters())
        for (const TReviewItem &item : chapter.Items)
            persistent += item.Persistent() ? 1 : 0;
    // An empty tab hides the tree and tabs, shows the explanation, and disables both buttons so no
    // empty paper can be asked for.
    const bool empty = count == 0;
    tvNotebook->setVisible(!empty);
    tbcSubject->setVisible(!empty);
    lblEmpty->setVisible(empty);
    btnDoSelected->setEnabled(!empty);
    btnRedoAll->setEnabled(!empty);
    // The summary is empty for an empty tab, gives the total, and adds the persistent count only
    // when there is at least one.
    lblSummary->setText(empty            ? QString()
                        : persistent > 0 ? u"共%1道错题，其中顽固错题%2道"_s.arg(count).arg(persistent)
                                         : u"共%1道错题"_s.arg(count));
}

void TfrmNotebook::DoSelected()
{
    // Ticks win; the tree's selection is used only when nothing is ticked.
    QList<TReviewItem> items = m_model->CheckedItems();
    if (items.isEmpty())
        items = m_model->ItemsOf(tvNotebook->selectionModel()->selectedRows());
    if (items.isEmpty()) {
        MsgInfo(u"请先勾选或选中要做的试题。"_s);
        return;
    }
    OpenPaper(std::move(items));
}

void TfrmNotebook::RedoAll()
{
    QList<TReviewItem> items;
    // Every question of the current tab, in tree order.
    for (const TNotebookChapter &chapter : m_model->Chapters())
        items += chapter.Items;
    OpenPaper(std::move(items));
}

void TfrmNotebook::OpenPaper(QList<TReviewItem> items)
{
    // Beyond MaxPaperQuestions the user chooses. With 250 questions, yes keeps the first 200 in
    // tree order and no opens nothing.
    if (items.size() > MaxPaperQuestions) {
        if (!MsgYesNo(u"共%1道题，一张试卷最多%2道。是否先做前%2道？"_s.arg(items.size()).arg(MaxPaperQuestions)))
            return;
        items.resize(MaxPaperQuestions);
    }
    const THistoryRec attempt = THistoryRec::NewPaper(u"错题本"_s, TestKindNotebook);
    const QString page = TNotebookRows::CreateTestPage(items, attempt.Caption);
    // The dialog is accepted before the signal, so listeners get the page once the notebook has
    // closed.
    accept();
    emit paperRequested(page, attempt);
}
