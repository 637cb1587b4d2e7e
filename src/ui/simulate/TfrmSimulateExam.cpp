/*
 * The simulated-exam dialog has three tabs. The first holds per-style count editors and the range
 * radio group, the second a subject check list and the third a source check list. On OK, Confirm
 * gathers the editors, the checked range and the ticked rows into a TInput, and TSimulateExamSetup
 * decides the verdict. For a refusal, Confirm focuses the editor or switches to the failing tab.
 * Through Ask, an accepted dialog only returns its settings. A dialog from NewExamRoom also builds
 * the paper before closing and hands it on through paperRequested.
 */
#include "TfrmSimulateExam.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/assembly/TCreateTest_RandTest.h"
#include "core/assembly/TCreateTest_WeakSpots.h"
#include "core/catalog/TTestSource.h"
#include "core/catalog/TTestStyle.h"
#include "core/catalog/TTestSubject.h"
#include "core/review/TReviewSettings.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/simulate/TSimulateExamSetup.h"
#include "ui/widgets/TCheckList.h"
#include "ui/widgets/TNumberEdit.h"
#include "ui/widgets/TStyleColumns.h"

using namespace Qt::StringLiterals;

namespace {

// Measures of the count page, in pixels.
constexpr int FirstLeft = TStyleColumns::FirstLeft;
constexpr int MinDialogWidth = 430;
constexpr int RightSpace = 32;  // after the last "题": where a further column would start, + 16
constexpr int MinDialogHeight = 320;
constexpr int CancelRightSpace = 24;
constexpr int ButtonGap = 2;
constexpr int RangeFrameSpace = 16;  // the page control's margins and frame around the range box

// A page holding a check list under a one-column header.
QWidget *NewListPage(TCheckList *list, const QString &column)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    auto *header = new QHeaderView(Qt::Horizontal, page);
    auto *columns = new QStandardItemModel(0, 1, header);
    columns->setHorizontalHeaderLabels({column});
    header->setModel(columns);
    header->setStretchLastSection(true);
    header->setSectionsClickable(false);
    header->setFixedHeight(header->sizeHint().height());
    layout->addWidget(header);
    list->setParent(page);
    layout->addWidget(list, 1);
    return page;
}

}  // namespace

TfrmSimulateExam::TfrmSimulateExam(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setObjectName(u"frmSimulateExam"_s);
    setWindowTitle(u"模拟考场"_s);
    m_styles = TTestStyle().GetAllStyles();
    // The count editors are built from m_styles, and first() at the end of the constructor needs
    // at least one.
    if (m_styles.isEmpty())
        MsgAbort(u"题库中没有题型，无法设置模拟考试。"_s);

    PageControl1 = AddPageControl(u"PageControl1"_s, QMargins(4, 4, 4, 0));

    auto *countPage = new QWidget;
    countPage->setObjectName(u"tsTestNum"_s);
    PageControl1->addTab(countPage, u"设置题量"_s);
    const int countsRight = BuildCountPage(countPage);

    TTestSubject subjects;
    // TickedSubjects rows index m_subjects, so FillSubjectList has to list the subjects in
    // GetAllSubjects order.
    m_subjects = subjects.GetAllSubjects();
    lvSubjectRange = new TCheckList;
    lvSubjectRange->setObjectName(u"lvSubjectRange"_s);
    subjects.FillSubjectList(*lvSubjectRange);
    QWidget *subjectPage = NewListPage(lvSubjectRange, u"科目名称"_s);
    subjectPage->setObjectName(u"tsSubjectRange"_s);
    PageControl1->addTab(subjectPage, u"试题科目"_s);

    m_sources = TTestSource().GetAllSources();
    lvSourceRange = new TCheckList;
    lvSourceRange->setObjectName(u"lvSourceRange"_s);
    for (const TTestSourceRec &source : std::as_const(m_sources))
        lvSourceRange->addItem(source.Source, true);
    QWidget *sourcePage = NewListPage(lvSourceRange, u"来源名称"_s);
    sourcePage->setObjectName(u"tsSourceRange"_s);
    PageControl1->addTab(sourcePage, u"试题来源"_s);
    PageControl1->setCurrentIndex(TSimulateExamSetup::PageCounts);

    // "开始考试" and "取消" right-aligned, "取消" 24 pixels from the edge.
    btnOK->setText(u"开始考试"_s);
    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        QMargins margins = buttons->contentsMargins();
        margins.setRight(CancelRightSpace);
        buttons->setContentsMargins(margins);
        buttons->setSpacing(ButtonGap);
    }
    connect(btnOK, &QPushButton::clicked, this, [this] { TErrorReport::Guard([this] { Confirm(); }); });

    // The count columns decide the width unless the range buttons need more;
    // the pages decide the height.
    const int rangesRight = 2 * FirstLeft + rgTestRange->sizeHint().width() + RangeFrameSpace;
    // The widest of the minimum width, the count columns plus 32, and the range row; the height is
    // at least 320.
    setFixedSize(std::max({MinDialogWidth, countsRight + RightSpace, rangesRight}),
                 qMax(MinDialogHeight, sizeHint().height()));
    m_countEditors.first()->setFocus(Qt::OtherFocusReason);
}

