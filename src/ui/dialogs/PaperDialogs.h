#pragma once

#include <QString>

#include "assembly/TPaperConditions.h"

class QWidget;

// The paper windows' dialogs, each created for one use and freed after it.

// rating in and out, 0..5; true when the user picked one.
bool ShowStarDialog(int &rating, QWidget *parent);
// filter is replaced when the user confirms; true then.
bool ShowFilterDialog(TTestFilter &filter, QWidget *parent);
void ShowResult(const QString &pageHtml, QWidget *parent);
// true when closed with "查看答题情况".
bool ShowResultWithReview(const QString &pageHtml, QWidget *parent);
// All three texts in and out; true when confirmed.
bool ShowErrorDialog(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent);
