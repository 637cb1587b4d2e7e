#pragma once

#include <QList>

#include "core/assembly/TPaperConditions.h"
#include "core/records/THistoryRec.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TCheckList;

// "模拟考场": how many questions of each style, from which range, which
// subjects and which sources. It reads the catalogue only; hints go out
// through hintRequested. Run from the bar (NewExamRoom) it also builds the
// paper once the settings are confirmed and asks its host to show it.
class TfrmSimulateExam : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Reads the styles, subjects and sources, every row ticked, range "全部试题".
    // A bank without styles has nothing to set up: says so and raises EAbort.
    explicit TfrmSimulateExam(QWidget *parent = nullptr);

    // settings is replaced when the user confirms; true then.
    static bool Ask(TSimulateExamRec &settings, QWidget *parent);
    // The bar's dialog: on "开始考试" it builds the paper from the settings
    // and emits paperRequested with ExamAttempt(). When nothing can be drawn
    // the core says so and the dialog stays open for other settings. A
    // weak-spot paper first tells the score the memory model predicts and
    // carries it in the attempt for the result.
    static TfrmSimulateExam *NewExamRoom(QWidget *parent);
    // The attempt a simulated-exam paper is shown and stored with.
    static THistoryRec ExamAttempt();

    // Filled when the user confirmed.
    const TSimulateExamRec &Settings() const { return m_settings; }
    // The count editors in creation order (column by column, row by row).
    const QList<QLineEdit *> &CountEditors() const { return m_countEditors; }

private:
    // Both return the right edge of the last "题" label.
    int BuildCountPage(QWidget *page);
    int BuildCountEditors(QWidget *area);
    void Confirm();

    QTabWidget *PageControl1 = nullptr;
    QLabel *lblTemp = nullptr;  // hidden; measures the style names
    QGroupBox *rgTestRange = nullptr;
    QButtonGroup *m_rangeGroup = nullptr;  // button ids are the range codes
    TCheckList *lvSubjectRange = nullptr;
    TCheckList *lvSourceRange = nullptr;

    TTestStyleArr m_styles;  // in editor order
    QList<QLineEdit *> m_countEditors;
    TTestSubjectArr m_subjects;  // in the list's row order
    TTestSourceArr m_sources;    // in the list's row order
    bool m_startsExam = false;
    TSimulateExamRec m_settings;
};
