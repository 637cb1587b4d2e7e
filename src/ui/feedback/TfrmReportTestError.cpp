/*
 * Lists the stored error reports, one tree row per entry of m_errors, with a parallel m_deleted
 * flag; these three stay the same length and order. Every command runs through
 * TErrorReport::Guard, so an exception, including the one MsgAbort raises, ends only that command.
 * A deletion removes the record from storage but keeps its row, marked and skipped by SelectedRow
 * and LiveErrors. Posting runs inside WhileSending, which turns off the controls and sets
 * m_sending, and reject checks that flag.
 */
#include "TfrmReportTestError.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/TGlobe.h"
#include "core/feedback/TReportError.h"
#include "core/feedback/TReportTestError.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"
#include "ui/forms/TErrorReport.h"
#include "ui/forms/TFileDialog.h"
#include "ui/practice/TfrmGetTestError.h"

using namespace Qt::StringLiterals;

namespace {

const QString Deleted = u"已删除"_s;
// The widths are indexed in TColumn order, from the ID column to the Reported column.
constexpr int ColumnWidths[TfrmReportTestError::ColumnCount] = {50, 70, 120, 120, 200, 70};

// A text of several lines shown on the row's one line.
QString OneLine(const QString &text)
{
    QString line = text;
    // CRLF is replaced first, so it becomes a single space rather than two.
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return line;
}

}  // namespace

TfrmReportTestError::TfrmReportTestError(QWidget *parent, std::chrono::milliseconds postStepTimeout)
    : TfrmBaseModalForm(parent), m_postStepTimeout(postStepTimeout)
{
    setWindowTitle(u"错误反馈"_s);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 0);

    lvReportTestError = new QTreeWidget(ClientArea());
    lvReportTestError->setObjectName(u"lvReportTestError"_s);
    lvReportTestError->setRootIsDecorated(false);
    lvReportTestError->setUniformRowHeights(true);
    lvReportTestError->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvReportTestError->setSelectionMode(QAbstractItemView::SingleSelection);
    lvReportTestError->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvReportTestError->setHeaderLabels(
        {u"序号"_s, u"试题编号"_s, u"原答案"_s, u"正确答案"_s, u"其它错误"_s, u"已经反馈"_s});
    for (int column = 0; column < ColumnCount; ++column)
        lvReportTestError->header()->resizeSection(column, ColumnWidths[column]);
    layout->addWidget(lvReportTestError);

    // The five commands on the left of the bottom bar; "关闭" is the dialog's own.
    auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout());
    // Each new button is inserted at the next index, so the five appear in call order, ahead of
    // what the bar already holds.
    int at = 0;
    const auto addButton = [&](const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, Panel1);
        button->setObjectName(name);
        // With auto-default off, Enter keeps going to the default 关闭 button even when a command
        // button has focus.
        button->setAutoDefault(false);
        bar->insertWidget(at++, button);
        return button;
    };
    btnReportOneData = addButton(u"btnReportOneData"_s, u"反馈"_s);
    btnReportAllData = addButton(u"btnReportAllData"_s, u"全部反馈"_s);
    btnExport = addButton(u"btnExport"_s, u"导出"_s);
    BitBtn5 = addButton(u"BitBtn5"_s, u"修改"_s);
    BitBtn4 = addButton(u"BitBtn4"_s, u"删除"_s);
    // Only btnCancel remains; 关闭 rejects, which passes through the reject override.
    btnOK->hide();
    btnCancel->setText(u"关闭"_s);
    btnCancel->setDefault(true);

    // Wraps a member function in a lambda that calls it inside Guard, so the slot never lets an
    // exception out.
    const auto guarded = [this](void (TfrmReportTestError::*action)()) {
        return [this, action] { TErrorReport::Guard([this, action] { (this->*action)(); }); };
    };
    connect(btnReportOneData, &QPushButton::clicked, this, guarded(&TfrmReportTestError::ReportOneData));
    connect(btnReportAllData, &QPushButton::clicked, this, guarded(&TfrmReportTestError::ReportAllData));
    connect(btnExport, &QPushButton::clicked, this, guarded(&TfrmReportTestError::Export));
    connect(BitBtn5, &QPushButton::clicked, this, guarded(&TfrmReportTestError::EditSelected));
    connect(BitBtn4, &QPushButton::clicked, this, guarded(&TfrmReportTestError::DeleteSelected));
    connect(lvReportTestError, &QTreeWidget::itemDoubleClicked, this, guarded(&TfrmReportTestError::EditSelected));

    resize(680, 420);
    LoadErrors();
}

void TfrmReportTestError::LoadErrors()
{
    // The trees' rows and m_deleted are rebuilt from the fresh list, and no row is marked deleted.
    m_errors = TReportError().ListErrors();
    m_deleted = QList<bool>(m_errors.size(), false);
    lvReportTestError->clear();
    for (int row = 0; row < m_errors.size(); ++row) {
        // The item is created empty and ShowRow fills it by index, relying on item index equalling
        // row.
        new QTreeWidgetItem(lvReportTestError);
        ShowRow(row);
    }
}

void TfrmReportTestError::ShowRow(int row)
{
    const TReportErrorRec &rec = m_errors.at(row);
    QTreeWidgetItem *item = lvReportTestError->topLevelItem(row);
    const bool deleted = m_deleted.at(row);
    item->setText(ColID, QString::number(rec.ReportErrorID));
    item->setText(ColAllTestID, QString::number(rec.AllTestID));
    item->setText(ColAnswer, deleted ? Deleted : OneLine(rec.Answer));
    item->setText(ColRightAnswer, deleted ? Deleted : OneLine(rec.RightAnswer));
    item->setText(ColOtherError, deleted ? Deleted : OneLine(rec.OtherError));
    item->setText(ColReported, rec.IsReport ? u"是"_s : u"否"_s);
    // The tooltip keeps the full text with its line breaks; a deleted row has none.
    item->setToolTip(ColOtherError, deleted ? QString() : rec.OtherError);
}

