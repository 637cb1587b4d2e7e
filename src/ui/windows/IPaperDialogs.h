#pragma once

#include <QString>

#include "assembly/TPaperConditions.h"

class QWidget;

// The dialogs the test window opens. The program shows the real dialogs;
// tests answer them without showing anything.
class IPaperDialogs
{
public:
    virtual ~IPaperDialogs() = default;
    virtual bool ShowStar(int &rating, QWidget *parent) = 0;
    virtual bool ShowFilter(TTestFilter &filter, QWidget *parent) = 0;
    virtual void ShowResult(const QString &pageHtml, QWidget *parent) = 0;
    virtual bool ShowErrorDialog(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent) = 0;
    virtual bool ShowHTMLSetting(QWidget *parent) = 0;
};
