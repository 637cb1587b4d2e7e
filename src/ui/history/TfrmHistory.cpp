/*
 * Builds the attempt browser on the common dialog frame: a read-only single-row list over
 * THistoryListModel, and three reload buttons placed left of OK and Cancel, which are renamed
 * "显示试题" and "关闭". Each reload runs a fresh TTestHistory query, and every handler runs under
 * TErrorReport::Guard. Choosing an attempt accepts the dialog, then emits paperRequested with the
 * rebuilt page and a new record pointing back to the stored attempt.
 */
#include "TfrmHistory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/assembly/TCreateTest_History.h"
#include "core/records/TTestHistory.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/history/THistoryListModel.h"
#include "ui/history/TfrmHistory_Find.h"

namespace {

// Design widths of the columns, in the model's column order.
constexpr int ColumnWidths[THistoryListModel::ColumnCount] = {350, 70, 70, 70, 70, 100};
// Added to the measured date text so the digits do not touch the cell edges.
constexpr int DatePadding = 16;  // the cell's margins

}  // namespace

TfrmHistory::TfrmHistory(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("温故知新"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 0);

    m_rows = new THistoryListModel(this);
    lvHistory = new QTreeView(ClientArea());
    lvHistory->setObjectName(QStringLiteral("lvHistory"));
    lvHistory->setRootIsDecorated(false);
    lvHistory->setUniformRowHeights(true);
    lvHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvHistory->setModel(m_rows);
    for (int column = 0; column < THistoryListModel::ColumnCount; ++column)
        lvHistory->header()->resizeSection(column, ColumnWidths[column]);
    // The date column is widened where the font needs more for a whole date.
    const int dateColumn = THistoryListModel::ColumnCount - 1;
    // Example: if the font measures the sample date at 110 pixels, the column gets 126 instead of
    // the design width of 100.
    lvHistory->header()->resizeSection(
        dateColumn, qMax(ColumnWidths[dateColumn],
                         lvHistory->fontMetrics().horizontalAdvance(QStringLiteral("0000年00月00日")) + DatePadding));
    // Without a stretching last section, the columns keep these widths when the dialog is resized.
    lvHistory->header()->setStretchLastSection(false);
    layout->addWidget(lvHistory);

    // "显示全部", "只显示今天", "查询..." on the left of the bottom bar;
    // "显示试题" and "关闭" are the dialog's own two buttons.
    auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout());
    // Inserting at positions 0 to 2 puts the new buttons before the frame's stretch, so they sit
    // on the left while OK and Cancel stay on the right.
    const auto addButton = [&](int at, const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, Panel1);
        button->setObjectName(name);
        // Not auto-default, so Enter keeps reaching the default button rather than whichever extra
        // button last had focus.
        button->setAutoDefault(false);
        bar->insertWidget(at, button);
        return button;
    };
    btnShowAll = addButton(0, QStringLiteral("btnShowAll"), QStringLiteral("显示全部"));
    btnShowToday = addButton(1, QStringLiteral("btnShowToday"), QStringLiteral("只显示今天"));
    btnFind = addButton(2, QStringLiteral("btnFind"), QStringLiteral("查询..."));
    btnOK->setObjectName(QStringLiteral("btnShowTest"));
    btnOK->setText(QStringLiteral("显示试题"));
    // Disabled until the first selection, since ShowSelectedTest does nothing without one.
    btnOK->setEnabled(false);
    btnCancel->setText(QStringLiteral("关闭"));

    connect(btnShowAll, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { ShowAll(); }); });
    connect(btnShowToday, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { ShowToday(); }); });
    connect(btnFind, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { Find(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { ShowSelectedTest(); }); });
    connect(lvHistory, &QAbstractItemView::doubleClicked, this,
            [this] { TErrorReport::Guard([this] { ShowSelectedTest(); }); });
    // Once a row was chosen the button stays on, also after a reload.
    connect(lvHistory->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { btnOK->setEnabled(true); });

    // The first load runs outside any Guard, so a failing query reaches the code that constructs
    // the dialog.
    ShowAll();
}

void TfrmHistory::ShowAll()
{
    m_rows->SetRows(TTestHistory().ListAllAttempts());
}

void TfrmHistory::ShowToday()
{
    m_rows->SetRows(TTestHistory().ListAttemptsOfDay(TClock::Today()));
}

void TfrmHistory::Find()
{
    THistoryFindRec find;
    if (TfrmHistory_Find::Ask(find, this))
        m_rows->SetRows(TTestHistory().FindAttempts(find));
}

void TfrmHistory::ShowSelectedTest()
{
    const QModelIndexList selected = lvHistory->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // Only the first selected row counts, since single selection allows no more.
    const int historyID = m_rows->HistoryID(selected.first().row());
    const QString page = TCreateTest_History::CreateTestPage(historyID);
    THistoryRec stored;
    TTestHistory().LoadAttempt(historyID, stored);
    // A new attempt that repeats the stored one; it gets its own id when saved.
    THistoryRec attempt;
    // Only the caption, Cptid and test kind carry over, plus OldHistoryID, which names the attempt
    // being repeated.
    attempt.Caption = stored.Caption;
    attempt.OldHistoryID = historyID;
    attempt.Cptid = stored.Cptid;
    attempt.TestKind = stored.TestKind;
    // accept() comes before the emit, so the browser is already hidden when the host shows the
    // paper.
    accept();
    emit paperRequested(page, attempt);
}
