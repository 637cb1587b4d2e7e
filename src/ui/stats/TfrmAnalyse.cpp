/*
 * The statistics dialog: the subject tabs pick a subject and the bottom tabs pick one of four
 * figure pages, each filled only when shown. LoadCurrentPage compares m_loaded[page] with the
 * current subject and reloads only a page that shows another subject. The right-rate page is
 * filled by LoadSubject, which records itself in m_loaded. The mastery curve and the chapter grid
 * share one TMasteryReport, cached per subject by Report. Double-clicking a grid row builds a
 * paper of that chapter's weak questions, closes the dialog and hands the paper to the host
 * through paperRequested.
 */
#include "TfrmAnalyse.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/assembly/TCreateTest_FindTest.h"
#include "core/records/TTestReplyLog.h"
#include "core/review/TReviewPlan.h"
#include "core/review/TReviewSettings.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TSubjectTabs.h"

namespace {

constexpr int DateColumnWidth = 80;
constexpr int RateColumnWidth = 55;
constexpr int MaxDateTicks = 6;
// Up to about a quarter of a year the axis names days, beyond it months.
constexpr qint64 DayLabelSpan = 92;
constexpr int DueDays = 30;
constexpr int GridWeeks = TMasteryHistory::DefaultWeeks;
// The grid's vertical header items carry the chapter id under this role.
constexpr int CptIDRole = Qt::UserRole;

// A panel with a bold title over a chart, on white. (The chart's own title is
// always centred; this one stands left.)
QWidget *ChartPanel(QWidget *parent, const QString &name, QLabel *&title, QChartView *chart)
{
    // title is an out parameter: the caller gets the label to fill and name. The chart view is
    // moved under the panel. Without autofill the white palette would not be painted.
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 6, 0, 0);
    layout->setSpacing(0);
    title = new QLabel(panel);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(title);
    chart->setParent(panel);
    layout->addWidget(chart, 1);
    return panel;
}

QChart *PlainChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return chart;
}

// Red for a recall of one half or less, through yellow, to green at full recall.
QColor RecallColour(double recall)
{
    // Recall maps to hue linearly from 0.5 to 1: recall 0.75 gives share 0.5 and hue 1/6 (yellow).
    // Any recall of 0.5 or less gives hue 0 (red), and 1 gives hue 1/3 (green).
    const double share = std::clamp((recall - 0.5) / 0.5, 0.0, 1.0);
    return QColor::fromHsvF(float(share / 3), 0.45f, 0.97f);
}

QString PercentText(double share)
{
    // Takes a share, not a percent, and has no decimals: 0.834 gives "83%".
    // TRightRateTable::PercentText takes percent and keeps two decimals.
    return QString::number(100 * share, 'f', 0) + u'%';
}

// A line needs two points; a single day shows as a marker, centred on an
// axis from the day before to the day after.
void ShowPoints(QLineSeries &series, QDateTimeAxis &axis, const QList<QPointF> &points)
{
    series.replace(points);
    series.setPointsVisible(points.size() == 1);
    // With no points the axis still gets a valid range, from yesterday to today.
    QDateTime first = TClock::Today().addDays(-1).startOfDay();
    QDateTime last = TClock::Today().startOfDay();
    if (!points.isEmpty()) {
        first = QDateTime::fromMSecsSinceEpoch(qint64(points.first().x()));
        last = QDateTime::fromMSecsSinceEpoch(qint64(points.last().x()));
        if (first == last) {
            first = first.addDays(-1);
            last = last.addDays(1);
        }
    }
    axis.setRange(first, last);
    axis.setFormat(first.daysTo(last) <= DayLabelSpan ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    // One tick per point, between 2 and 6. A single point gives 2 ticks, and ten points give 6.
    axis.setTickCount(qBound(2, int(points.size()), MaxDateTicks));
}

// The window's title names the page shown.
QString WindowTitle(int page)
{
    // The order must match TFigurePage and the order the tabs are added. Any other index falls
    // back to the first name.
    static const QString pageNames[] = {QStringLiteral("正确率曲线"), QStringLiteral("掌握程度"),
                                        QStringLiteral("待复习"), QStringLiteral("章节掌握")};
    const QString name = page >= 0 && page < int(std::size(pageNames)) ? pageNames[page] : pageNames[0];
    return QStringLiteral("统计分析（%1）").arg(name);
}

}  // namespace