int TfrmSimulateExam::BuildCountPage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    auto *area = new QWidget(page);
    area->setObjectName(u"pnlTestNum"_s);
    const int countsRight = BuildCountEditors(area);
    layout->addWidget(area);

    rgTestRange = new QGroupBox(u"试题范围"_s, page);
    rgTestRange->setObjectName(u"rgTestRange"_s);
    auto *ranges = new QHBoxLayout(rgTestRange);
    m_rangeGroup = new QButtonGroup(this);
    const auto addRange = [&](const QString &name, const QString &caption, TTestRange code) {
        auto *button = new QRadioButton(caption, rgTestRange);
        button->setObjectName(name);
        // Each button's id is its range code, so checkedId() gives the code directly.
        m_rangeGroup->addButton(button, code);
        ranges->addWidget(button);
        return button;
    };
    addRange(u"rbAllTest"_s, u"全部试题"_s, TestRangeAll)->setChecked(true);
    addRange(u"rbNewTest"_s, u"练习新题"_s, TestRangeNew);
    addRange(u"rbErrTest"_s, u"错题重做"_s, TestRangeWrong);
    addRange(u"rbWeakTest"_s, u"薄弱环节"_s, TestRangeWeakSpots);
    // The hidden starred button stays in the group, but the user cannot click it.
    addRange(u"rbStartTest"_s, u"星级试题"_s, TestRangeStarred)->hide();
    addRange(u"rbFavTest"_s, u"收藏夹"_s, TestRangeFavourites);
    ranges->addStretch(1);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->setContentsMargins(FirstLeft, 0, FirstLeft, 0);
    rangeRow->addWidget(rgTestRange);
    layout->addLayout(rangeRow);
    layout->addStretch(1);
    return countsRight;
}

int TfrmSimulateExam::BuildCountEditors(QWidget *area)
{
    lblTemp = new QLabel(area);
    lblTemp->setObjectName(u"lblTemp"_s);
    lblTemp->hide();
    QStringList names;
    for (const TTestStyleRec &style : std::as_const(m_styles))
        names << style.Style;
    int right = 0;
    m_countEditors = TStyleColumns::Build(
        *area, *lblTemp, names, u"题"_s, u"100"_s,
        [this](int, int row, int column) -> QLineEdit * {
            auto *editor = new TNumberEdit;
            editor->setObjectName(u"CurEdit%1%2"_s.arg(row).arg(column));
            // An empty editor asks for no question of its style.
            editor->SetLeaveRule(TSimulateExamSetup::IsOutOfRange, QString(), u"题量的范围为：0～100"_s);
            connect(editor, &TNumberEdit::hintRequested, this, &TfrmBaseModalForm::hintRequested);
            return editor;
        },
        right);
    return right;
}

bool TfrmSimulateExam::Ask(TSimulateExamRec &settings, QWidget *parent)
{
    TfrmSimulateExam dialog(parent);
    if (dialog.Run() != QDialog::Accepted)
        return false;
    settings = dialog.Settings();
    return true;
}

TfrmSimulateExam *TfrmSimulateExam::NewExamRoom(QWidget *parent)
{
    // The caller owns the heap dialog.
    auto *dialog = new TfrmSimulateExam(parent);
    dialog->m_startsExam = true;
    return dialog;
}

THistoryRec TfrmSimulateExam::ExamAttempt()
{
    return THistoryRec::NewPaper(u"模拟考试"_s, TestKindSimulatedExam);
}

void TfrmSimulateExam::Confirm()
{
    TSimulateExamSetup::TInput input;
    // Editor k was created for m_styles[k], so each text is paired with its style's id.
    for (int index = 0; index < m_countEditors.size(); ++index)
        input.Counts.append({m_styles.at(index).StyleID, m_countEditors.at(index)->text()});
    // checkedId() returns -1 when no button is checked; that becomes 0, which Confirm reports as
    // NoRange.
    input.TestRange = qMax(0, m_rangeGroup->checkedId());
    input.Subjects = m_subjects;
    input.TickedSubjects = lvSubjectRange->CheckedRows();
    input.Sources = m_sources;
    input.TickedSources = lvSourceRange->CheckedRows();

    const TSimulateExamSetup::TOutcome outcome = TSimulateExamSetup::Confirm(input);
    switch (outcome.Verdict) {
    case TSimulateExamSetup::InvalidCount: {
        QLineEdit *editor = m_countEditors.at(outcome.InvalidIndex);
        PageControl1->setCurrentIndex(TSimulateExamSetup::PageCounts);
        editor->setFocus(Qt::OtherFocusReason);
        MsgAbortFmt(u"请正确填写题量，%s不是有效的数字"_s, {editor->text()});
    }
    case TSimulateExamSetup::NoRange:
        MsgAbort(u"请选择试题范围！"_s);
    case TSimulateExamSetup::Incomplete:
        // An incomplete setup only shows the collected lines on the failing tab; the dialog stays
        // open.
        PageControl1->setCurrentIndex(outcome.Page);
        MsgInfo(outcome.Message);
        return;
    case TSimulateExamSetup::Confirmed:
        break;
    }

    m_settings = outcome.Settings;
    // A dialog used through Ask hands back the settings and builds nothing.
    if (!m_startsExam) {
        accept();
        return;
    }
    // Built before closing: when nothing can be drawn the user sets other conditions here.
    if (m_settings.TestRange != TestRangeWeakSpots) {
        const QString page = TCreateTest_RandTest::CreateTestPage(m_settings);
        accept();
        emit paperRequested(page, ExamAttempt());
        return;
    }
    const TWeakSpotPaper paper =
        TCreateTest_WeakSpots::CreateTestPage(m_settings, TClock::Today(), TReviewSettings::Load());
    MsgInfo(TCreateTest_WeakSpots::PredictionText(paper.PredictedScore, paper.FullScore));
    THistoryRec attempt = ExamAttempt();
    attempt.PredictedScore = paper.PredictedScore;
    // accept() hides the dialog before receivers of paperRequested show the paper.
    accept();
    emit paperRequested(paper.Page, attempt);
}
