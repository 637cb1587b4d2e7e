#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QFrame;
class THtmlView;

// Shows a paper's result page. With review enabled, "查看答题情况" closes the
// dialog as accepted; "关闭" always rejects.
class TfrmTest_Result : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfrmTest_Result(QWidget *parent = nullptr);

    // Shows the result page until the user closes it.
    static void Show(const QString &pageHtml, QWidget *parent);
    // With the review button; true when closed with "查看答题情况".
    static bool ShowWithReview(const QString &pageHtml, QWidget *parent);

    void ShowPage(const QString &html);
    // Shows the review button and makes it the default one.
    void EnableReview();

    THtmlView *View() const { return WebBrowser1; }

private:
    // Sizes the dialog to the page loaded, within the screen's free area.
    void FitToPage();

    QWidget *Panel3 = nullptr;
    QFrame *shpLine = nullptr;
    THtmlView *WebBrowser1 = nullptr;
};
