#include "TfrmAnalyse.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "core/records/TTestReplyLog.h"
#include "core/util/TClock.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/widgets/TSubjectTabs.h"

namespace {

constexpr int DateColumnWidth = 80;
constexpr int RateColumnWidth = 55;
constexpr int MaxDateTicks = 6;
// Up to about a quarter of a year the axis names days, beyond it months.
constexpr qint64 DayLabelSpan = 92;

}  // namespace

TfrmAnalyse::TfrmAnalyse(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("统计分析（正确率曲线）"));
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

    auto *body = new QHBoxLayout;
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
    lvRightRate->setFixedWidth(DateColumnWidth + RateColumnWidth + 24);
    body->addWidget(lvRightRate);

    BuildChart();
    auto *chartPanel = new QWidget(ClientArea());
    chartPanel->setObjectName(QStringLiteral("pnlChart"));
    chartPanel->setAutoFillBackground(true);
    QPalette white = chartPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    chartPanel->setPalette(white);
    auto *chartLayout = new QVBoxLayout(chartPanel);
    chartLayout->setContentsMargins(8, 6, 0, 0);
    chartLayout->setSpacing(0);
    // The chart's own title is always centred; this one stands left.
    lblChartTitle = new QLabel(QStringLiteral("正确率"), chartPanel);
    lblChartTitle->setObjectName(QStringLiteral("lblChartTitle"));
    QFont titleFont = lblChartTitle->font();
    titleFont.setBold(true);
    lblChartTitle->setFont(titleFont);
    lblChartTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    chartLayout->addWidget(lblChartTitle);
    chtRightRate->setParent(chartPanel);
    chartLayout->addWidget(chtRightRate, 1);
    body->addWidget(chartPanel, 1);
    layout->addLayout(body, 1);

    tbcSubject->SetSubjects(TTestReplyLog().SubjectsWithReplies());
    connect(tbcSubject, &TSubjectTabs::SubjectChanged, this,
            [this](int sbjID) { TQuizoraApplication::Guard([this, sbjID] { LoadSubject(sbjID); }); });
    LoadSubject(TSubjectTabs::AllSubjectsID);
}

void TfrmAnalyse::BuildChart()
{
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setBackgroundRoundness(0);
    Series1 = new QLineSeries(m_chart);
    Series1->setPointsVisible(false);
    Series1->setPointLabelsVisible(false);
    m_chart->addSeries(Series1);

    m_dateAxis = new QDateTimeAxis(m_chart);
    m_chart->addAxis(m_dateAxis, Qt::AlignBottom);
    Series1->attachAxis(m_dateAxis);
    m_rateAxis = new QValueAxis(m_chart);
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

    lvRightRate->clear();
    QList<QTreeWidgetItem *> items;
    for (const QStringList &row : m_rates.ListRows()) {
        auto *item = new QTreeWidgetItem(row);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    lvRightRate->addTopLevelItems(items);
    lvRightRate->setCurrentItem(nullptr);

    const QList<QPointF> points = m_rates.ChartPoints();
    Series1->replace(points);
    QDateTime first = TClock::Today().addDays(-1).startOfDay();
    QDateTime last = TClock::Today().startOfDay();
    if (!points.isEmpty()) {
        first = QDateTime::fromMSecsSinceEpoch(qint64(points.first().x()));
        last = QDateTime::fromMSecsSinceEpoch(qint64(points.last().x()));
        // One day alone still gets an axis around it.
        if (first == last) {
            first = first.addDays(-1);
            last = last.addDays(1);
        }
    }
    m_dateAxis->setRange(first, last);
    m_dateAxis->setFormat(first.daysTo(last) <= DayLabelSpan ? QStringLiteral("yyyy-MM-dd")
                                                             : QStringLiteral("yyyy-MM"));
    m_dateAxis->setTickCount(qBound(2, int(points.size()), MaxDateTicks));

    const int tab = tbcSubject->IndexOfSubject(sbjID);
    lblChartTitle->setText(m_rates.ChartTitle(tab >= 0 ? tbcSubject->tabText(tab) : QString()));
}
