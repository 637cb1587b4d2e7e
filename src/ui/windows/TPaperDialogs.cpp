/*
 * Forwards each IPaperDialogs call to a free dialog function. The leading :: reaches the global
 * functions whose names match these methods.
 */
#include "TPaperDialogs.h"

#include "dialogs/PaperDialogs.h"
#include "TfrmMain.h"
#include "util/Messages.h"

bool TPaperDialogs::ShowStar(int &rating, QWidget *parent)
{
    return ShowStarDialog(rating, parent);
}

bool TPaperDialogs::ShowFilter(TTestFilter &filter, QWidget *parent)
{
    return ShowFilterDialog(filter, parent);
}

void TPaperDialogs::ShowResult(const QString &pageHtml, QWidget *parent)
{
    ::ShowResult(pageHtml, parent);
}

bool TPaperDialogs::ShowErrorDialog(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent)
{
    return ::ShowErrorDialog(answer, rightAnswer, otherError, parent);
}

// Opens no dialog here: it shows the not-open notice and returns false.
bool TPaperDialogs::ShowHTMLSetting(QWidget *)
{
    MsgInfo(TfrmMain::NotOpenMessage(QStringLiteral("界面设置")));
    return false;
}
