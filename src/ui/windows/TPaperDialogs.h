/*
 * Declares the IPaperDialogs implementation that shows the real dialogs, overriding all five of
 * its methods.
 */
#pragma once

#include "IPaperDialogs.h"

// The real dialogs.
class TPaperDialogs : public IPaperDialogs
{
public:
    bool ShowStar(int &rating, QWidget *parent) override;
    bool ShowFilter(TTestFilter &filter, QWidget *parent) override;
    void ShowResult(const QString &pageHtml, QWidget *parent) override;
    bool ShowErrorDialog(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent) override;
    bool ShowHTMLSetting(QWidget *parent) override;
};
