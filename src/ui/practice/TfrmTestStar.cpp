/*
 * A modal star-rating dialog. Five radio buttons share one button group, and each button's id (1
 * to 5) is its rating and its number of hollow stars. A click on any of them stores that id and
 * accepts the dialog. Ask reads the rating back only when the dialog was accepted.
 */
#include "TfrmTestStar.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmTestStar::TfrmTestStar(int rating, QWidget *parent) : TfrmBaseModalForm(parent), m_rating(rating)
{
    setWindowTitle(QStringLiteral("星级评定"));
    // A click is the choice, so the bar's buttons would only be in the way;
    // a hidden default button must not answer the Enter key either.
    btnOK->setDefault(false);
    Panel1->hide();

    PageControl1 = AddPageControl(QStringLiteral("PageControl1"), QMargins(6, 6, 6, 6));

    auto *sheet = new QWidget(PageControl1);
    auto *stars = new QVBoxLayout(sheet);
    stars->setContentsMargins(16, 8, 16, 8);
    PageControl1->addTab(sheet, QStringLiteral("星级评定"));

    m_group = new QButtonGroup(this);
    // The button is assigned to its member through the reference. Only the button whose value
    // equals the given rating is checked, so a rating of 0 or 6 leaves all five unchecked.
    const auto addStar = [&](QRadioButton *&button, const char *name, int value) {
        button = new QRadioButton(QString(value, QChar(u'☆')), sheet);
        button->setObjectName(QLatin1String(name));
        m_group->addButton(button, value);
        stars->addWidget(button);
        if (value == rating)
            button->setChecked(true);
    };
    addStar(rbOneStar, "rbOneStar", 1);
    addStar(rbTwoStar, "rbTwoStar", 2);
    addStar(rbThreeStar, "rbThreeStar", 3);
    addStar(rbFourStar, "rbFourStar", 4);
    addStar(rbFiveStar, "rbFiveStar", 5);
    stars->addStretch(1);
    // idClicked fires even for the button that is already checked, so clicking the preselected
    // rating still confirms it.
    connect(m_group, &QButtonGroup::idClicked, this, &TfrmTestStar::OnStarClicked);

    resize(220, 200);
}

bool TfrmTestStar::Ask(int &rating, QWidget *parent)
{
    TfrmTestStar dialog(rating, parent);
    // On a cancel the caller's rating is left unchanged.
    if (dialog.Run() != QDialog::Accepted)
        return false;
    rating = dialog.Rating();
    return true;
}

void TfrmTestStar::OnStarClicked(int value)
{
    m_rating = value;
    accept();
}
