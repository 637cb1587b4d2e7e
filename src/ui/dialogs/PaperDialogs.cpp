/*
 * Each function builds its dialog on the stack over parent and runs it modally with exec(). The
 * caller's references are written back only when the dialog was accepted, so a cancelled dialog
 * leaves them exactly as they were passed in.
 */
#include "PaperDialogs.h"

#include "TfrmFilterTest.h"
#include "TfrmGetTestError.h"
#include "TfrmTestStar.h"
#include "TfrmTest_Result.h"

bool ShowStarDialog(int &rating, QWidget *parent)
{
    // The current rating goes in first, so the dialog opens at the caller's value.
    TfrmTestStar dialog(rating, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rating = dialog.Rating();
    return true;
}

bool ShowFilterDialog(TTestFilter &filter, QWidget *parent)
{
    TfrmFilterTest dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    filter = dialog.Filter();
    return true;
}

void ShowResult(const QString &pageHtml, QWidget *parent)
{
    TfrmTest_Result dialog(parent);
    // The page is loaded before exec(), because exec() blocks until the dialog closes.
    dialog.ShowPage(pageHtml);
    dialog.exec();
}

bool ShowResultWithReview(const QString &pageHtml, QWidget *parent)
{
    TfrmTest_Result dialog(parent);
    dialog.EnableReview();
    dialog.ShowPage(pageHtml);
    return dialog.exec() == QDialog::Accepted;
}

bool ShowErrorDialog(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent)
{
    TfrmGetTestError dialog(parent);
    // The three texts are put in before exec(), so the dialog opens with the caller's current
    // values.
    dialog.SetTexts(answer, rightAnswer, otherError);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    answer = dialog.Answer();
    rightAnswer = dialog.RightAnswer();
    otherError = dialog.OtherError();
    return true;
}