TfrmAnalyse::TfrmAnalyse(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(WindowTitle(RightRatePage));
    // The dialog only shows figures, so OK is hidden and the renamed Cancel closes it and takes
    // Enter.
    btnOK->hide();
    btnOK->setDefault(false);
    btnCancel->setText(QStringLiteral("关闭"));
    btnCancel->setDefault(true);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(0);
    tbcSubject = new TSubjectTabs(ClientArea());
    tbcSubject->setObjectName(QStringLiteral("tbcSubject"));
    layout->addWidget(tbcSubject);

    pgcFigure = new QTabWidget(ClientArea());
    pgcFigure->setObjectName(QStringLiteral("pgcFigure"));
    pgcFigure->setTabPosition(QTabWidget::South);
    pgcFigure->setDocumentMode(true);
    auto *rightRatePage = new QWidget(pgcFigure);
    rightRatePage->setObjectName(QStringLiteral("tsRightRate"));
    auto *body = new QHBoxLayout(rightRatePage);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    lvRightRate = new QTreeWidget(ClientArea());
    lvRightRate->setObjectName(QStringLiteral("lvRightRate"));
    lvRightRate->setRootIsDecorated(false);
    lvRightRate->setUniformRowHeights(true);
    lvRightRate->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRightRate->setHeaderLabels({QStringLiteral("答题日期"), QStringLiteral("正确率")});
    lvRightRate->header()->setStretchLastSection(false);
    lvRightRate->header()->resizeSection(0, DateColumnWidth);
    lvRightRate->header()->resizeSection(1, RateColumnWidth);
    // Fixed to the two columns plus 24 px of slack, so the chart panel gets all the remaining
    // width.
    lvRightRate->setFixedWidth(DateColumnWidth + RateColumnWidth + 24);
    body->addWidget(lvRightRate);

    // BuildChart creates chtRightRate, which ChartPanel then moves into the panel. ChartPanel
    // creates lblChartTitle, so the label is named only after that call.
    BuildChart();
    QWidget *chartPanel = ChartPanel(rightRatePage, QStringLiteral("pnlChart"), lblChartTitle, chtRightRate);
    lblChartTitle->setObjectName(QStringLiteral("lblChartTitle"));
    lblChartTitle->setText(QStringLiteral("正确率"));
    body->addWidget(chartPanel, 1);
    pgcFigure->addTab(rightRatePage, QStringLiteral("正确率"));
    // Tabs are added in TFigurePage order (right rate 0, mastery 1, due 2, grid 3). WindowTitle
    // and LoadCurrentPage index by it.
    BuildMasteryPage();
    BuildDuePage();
    BuildChapterGridPage();
    layout->addWidget(pgcFigure, 1);

    // Only subjects with replies get a tab.
    tbcSubject->SetSubjects(TTestReplyLog().SubjectsWithReplies());
    // On a subject change the right-rate page is always refreshed first. LoadCurrentPage then
    // fills the visible page; when that is the right-rate page, m_loaded already matches and
    // nothing loads twice.
    connect(tbcSubject, &TSubjectTabs::SubjectChanged, this, [this](int sbjID) {
        TErrorReport::Guard([this, sbjID] {
            LoadSubject(sbjID);
            LoadCurrentPage();
        });
    });
    // Switching pages loads only when that page shows another subject than the current one.
    connect(pgcFigure, &QTabWidget::currentChanged, this, [this](int page) {
        setWindowTitle(WindowTitle(page));
        TErrorReport::Guard([this] { LoadCurrentPage(); });
    });
    // Only the right-rate page is filled here. The other pages keep NotLoaded until first shown.
    LoadSubject(TSubjectTabs::AllSubjectsID);
}

void TfrmAnalyse::BuildMasteryPage()
{
    auto *chart = PlainChart();
    srsMastered = new QLineSeries(chart);
    chart->addSeries(srsMastered);
    // The x axis is set per load by ShowPoints. The y axis range follows the questions answered.
    m_masteryDateAxis = new QDateTimeAxis(chart);
    chart->addAxis(m_masteryDateAxis, Qt::AlignBottom);
    srsMastered->attachAxis(m_masteryDateAxis);
    m_masteryAxis = new QValueAxis(chart);
    m_masteryAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_masteryAxis, Qt::AlignLeft);
    srsMastered->attachAxis(m_masteryAxis);
    chtMastery = new QChartView(chart);
    chtMastery->setObjectName(QStringLiteral("chtMastery"));
    chtMastery->setRenderHint(QPainter::Antialiasing);
    QWidget *panel = ChartPanel(pgcFigure, QStringLiteral("tsMastery"), lblMasteryTitle, chtMastery);
    lblMasteryTitle->setObjectName(QStringLiteral("lblMasteryTitle"));
    pgcFigure->addTab(panel, QStringLiteral("掌握程度"));
}

