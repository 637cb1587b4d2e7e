#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QPushButton;
class QTreeView;
class THistoryListModel;

// The stored attempts: all of them, today's, or those a query finds. The
// chosen attempt is shown again as a paper (paperRequested) with the replies
// given then, and the browser closes.
class TfrmHistory : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Lists every attempt.
    explicit TfrmHistory(QWidget *parent = nullptr);

    QTreeView *List() const { return lvHistory; }
    THistoryListModel *Rows() const { return m_rows; }

    void ShowAll();
    void ShowToday();
    // Asks for a query; Cancel leaves the list as it is.
    void Find();
    // Re-opens the selected attempt; nothing without a selection.
    void ShowSelectedTest();

private:
    QTreeView *lvHistory = nullptr;
    THistoryListModel *m_rows = nullptr;
    QPushButton *btnShowAll = nullptr;
    QPushButton *btnShowToday = nullptr;
    QPushButton *btnFind = nullptr;
};
