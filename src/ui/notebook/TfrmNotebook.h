#pragma once

#include <QDate>

#include "core/review/TNotebookRows.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QLabel;
class QPushButton;
class QTreeView;
class TNotebookModel;
class TSubjectTabs;

// "错题本": the questions once answered wrongly that are not yet learnt, one
// tab per subject, by chapter. "做选中的题" makes a paper of the ticked (or
// else the selected) questions, "全部重做" of every question of the tab; the
// window then closes and asks for the paper (paperRequested).
class TfrmNotebook : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // More than this many questions make a paper too long for one sitting.
    static constexpr int MaxPaperQuestions = 200;

    explicit TfrmNotebook(QWidget *parent = nullptr);
    ~TfrmNotebook() override;

    TNotebookModel *Model() const { return m_model; }
    QTreeView *Tree() const { return tvNotebook; }
    int CurSubject() const;

private:
    void ShowSubject(int sbjID);
    void DoSelected();
    void RedoAll();
    void OpenPaper(QList<TReviewItem> items);

    TSubjectTabs *tbcSubject = nullptr;
    QTreeView *tvNotebook = nullptr;
    QLabel *lblEmpty = nullptr;
    QLabel *lblSummary = nullptr;
    QPushButton *btnDoSelected = nullptr;
    QPushButton *btnRedoAll = nullptr;
    TNotebookModel *m_model = nullptr;
    TNotebookRows m_rows;
    QDate m_today;
};