void TfrmAnalyse::BuildDuePage()
{
    auto *chart = PlainChart();
    auto *series = new QBarSeries(chart);
    // Kept as a member so LoadDue can replace the values and the hover tooltip can read them back.
    m_dueSet = new QBarSet(QStringLiteral("待复习"), series);
    m_dueSet->setColor(QColor(0x4a, 0x86, 0xc8));
    series->append(m_dueSet);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    // Thirty dates do not fit under the bars: days from today, every fifth labelled.
    m_dueAxis = new QValueAxis(chart);
    // With the range from -0.5 to 29.5, bar i is centred on value i, so the bar index equals days
    // from today. Anchor 0 with interval 5 labels 0, 5, … 25.
    m_dueAxis->setRange(-0.5, DueDays - 0.5);
    m_dueAxis->setTickType(QValueAxis::TicksDynamic);
    m_dueAxis->setTickAnchor(0);
    m_dueAxis->setTickInterval(5);
    m_dueAxis->setLabelFormat(QStringLiteral("%.0f"));  // printf's: ASCII only
    m_dueAxis->setGridLineVisible(false);
    m_dueAxis->setTitleText(QStringLiteral("距今天的天数（0为今天，含已过期）"));
    chart->addAxis(m_dueAxis, Qt::AlignBottom);
    series->attachAxis(m_dueAxis);
    m_dueCountAxis = new QValueAxis(chart);
    m_dueCountAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_dueCountAxis, Qt::AlignLeft);
    series->attachAxis(m_dueCountAxis);
    chtDue = new QChartView(chart);
    chtDue->setObjectName(QStringLiteral("chtDue"));
    // day is the bar index, so the date is today plus day. Only bar 0 notes that overdue questions
    // count in it.
    connect(m_dueSet, &QBarSet::hovered, this, [this](bool on, int day) {
        if (!on) {
            QToolTip::hideText();
            return;
        }
        const QDate date = TClock::Today().addDays(day);
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("%1%2：%3题")
                               .arg(date.toString(QStringLiteral("yyyy-MM-dd")),
                                    day == 0 ? QStringLiteral("（今天，含已过期）") : QString())
                               .arg(int(m_dueSet->at(day))),
                           chtDue);
    });
    QWidget *panel = ChartPanel(pgcFigure, QStringLiteral("tsDue"), lblDueTitle, chtDue);
    lblDueTitle->setObjectName(QStringLiteral("lblDueTitle"));
    pgcFigure->addTab(panel, QStringLiteral("待复习"));
}

