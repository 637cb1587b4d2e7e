#pragma once

#include "ui/forms/TfrmBaseModalForm.h"
#include "ui/stats/TRightRateTable.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QTreeWidget;
class QValueAxis;
class TSubjectTabs;

// The correct rate per answer date, of all questions and of each subject
// that has replies: a list with the average row and a line chart of the
// same rates. Reads only.
class TfrmAnalyse : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Shows the figures of all questions.
    explicit TfrmAnalyse(QWidget *parent = nullptr);

    TSubjectTabs *Tabs() const { return tbcSubject; }
    QTreeWidget *List() const { return lvRightRate; }
    QLineSeries *Series() const { return Series1; }
    QDateTimeAxis *DateAxis() const { return m_dateAxis; }
    QString ChartTitle() const;

private:
    // The rows of the subject (-1: all) into the list, the chart and its title.
    void LoadSubject(int sbjID);
    void BuildChart();

    TSubjectTabs *tbcSubject = nullptr;
    QTreeWidget *lvRightRate = nullptr;
    QLabel *lblChartTitle = nullptr;
    QChartView *chtRightRate = nullptr;
    QChart *m_chart = nullptr;
    QLineSeries *Series1 = nullptr;
    QDateTimeAxis *m_dateAxis = nullptr;
    QValueAxis *m_rateAxis = nullptr;
    TRightRateTable m_rates;
};
