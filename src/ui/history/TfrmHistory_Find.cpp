/*
 * Builds the query dialog: a title field and editable year, month and day lists, each starting
 * with "全部". Changing the year or month resets the lists below it or rebuilds the day list for
 * that month. OK runs the THistoryFindInput checks and, if any fail, shows their messages and
 * stays open; otherwise it stores the search and accepts. Ask creates, runs and reads the dialog
 * in one call.
 */
#include "TfrmHistory_Find.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/util/Messages.h"
#include "core/util/TClock.h"

namespace {

constexpr int FirstListedYear = 2007;

QComboBox *NewDateBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Typed values are taken as they are, never added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(70);
    return box;
}

void FillNumbers(QComboBox &box, int from, int to)
{
    // "全部" is always index 0, so item n holds the number from+n-1. For from = 1, as in
    // RebuildDays, the index equals the day.
    box.addItem(THistoryFindInput::AllText());
    for (int n = from; n <= to; ++n)
        box.addItem(QString::number(n));
}

// Shows "全部"; an edited text would survive setCurrentIndex(0) alone.
void ShowAll(QComboBox &box)
{
    box.setCurrentIndex(0);
    box.setEditText(THistoryFindInput::AllText());
}

}  // namespace

TfrmHistory_Find::TfrmHistory_Find(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("温故知新查询"));
    pgcFind = AddPageControl(QStringLiteral("pgcFind"), QMargins(8, 8, 8, 4));

    auto *page = new QWidget(pgcFind);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("标题"), page), 0, 0);
    edtCaption = new QLineEdit(page);
    edtCaption->setObjectName(QStringLiteral("edtCaption"));
    grid->addWidget(edtCaption, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("日期"), page), 1, 0);
    auto *date = new QHBoxLayout;
    cbbYear = NewDateBox(QStringLiteral("cbbYear"), page);
    cbbMonth = NewDateBox(QStringLiteral("cbbMonth"), page);
    cbbDay = NewDateBox(QStringLiteral("cbbDay"), page);
    const auto addBox = [&](QComboBox *box, const QString &unit) {
        date->addWidget(box);
        date->addWidget(new QLabel(unit, page));
    };
    addBox(cbbYear, QStringLiteral("年"));
    addBox(cbbMonth, QStringLiteral("月"));
    addBox(cbbDay, QStringLiteral("日"));
    date->addStretch(1);
    grid->addLayout(date, 1, 1);
    grid->setRowStretch(2, 1);
    pgcFind->addTab(page, QStringLiteral("查找"));

    // The years of the practice so far; a year outside the list may be typed.
    FillNumbers(*cbbYear, FirstListedYear, qMax(FirstListedYear, TClock::Today().year()));
    FillNumbers(*cbbMonth, 1, 12);
    // The day list starts with 31 days and shrinks to the month's length once a valid year and
    // month are chosen.
    FillNumbers(*cbbDay, 1, 31);

    // currentTextChanged fires for typed text as well as list picks, so each keystroke re-checks
    // the lists below.
    connect(cbbYear, &QComboBox::currentTextChanged, this, &TfrmHistory_Find::YearChanged);
    connect(cbbMonth, &QComboBox::currentTextChanged, this, &TfrmHistory_Find::MonthChanged);
    // Enter in the title reaches the dialog, which clicks its default button, OK.
    connect(btnOK, &QPushButton::clicked, this, &TfrmHistory_Find::OnOK);
    resize(420, 180);
}

bool TfrmHistory_Find::Ask(THistoryFindRec &find, QWidget *parent)
{
    TfrmHistory_Find dialog(parent);
    if (dialog.Run() != QDialog::Accepted)
        return false;
    // The dialog lives on this stack frame, so its search is read here before the dialog is
    // destroyed on return.
    find = dialog.Find();
    return true;
}

THistoryFindInput TfrmHistory_Find::Input() const
{
    return {edtCaption->text(), cbbYear->currentText(), cbbMonth->currentText(), cbbDay->currentText()};
}

void TfrmHistory_Find::showEvent(QShowEvent *event)
{
    TfrmBaseModalForm::showEvent(event);
    // Focus moves to the title after the base show, so typing starts there each time the dialog
    // opens.
    edtCaption->setFocus();
}

void TfrmHistory_Find::YearChanged()
{
    // A year of "全部" leaves the month and day without meaning, so both are reset to "全部" as well.
    if (cbbYear->currentText().trimmed() == THistoryFindInput::AllText()) {
        ShowAll(*cbbMonth);
        ShowAll(*cbbDay);
    } else {
        RebuildDays();
    }
}

void TfrmHistory_Find::MonthChanged()
{
    if (cbbMonth->currentText().trimmed() == THistoryFindInput::AllText())
        ShowAll(*cbbDay);
    else
        RebuildDays();
}

void TfrmHistory_Find::RebuildDays()
{
    const int days = THistoryFindInput::DaysInMonth(cbbYear->currentText(), cbbMonth->currentText());
    // Text that is not yet a valid year and month leaves the day list as it is.
    if (days == 0)
        return;
    // Read before the list is cleared and refilled, so the chosen day can be put back.
    const QString previous = cbbDay->currentText().trimmed();
    cbbDay->clear();
    FillNumbers(*cbbDay, 1, days);
    ShowAll(*cbbDay);
    bool isNumber = false;
    const int day = previous.toInt(&isNumber);
    // Example: day 31 with a switch to February 2023, which has 28 days, leaves "全部"; day 15 is
    // restored at index 15.
    if (isNumber && day >= 1 && day <= days)
        cbbDay->setCurrentIndex(day);
}

void TfrmHistory_Find::OnOK()
{
    const THistoryFindInput input = Input();
    const QString problems = input.Problems();
    if (!problems.isEmpty()) {
        // The dialog stays open on problems so the user can correct the fields.
        MsgInfo(problems);
        return;
    }
    m_find = input.FindRec();
    accept();
}
