#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <functional>

#include "core/grading/IReplyMarker.h"

class QMenu;
class QPrintPreviewDialog;
class QPrinter;
class THtmlBridge;
struct THTMLSettingRec;

// The HTML view of every window. Pages are the program's own: a script
// injected into each page hands link clicks and the submission of its forms
// to the before-navigate handler (Chromium does not route addresses such as
// "http://Test.html[FavTest]AllTestID=5" as navigations). DOM work runs as
// scripts in the page, asynchronously and in call order; a callback, where
// given, runs when its script has finished.
class THtmlView : public QWebEngineView, public IReplyMarker
{
    Q_OBJECT
public:
    // Views draw through their window's composited surface. A window that
    // gets that surface only when its first page appears, after it was shown,
    // is created anew and forgets being maximised or full screen and its
    // normal size: call this for a window that will hold views before it is
    // shown.
    static void PrepareWindow(QWidget &window);

    explicit THtmlView(QWidget *parent = nullptr);
    ~THtmlView() override;

    // Host settings. Text selection is on by default; without a menu a right
    // click shows nothing (the view's own menu is never shown).
    void SetTextSelection(bool enabled);
    void SetContextMenu(QMenu *menu);

    // Called with the raw address of a clicked link (posted data empty) or the
    // action and url-encoded bytes of a submitted form; true cancels. A link
    // that is not cancelled is followed when it is local; a form is never
    // posted anywhere by the view itself.
    using TBeforeNavigate = std::function<bool(const QString &address, const QByteArray &postedData)>;
    void SetBeforeNavigate(TBeforeNavigate handler);

    // "about:blank", a file path or a local address.
    void Navigate(const QString &address);
    // Writes the page to PagePath + "Test.html", loads that file and deletes
    // it once no view is still loading it. The page opens at its top.
    void ShowHTMLPage(const QString &html);

    using TScriptDone = std::function<void(const QVariant &result)>;
    // Runs a script in the program's own script world, where the helper
    // object "quizora" of the injected script is available.
    void RunScript(const QString &script, TScriptDone done = {});

    // Every element of the tag whose id contains idPart (case-sensitive):
    // display style shown ("") or hidden ("none"); inner text; text colour.
    void SetDisplay(const QString &tag, const QString &idPart, bool visible);
    void SetText(const QString &tag, const QString &idPart, const QString &text);
    void SetColor(const QString &tag, const QString &idPart, const QString &color);
    // The first element whose id matches, letter case ignored.
    void SetDisplayById(const QString &id, bool visible);
    // Shows the answer element when it is hidden, else hides it, and gives
    // the button element the matching text. Ids are matched ignoring case.
    void ToggleAnswer(const QString &buttonId, const QString &answerId, const QString &showText,
                      const QString &hideText);
    // Spans of a graded page back to unanswered: "_Color" markers get the
    // text colour, else "Answer" spans are hidden, else "ShowButton" spans
    // get showText.
    void ResetAnswerSpans(const QString &textColor, const QString &showText);
    // Clears ticks, text fields and text areas; drop-down lists get "?".
    void ClearReplies();
    // done gets whether any reply input is filled in (a tick, a text, a list
    // away from its empty entry); with ungradedOnly, only when the replies
    // changed since MarkRepliesGraded. A page without the helper has none.
    void HasReplies(bool ungradedOnly, std::function<void(bool answered)> done);
    // The replies as they are now count as graded, until they change.
    void MarkRepliesGraded();
    // Puts replies back into the inputs named by the keys: text fields, text
    // areas and drop-down lists get the reply; of ticked inputs those whose
    // values, in page order, make up the reply are ticked.
    void FillReplies(const QVariantMap &replies);
    // Multiplies the font size of every style rule of the page by the factor,
    // rounding halves to even. done gets an empty text, or the error text of
    // the first size that is not an integer with a two-letter unit (the rules
    // before it stay changed).
    void ScaleFontSizes(double factor, std::function<void(const QString &error)> done = {});
    // The body's font family, size, line height, background and text colour.
    void SetBodyStyle(const THTMLSettingRec &settings);
    // Every open view whose page the display settings style (a body of class
    // "TestBody") shows these at once; pages loaded later read them from the
    // style sheet.
    static void ShowDisplaySettings(const THTMLSettingRec &settings);
    // Submits the form with that name as the user would (through the handler).
    void SubmitForm(const QString &name);

    // Choice options (radio buttons and check boxes). done gets the values of
    // the ticked ones in page order, concatenated.
    using TReplyDone = std::function<void(const QString &selectedValues)>;
    void SelectedValues(TReplyDone done);
    // Ticks the first option whose value is value, or toggles its tick.
    void SelectByValue(const QString &value, bool toggle, TReplyDone done = {});
    // For each character of reply, ticks the first option of that value.
    void SelectValues(const QString &reply, TReplyDone done = {});

    void ColorMarkers(const QStringList &rightIDs, const QString &rightColor, const QStringList &wrongIDs,
                      const QString &wrongColor) override;

    // Printing is available when the system has a printer.
    static bool IsPrintAvailable();
    // With a printer: prepare readies the page for paper, a print preview
    // shows it and prints from there, restore undoes prepare once the
    // preview is closed. Without one: asks whether to save the page as a PDF
    // file instead, asks for its name, and restore runs once it is written.
    // Failures are told to the user.
    void PrintPage(const std::function<void()> &prepare, std::function<void()> restore);
    // Tests: PrintPage takes the preview path even without a printer and
    // hands the preview to the hook instead of running it.
    static void SetPrintPreviewHook(std::function<void(QPrintPreviewDialog &preview)> hook);
    void CopySelection();
    void SelectAllText();

signals:
    // A page finished loading (ok or not); url is its address.
    void DocumentComplete(const QUrl &url);
    // An INPUT element of the page was clicked; the ticked options' values after the click.
    void InputClicked(const QString &selectedValues);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class THtmlBridge;
    bool AskBeforeNavigate(const QString &address, const QByteArray &postedData);
    void HandleLink(const QString &href);
    void HandleForm(const QString &action, const QString &encoded);
    void OnLoadFinished(bool ok);
    void ApplySelectionSetting();
    void CallHelper(const QString &function, const QVariantList &args, TScriptDone done = {});
    void PrintWithPreview(const std::function<void()> &prepare, const std::function<void()> &restore);
    bool RenderForPrint(QPrinter *printer);
    void WaitForScripts();
    void SaveAsPdf(const std::function<void()> &prepare, std::function<void()> restore);
    QString DefaultPdfPath() const;
    // Gives up the page file this view is loading (see ShowHTMLPage).
    void ReleasePageFile();

    THtmlBridge *m_bridge = nullptr;
    TBeforeNavigate m_beforeNavigate;
    QPointer<QMenu> m_menu;
    QString m_pageFile;  // the page file while this view loads it
    int m_pageSerial = 0;
    bool m_textSelection = true;
};
