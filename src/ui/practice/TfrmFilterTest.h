#pragma once

#include "core/assembly/TPaperConditions.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QButtonGroup;
class QGroupBox;
class QTreeWidget;

// Restricts a chapter paper to some styles and a question range. The filter
// is filled only when "确定" succeeds.
class TfrmFilterTest : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // Reads every style of the bank, all of them ticked.
    explicit TfrmFilterTest(QWidget *parent = nullptr);

    // filter is replaced when the user confirms; true then.
    static bool Ask(TTestFilter &filter, QWidget *parent);

    const TTestFilter &Filter() const { return m_filter; }

private:
    void OnOK();

    QTreeWidget *lvStyleRange = nullptr;
    QGroupBox *rgTestRange = nullptr;
    QButtonGroup *m_rangeGroup = nullptr;  // button ids are the range codes
    TTestStyleArr m_styles;                // in the list's row order
    TTestFilter m_filter;
};
