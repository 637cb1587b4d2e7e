#pragma once

#include <QList>
#include <chrono>
#include <functional>

#include "core/feedback/TReportErrorRec.h"
#include "core/feedback/TWebFormPoster.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QPushButton;
class QTreeWidget;

// The stored error reports: sends one or all of them to the publisher,
// edits, deletes and exports them. A deleted record stays in the list,
// marked "已删除", until the window is opened again; it is no longer sent,
// edited or exported.
class TfrmReportTestError : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfrmReportTestError(QWidget *parent = nullptr,
                                 std::chrono::milliseconds postStepTimeout = TWebFormPoster::DefaultStepTimeout);

    enum TColumn { ColID, ColAllTestID, ColAnswer, ColRightAnswer, ColOtherError, ColReported, ColumnCount };

    QTreeWidget *List() const { return lvReportTestError; }
    const TReportErrorArr &Errors() const { return m_errors; }
    bool Sending() const { return m_sending; }

    void ReportOneData();
    void ReportAllData();
    void Export();
    void EditSelected();
    void DeleteSelected();

    void reject() override;

private:
    void LoadErrors();
    void ShowRow(int row);
    // The selected record's row; raises the message when there is none.
    int SelectedRow(const QString &noSelection) const;
    // Runs a sending action with the buttons off; they come back also when
    // it raises.
    void WhileSending(const std::function<void()> &action);
    TReportErrorArr LiveErrors() const;

    std::chrono::milliseconds m_postStepTimeout;
    TReportErrorArr m_errors;  // one per row, in list order
    QList<bool> m_deleted;
    bool m_sending = false;

    QTreeWidget *lvReportTestError = nullptr;
    QPushButton *btnReportOneData = nullptr;
    QPushButton *btnReportAllData = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn4 = nullptr;
};
