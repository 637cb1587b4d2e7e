#pragma once

#include "core/records/THistoryRec.h"
#include "ui/forms/TfrmBaseModalForm.h"
#include "ui/history/THistoryFindInput.h"

class QComboBox;
class QLineEdit;
class QTabWidget;

// The query of the history browser: a title and a year, month and day that
// may each be "全部". OK checks them and closes only with a usable search.
class TfrmHistory_Find : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfrmHistory_Find(QWidget *parent = nullptr);

    // find is replaced when the user confirms; true then.
    static bool Ask(THistoryFindRec &find, QWidget *parent);

    const THistoryFindRec &Find() const { return m_find; }
    THistoryFindInput Input() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnOK();
    void YearChanged();
    void MonthChanged();
    void RebuildDays();

    QTabWidget *pgcFind = nullptr;
    QLineEdit *edtCaption = nullptr;
    QComboBox *cbbYear = nullptr;
    QComboBox *cbbMonth = nullptr;
    QComboBox *cbbDay = nullptr;
    THistoryFindRec m_find;
};