int TfrmReportTestError::SelectedRow(const QString &noSelection) const
{
    QTreeWidgetItem *item = lvReportTestError->currentItem();
    // The current item counts only while it is selected; otherwise row is -1 and MsgAbort ends the
    // command.
    const int row = item && item->isSelected() ? lvReportTestError->indexOfTopLevelItem(item) : -1;
    // A deleted record is gone from the bank: there is nothing left to act on.
    if (row < 0 || m_deleted.at(row))
        MsgAbort(noSelection);
    return row;
}

void TfrmReportTestError::WhileSending(const std::function<void()> &action)
{
    // The posting waits in a local event loop: nothing may start twice or
    // close the window under it.
    const QList<QPushButton *> buttons = {btnReportOneData, btnReportAllData, btnExport, BitBtn5, BitBtn4, btnCancel};
    for (QPushButton *button : buttons)
        button->setEnabled(false);
    lvReportTestError->setEnabled(false);
    m_sending = true;
    // The guard restores everything even when the action throws; the exception then goes on to
    // Guard.
    const auto restore = qScopeGuard([&] {
        m_sending = false;
        lvReportTestError->setEnabled(true);
        for (QPushButton *button : buttons)
            button->setEnabled(true);
    });
    action();
}

TReportErrorArr TfrmReportTestError::LiveErrors() const
{
    TReportErrorArr live;
    for (int row = 0; row < m_errors.size(); ++row)
        if (!m_deleted.at(row))
            live.append(m_errors.at(row));
    return live;
}

void TfrmReportTestError::ReportOneData()
{
    const int row = SelectedRow(u"请选择要反馈的数据"_s);
    // The posting's outcome goes straight into the stored record, and ShowRow then refreshes the
    // 已经反馈 column.
    TReportErrorRec &rec = m_errors[row];
    WhileSending([&] {
        rec.IsReport = TReportTestError(m_postStepTimeout)
                           .ReportOne(rec.AllTestID, rec.Answer, rec.RightAnswer, rec.OtherError, false, rec.IsReport);
    });
    ShowRow(row);
}

void TfrmReportTestError::ReportAllData()
{
    if (!MsgYesNo(u"要反馈全部数据吗？这会花费您一些时间，在反馈期间，请保持上网状态，并不要关闭软件。"_s))
        return;
    QString summary;
    // ReportAll works on this copy; if it throws, the copy-back below is skipped and the rows keep
    // their old state.
    TReportErrorArr live = LiveErrors();
    WhileSending([&] { summary = TReportTestError(m_postStepTimeout).ReportAll(live); });
    // The live records keep their list order: copy their outcomes back.
    qsizetype next = 0;
    for (int row = 0; row < m_errors.size(); ++row) {
        if (m_deleted.at(row))
            continue;
        m_errors[row].IsReport = live.at(next++).IsReport;
        ShowRow(row);
    }
    MsgInfo(summary);
}

void TfrmReportTestError::Export()
{
    const TReportErrorArr live = LiveErrors();
    // MsgAbort ends the command, so an empty list never reaches the file dialog.
    if (live.isEmpty())
        MsgAbort(u"无数据可导出。"_s);
    QString file =
        TFileDialog::SaveFileName(this, u"导出"_s, QDir::homePath() + u"/错误反馈.txt"_s, TFileDialog::TKind::Text);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // .txt is added only when the name has no suffix: "report" becomes "report.txt", while
    // "report.csv" stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".txt"_s;
    TReportTestError().ExportErrors(live, file);
    MsgInfo(FormatText(u"导出完毕，文件保存在：%s。您可以将此文件发送到我们的邮箱：%s。"_s,
                       {QDir::toNativeSeparators(file), Globe().AppInfo.Email}));
}

void TfrmReportTestError::EditSelected()
{
    const int row = SelectedRow(u"请选择要修改的数据"_s);
    // The record is edited as a copy, so cancelling the dialog leaves m_errors untouched.
    TReportErrorRec rec = m_errors.at(row);
    if (!TfrmGetTestError::Ask(rec.Answer, rec.RightAnswer, rec.OtherError, this))
        return;
    // Changed content counts as not yet reported.
    rec.IsReport = false;
    TReportError().UpdateErrorByID(rec, rec.ReportErrorID);
    // The list changes only after UpdateErrorByID returns, so if it throws, the row stays as it
    // was.
    m_errors[row] = rec;
    ShowRow(row);
}

void TfrmReportTestError::DeleteSelected()
{
    const int row = SelectedRow(u"请选择要删除的数据"_s);
    if (!MsgYesNo(u"要删除此条数据吗？"_s))
        return;
    const int id = m_errors.at(row).ReportErrorID;
    if (id <= 0)
        MsgAbortFmt(u"错误：ReportErrorID=%d,应该大于0"_s, {id});
    TReportError().DeleteByID(id);
    // The row is only marked; indexes stay aligned with the tree, and the record drops out of
    // LiveErrors.
    m_deleted[row] = true;
    ShowRow(row);
}

void TfrmReportTestError::reject()
{
    // During a posting, Esc and the window's close button are ignored, as 关闭 is already turned
    // off.
    if (m_sending)
        return;
    TfrmBaseModalForm::reject();
}