void TfrmAnalyse::BuildChapterGridPage()
{
    auto *page = new QWidget(pgcFigure);
    page->setObjectName(QStringLiteral("tsChapterGrid"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    auto *hint =
        new QLabel(QStringLiteral("每格是该章节已作答试题在那一周结束时的平均记忆保持率（红色薄弱，绿色牢固）。"
                                  "双击某一格，练习该章节的薄弱试题。"),
                   page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    grdChapterMastery = new QTableWidget(page);
    grdChapterMastery->setObjectName(QStringLiteral("grdChapterMastery"));
    grdChapterMastery->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdChapterMastery->setSelectionMode(QAbstractItemView::SingleSelection);
    grdChapterMastery->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdChapterMastery->horizontalHeader()->setMinimumSectionSize(44);
    layout->addWidget(grdChapterMastery, 1);
    connect(grdChapterMastery, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { TErrorReport::Guard([this, row] { OpenWeakPaper(row); }); });
    pgcFigure->addTab(page, QStringLiteral("章节掌握"));
}

QString TfrmAnalyse::MasteryTitle() const
{
    return lblMasteryTitle->text();
}

const TMasteryReport &TfrmAnalyse::Report(int sbjID)
{
    // Cached by subject, so the mastery and grid pages of one subject read the history once.
    // Asking for another subject replaces the cache.
    if (m_reportFor != sbjID) {
        m_report = TMasteryHistory().Read(sbjID, TClock::Today(), GridWeeks);
        m_reportFor = sbjID;
    }
    return m_report;
}

void TfrmAnalyse::LoadCurrentPage()
{
    const int page = pgcFigure->currentIndex();
    const int sbjID = tbcSubject->CurrentSubjectID();
    // page is -1 when pgcFigure has no current tab.
    if (page < 0 || m_loaded[page] == sbjID)
        return;
    switch (page) {
    case RightRatePage:
        LoadSubject(sbjID);
        // Returns instead of breaking: LoadSubject sets m_loaded itself.
        return;
    case MasteryPage:
        LoadMastery(sbjID);
        break;
    case DuePage:
        LoadDue(sbjID);
        break;
    case ChapterGridPage:
        LoadChapterGrid(sbjID);
        break;
    default:
        return;
    }
    m_loaded[page] = sbjID;
}

void TfrmAnalyse::LoadMastery(int sbjID)
{
    const TMasteryReport &report = Report(sbjID);
    QList<QPointF> points;
    points.reserve(report.Curve.size());
    // Starts at 1 so the axis keeps a nonzero range when nothing was answered.
    double highest = 1;
    for (const TMasteryPoint &point : report.Curve) {
        points.append({double(point.Day.startOfDay().toMSecsSinceEpoch()), point.Mastered});
        highest = std::max<double>(highest, point.Answered);
    }
    ShowPoints(*srsMastered, *m_masteryDateAxis, points);
    // Up to the questions answered: the most that could be mastered.
    m_masteryAxis->setRange(0, highest);
    m_masteryAxis->applyNiceNumbers();

    const QString subject = tbcSubject->SubjectCaption(sbjID);
    if (report.Curve.isEmpty()) {
        lblMasteryTitle->setText(subject + QStringLiteral("：还没有作答记录"));
    } else {
        // The last curve point gives the header's figures. Mastered is rounded: 12.6 shows as 13.
        const TMasteryPoint &today = report.Curve.last();
        lblMasteryTitle->setText(QStringLiteral("%1：已作答%2题，按记忆保持率合计约掌握%3题")
                                     .arg(subject)
                                     .arg(today.Answered)
                                     .arg(qRound(today.Mastered)));
    }
}

void TfrmAnalyse::LoadDue(int sbjID)
{
    const QDate today = TClock::Today();
    // Uses the retention from the saved review settings. Index 0 is today, overdue included, as
    // the axis title says.
    const QList<int> counts = TReviewPlan(TReviewSettings::Load().Retention).DueForecast(today, DueDays, sbjID);
    QList<qreal> values;
    int total = 0;
    for (const int count : counts) {
        values << count;
        total += count;
    }
    // The old bars are removed before the new ones are appended, so bars are replaced, not added.
    m_dueSet->remove(0, m_dueSet->count());
    m_dueSet->append(values);
    const int highest = counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
    // At least 4, so a subject with 0 or 1 due still gets a readable axis. applyNiceNumbers may
    // widen it further.
    m_dueCountAxis->setRange(0, std::max(highest, 4));
    m_dueCountAxis->applyNiceNumbers();
    lblDueTitle->setText(QStringLiteral("%1：今后30天待复习%2题，今天%3题（含已过期）")
                             .arg(tbcSubject->SubjectCaption(sbjID))
                             .arg(total)
                             .arg(counts.value(0)));
}

void TfrmAnalyse::LoadChapterGrid(int sbjID)
{
    const TMasteryReport &report = Report(sbjID);
    const QDate today = TClock::Today();
    // Drops every item, including header items, before the new size is set.
    grdChapterMastery->clear();
    grdChapterMastery->setColumnCount(int(report.WeekStarts.size()));
    grdChapterMastery->setRowCount(int(report.Chapters.size()));
    QStringList weeks;
    for (const QDate &start : report.WeekStarts)
        weeks << (start.addDays(6) >= today ? QStringLiteral("本周") : start.toString(QStringLiteral("MM-dd")));
    grdChapterMastery->setHorizontalHeaderLabels(weeks);
    for (int row = 0; row < report.Chapters.size(); ++row) {
        const TChapterMastery &chapter = report.Chapters[row];
        auto *name = new QTableWidgetItem(chapter.Chapter);
        name->setData(CptIDRole, chapter.CptID);
        grdChapterMastery->setVerticalHeaderItem(row, name);
        for (int week = 0; week < report.WeekStarts.size(); ++week) {
            auto *cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            const QDate start = report.WeekStarts[week];
            const QString span = start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ")
                                 + std::min(start.addDays(6), today).toString(QStringLiteral("yyyy-MM-dd"));
            // A week with no answers keeps an empty, uncoloured cell and only a tooltip.
            if (chapter.Answered[week] == 0) {
                cell->setToolTip(QStringLiteral("%1\n%2\n尚未作答").arg(chapter.Chapter, span));
            } else {
                const double recall = chapter.Recall[week];
                cell->setText(PercentText(recall));
                // The raw recall is kept next to the rounded text.
                cell->setData(Qt::UserRole, recall);
                cell->setBackground(RecallColour(recall));
                cell->setToolTip(QStringLiteral("%1\n%2\n平均记忆保持率%3（已作答%4题）\n双击练习本章节的薄弱试题")
                                     .arg(chapter.Chapter, span, QString::number(100 * recall, 'f', 1) + u'%')
                                     .arg(chapter.Answered[week]));
            }
            grdChapterMastery->setItem(row, week, cell);
        }
    }
}

void TfrmAnalyse::OpenWeakPaper(int row)
{
    // The grid shows the current subject's report, so row indexes match report.Chapters.
    const TMasteryReport &report = Report(tbcSubject->CurrentSubjectID());
    if (row < 0 || row >= report.Chapters.size())
        return;
    const TChapterMastery &chapter = report.Chapters[row];
    // Only the last week column's answer count is checked.
    if (chapter.Answered.isEmpty() || chapter.Answered.last() == 0) {
        MsgInfo(QStringLiteral("“%1”还没有作答过的试题，先做一些章节练习吧。").arg(chapter.Chapter));
        return;
    }
    const double retention = TReviewSettings::Load().Retention;
    // Weak is judged against the retention in the saved review settings.
    const QList<TWeakQuestion> weak = report.WeakQuestions(chapter.CptID, retention);
    if (weak.isEmpty()) {
        MsgInfo(QStringLiteral("“%1”没有薄弱试题：已作答的试题都还记得牢，继续保持。").arg(chapter.Chapter));
        return;
    }
    QList<int> ids;
    for (const TWeakQuestion &question : weak)
        ids.append(question.AllTestID);
    const THistoryRec attempt =
        THistoryRec::NewPaper(QStringLiteral("薄弱试题（%1）").arg(chapter.Chapter), TestKindSearch);
    const QString page = TCreateTest_FindTest::CreateTestPageOfIDs(ids, attempt.Caption);
    // accept() runs before the emit, so the dialog is closed when the host shows the paper.
    accept();
    emit paperRequested(page, attempt);
}

void TfrmAnalyse::BuildChart()
{
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundRoundness(0);
    Series1 = new QLineSeries(m_chart);
    Series1->setPointLabelsVisible(false);
    m_chart->addSeries(Series1);

    m_dateAxis = new QDateTimeAxis(m_chart);
    m_chart->addAxis(m_dateAxis, Qt::AlignBottom);
    Series1->attachAxis(m_dateAxis);
    m_rateAxis = new QValueAxis(m_chart);
    // Fixed from 0 to 100 with 6 ticks, one every 20. "%%" is printf's literal percent sign.
    m_rateAxis->setRange(0, 100);
    m_rateAxis->setTickCount(6);
    m_rateAxis->setLabelFormat(QStringLiteral("%.0f%%"));
    m_chart->addAxis(m_rateAxis, Qt::AlignLeft);
    Series1->attachAxis(m_rateAxis);

    chtRightRate = new QChartView(m_chart);
    chtRightRate->setObjectName(QStringLiteral("chtRightRate"));
    chtRightRate->setRenderHint(QPainter::Antialiasing);
    chtRightRate->setRubberBand(QChartView::NoRubberBand);
}

QString TfrmAnalyse::ChartTitle() const
{
    return lblChartTitle->text();
}

void TfrmAnalyse::LoadSubject(int sbjID)
{
    m_rates = TRightRateTable(TTestReplyLog().RightRateByDay(sbjID));
    // Set before the widgets are filled, so LoadCurrentPage on this page right after returns
    // without a second read.
    m_loaded[RightRatePage] = sbjID;

    lvRightRate->clear();
    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : m_rates.ListRows()) {
        auto *item = new QTreeWidgetItem(row);
        // The rate column is right-aligned, both for the days and for the average row.
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    lvRightRate->addTopLevelItems(items);
    // After a reload no row is selected.
    lvRightRate->setCurrentItem(nullptr);

    ShowPoints(*Series1, *m_dateAxis, m_rates.ChartPoints());

    lblChartTitle->setText(m_rates.ChartTitle(tbcSubject->SubjectCaption(sbjID)));
}
