#pragma once

#include "core/review/TMasteryHistory.h"
#include "ui/forms/TfrmBaseModalForm.h"
#include "ui/stats/TRightRateTable.h"

class QBarSet;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QValueAxis;
class TSubjectTabs;

// The figures of all questions and of each subject that has replies, one
// page each: the correct rate per answer date (a list with the average row
// and a line chart), the questions mastered over time, the questions due in
// the next 30 days and the chapter × week mastery grid, whose cells open a
// paper of the chapter's weak questions. Reads only.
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

    enum TFigurePage { RightRatePage, MasteryPage, DuePage, ChapterGridPage };
    QTabWidget *Figures() const { return pgcFigure; }
    QLineSeries *MasterySeries() const { return srsMastered; }
    QString MasteryTitle() const;
    QBarSet *DueSet() const { return m_dueSet; }
    QTableWidget *ChapterGrid() const { return grdChapterMastery; }

private:
    // The rows of the subject (-1: all) into the list, the chart and its title.
    void LoadSubject(int sbjID);
    void BuildChart();
    void BuildMasteryPage();
    void BuildDuePage();
    void BuildChapterGridPage();
    // The current figure page, unless it already shows the current subject.
    void LoadCurrentPage();
    void LoadMastery(int sbjID);
    void LoadDue(int sbjID);
    void LoadChapterGrid(int sbjID);
    // The paper of the chapter's weak questions, or a message that it has none.
    void OpenWeakPaper(int row);
    // The mastery history of the subject, read once for the curve and the grid.
    const TMasteryReport &Report(int sbjID);

    TSubjectTabs *tbcSubject = nullptr;
    QTreeWidget *lvRightRate = nullptr;
    QLabel *lblChartTitle = nullptr;
    QChartView *chtRightRate = nullptr;
    QChart *m_chart = nullptr;
    QLineSeries *Series1 = nullptr;
    QDateTimeAxis *m_dateAxis = nullptr;
    QValueAxis *m_rateAxis = nullptr;
    TRightRateTable m_rates;

    QTabWidget *pgcFigure = nullptr;
    QChartView *chtMastery = nullptr;
    QLineSeries *srsMastered = nullptr;
    QDateTimeAxis *m_masteryDateAxis = nullptr;
    QValueAxis *m_masteryAxis = nullptr;
    QLabel *lblMasteryTitle = nullptr;
    QChartView *chtDue = nullptr;
    QBarSet *m_dueSet = nullptr;
    QValueAxis *m_dueAxis = nullptr;
    QValueAxis *m_dueCountAxis = nullptr;
    QLabel *lblDueTitle = nullptr;
    QTableWidget *grdChapterMastery = nullptr;
    // The subject each page shows (none yet: NotLoaded); the reports are read
    // when a page is shown.
    static constexpr int NotLoaded = -2;
    int m_loaded[4] = {NotLoaded, NotLoaded, NotLoaded, NotLoaded};
    TMasteryReport m_report;
    int m_reportFor = NotLoaded;
};
