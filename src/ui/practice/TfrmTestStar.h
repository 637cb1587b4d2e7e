#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QButtonGroup;
class QRadioButton;
class QTabWidget;

// Picks a star rating of 1 to 5: a click on a rating closes the dialog as
// accepted, closing the window is a cancel. It has no OK/Cancel bar.
class TfrmTestStar : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    // rating 1..5 preselects that button; anything else selects none.
    explicit TfrmTestStar(int rating, QWidget *parent = nullptr);

    // rating in and out, 0..5; true when the user picked one.
    static bool Ask(int &rating, QWidget *parent);

    int Rating() const { return m_rating; }

private:
    void OnStarClicked(int value);

    QTabWidget *PageControl1 = nullptr;
    QButtonGroup *m_group = nullptr;
    QRadioButton *rbOneStar = nullptr;
    QRadioButton *rbTwoStar = nullptr;
    QRadioButton *rbThreeStar = nullptr;
    QRadioButton *rbFourStar = nullptr;
    QRadioButton *rbFiveStar = nullptr;
    int m_rating = 0;
};
