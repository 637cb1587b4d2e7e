/*
 * Shows one test paper in an HTML view and drives practice on it. The view reports every
 * navigation to BeforeNavigate, which runs bracketed page commands (toggle an answer, favourite,
 * star, report an error) and, while grading, takes the posted form and grades it. The tool bar's
 * picture buttons are shown, shrunk to icons or moved into an overflow menu by FitToolBar, and
 * m_toolsOff decides which ones are offered. A one-second timer writes the elapsed time into the
 * window title, and a label on the bar mirrors that title. Replies fetched asynchronously are
 * checked against m_alive, m_paperSerial and m_replaceRequest, so answers that arrive late for a
 * closed window or a replaced paper are dropped.
 */
#include "TfrmTest.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <utility>

#include "core/assembly/TCreateTest_FilterTest.h"
#include "core/catalog/TTestAllTest.h"
#include "core/context/TGlobe.h"
#include "core/feedback/TReportError.h"
#include "core/feedback/TReportTestError.h"
#include "core/grading/TDealTest.h"
#include "core/records/TAttemptReplies.h"
#include "core/util/DateUtils.h"
#include "core/util/Errors.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "core/util/TextUtils.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"
#include "ui/html/TfrmSetHTMLSetting.h"
#include "ui/practice/TfrmFilterTest.h"
#include "ui/practice/TfrmGetTestError.h"
#include "ui/practice/TfrmTestStar.h"
#include "ui/practice/TfrmTest_Result.h"
#include "ui/widgets/Shortcuts.h"
#include "ui/widgets/TBarFit.h"
#include "ui/widgets/TPictureButton.h"

namespace {

const QString ShowAnswerText = QStringLiteral("显示答案");
const QString HideAnswerText = QStringLiteral("隐藏答案");
const QString WrongColor = QStringLiteral("#FF0000");
const QString ElapsedLabel = QStringLiteral("答题耗时：");

// The widest text the time label shows: any time, written with the font's
// widest digit.
int ElapsedLabelWidth(const QFontMetrics &metrics)
{
    // Picks the digit with the largest advance; with ties the lower digit stays, because the
    // comparison is strict.
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    }
    // The text for a null interval serves only as a template: each digit in it is replaced by the
    // widest digit, so the measured width covers any real time of the same shape.
    QString text = ElapsedLabel + ElapsedTimeText(QDateTime(), QDateTime());
    for (QChar &c : text) {
        if (c.isDigit())
            c = widest;
    }
    return metrics.horizontalAdvance(text);
}

// One value for every test window: the size the user chose carries over.
TFontStepper &SharedFontStepper()
{
    // A function-local static is created on first use and then shared by every TfrmTest.
    static TFontStepper stepper;
    return stepper;
}

// The number after the first "=" of a command address.
int NumberAfterEquals(const QString &address)
{
    // section(..., 1) keeps everything after the first '='. For example, "[favtest]=42" gives
    // "42", and non-numeric text throws, which aborts the page command.
    const QString text = address.section(QLatin1Char('='), 1).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return number;
}

}  // namespace

TfrmTest::TfrmTest(QWidget *parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("试题测试"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar();
    layout->addWidget(m_toolBar);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shpLine"));
    frame->setStyleSheet(QStringLiteral("#shpLine { border: 1px solid rgb(143,171,182); }"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    // The view sits inside a frame with a one-pixel margin so that the frame's border shows around
    // it.
    WebBrowser1 = new THtmlView(frame);
    frameLayout->addWidget(WebBrowser1);
    auto *viewArea = new QWidget(this);
    auto *viewLayout = new QVBoxLayout(viewArea);
    viewLayout->setContentsMargins(5, 0, 5, 5);
    viewLayout->addWidget(frame);
    layout->addWidget(viewArea, 1);

    // The menu is only attached to the view when ShowPaper is asked for a context menu.
    PopupMenu1 = new QMenu(this);
    QAction *mniCopy = PopupMenu1->addAction(QStringLiteral("复制"), WebBrowser1, &THtmlView::CopySelection);
    mniCopy->setShortcut(QKeySequence::Copy);
    QAction *mniSelectAll = PopupMenu1->addAction(QStringLiteral("全选"), WebBrowser1, &THtmlView::SelectAllText);
    mniSelectAll->setShortcut(QKeySequence::SelectAll);

    // Whatever BeforeNavigate returns is handed back to the view; true means that navigation is
    // cancelled.
    WebBrowser1->SetBeforeNavigate(
        [this](const QString &address, const QByteArray &postedData) { return BeforeNavigate(address, postedData); });
    connect(WebBrowser1, &THtmlView::DocumentComplete, this, [this] {
        if (!m_earlierReplies.isEmpty()) {
            // std::exchange empties m_earlierReplies, so they fill only the first page loaded
            // after ShowPaper and never a later reload or filtered page.
            WebBrowser1->FillReplies(std::exchange(m_earlierReplies, {}));
            // Stored with their attempt: leaving them loses nothing.
            WebBrowser1->MarkRepliesGraded();
        }
    });

    // One tick per second, each of which rewrites the title, and through it the time label.
    tmrTestTime.setInterval(1000);
    connect(&tmrTestTime, &QTimer::timeout, this, &TfrmTest::UpdateElapsedCaption);
}

TfrmTest::~TfrmTest() = default;

void TfrmTest::BuildToolBar()
{
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(QStringLiteral("Image2"));
    m_toolBar->setFixedHeight(34);
    // A narrow host never widens the bar: FitToolBar makes its commands fit.
    m_toolBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_toolBar->setAttribute(Qt::WA_StyledBackground);
    // The bar image is stretched to whatever size the bar has.
    m_toolBar->setStyleSheet(QStringLiteral("#Image2 { border-image: url(%1) 0 0 0 0 stretch stretch; }")
                                 .arg(TPictureButton::PicturePath(QStringLiteral("testbar.jpg"))));
    auto *bar = new QHBoxLayout(m_toolBar);
    bar->setContentsMargins(8, 4, 8, 4);
    bar->setSpacing(4);

    auto *Label2 = new QLabel(QStringLiteral("字体"), m_toolBar);
    Label2->setObjectName(QStringLiteral("Label2"));
    bar->addWidget(Label2);

    struct TToolRec
    {
        const char16_t *name;
        const char16_t *hint;
        std::function<void()> action;
    };
    // The first string is the button's lookup name, used by ToolButton, IsToolOffered and
    // m_toolsOff; the second is its caption, shown as a tooltip or as a menu entry.
    const TToolRec tools[] = {
        {u"da", u"字体放大", [this] { SharedFontStepper().Enlarge(*WebBrowser1); }},
        {u"xiao", u"字体缩小", [this] { SharedFontStepper().Reduce(*WebBrowser1); }},
        {u"jmsz", u"界面设置", [this] { ShowHTMLSetting(); }},
        {u"dyst", u"打印", [this] { Print(); }},
        {u"stgl", u"试题过滤", [this] { FilterPaper(); }},
        {u"xsqbda", u"显示全部答案", [this] { ShowAllAnswers(true); }},
        {u"ycqbda", u"隐藏全部答案", [this] { ShowAllAnswers(false); }},
        {u"cxdt", u"重新答题", [this] { Redo(); }},
        {u"pyst", u"评分", [this] { Grade(); }},
        {u"qpxs", u"全屏显示", [this] { SetFullScreen(true); }},
        {u"tcqp", u"退出全屏", [this] { SetFullScreen(false); }},
    };
    for (const TToolRec &tool : tools) {
        // Commands, not states: after a click the button looks as before. The
        // two switches (answers, full screen) show their state by which of
        // their two buttons is offered.
        auto *button = new TPictureButton(QString::fromUtf16(tool.name), QString::fromUtf16(tool.hint), m_toolBar);
        bar->addWidget(button);
        connect(button, &TPictureButton::clicked, this, tool.action);
        m_tools.append(button);
    }
    m_more = TBarFit::NewMoreButton(m_toolBar);
    m_more->setFixedHeight(26);
    bar->addWidget(m_more);
    // The starting state offers "show all answers" and "full screen", so their opposites start
    // switched off.
    m_toolsOff = {QStringLiteral("ycqbda"), QStringLiteral("tcqp")};
    // Editions without printing leave the print button out.
    if (Globe().AppInfo.AppEName.contains(QLatin1String("WMTR_")))
        m_toolsOff.insert(QStringLiteral("dyst"));

    // Keys of the bar's commands, named in the buttons' tooltips.
    const auto bindKeys = [this](const QString &name, const QList<QKeySequence> &keys,
                                 const std::function<void()> &action) {
        TPictureButton *button = ToolButton(name);
        // keys must hold at least one sequence, because only the first one is named in the
        // tooltip.
        button->setToolTip(ToolTipWithKeys(button->Hint(), keys.first()));
        for (const QKeySequence &key : keys)
            AddShortcut(*this, key, action);
    };
    bindKeys(QStringLiteral("da"), {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
             [this] { SharedFontStepper().Enlarge(*WebBrowser1); });
    bindKeys(QStringLiteral("xiao"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
             [this] { SharedFontStepper().Reduce(*WebBrowser1); });
    // Ctrl+P checks the same set as the bar, so in editions without printing the key does nothing.
    bindKeys(QStringLiteral("dyst"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] {
        if (IsToolOffered(QStringLiteral("dyst")))
            Print();
    });
    // F11 switches both ways. Esc only leaves, and is taken only while the
    // window is full, so it stays free for everything else.
    bindKeys(QStringLiteral("qpxs"), {QKeySequence(Qt::Key_F11)},
             [this] { SetFullScreen(!IsToolOffered(QStringLiteral("tcqp"))); });
    TPictureButton *leave = ToolButton(QStringLiteral("tcqp"));
    leave->setToolTip(ToolTipWithKeys(leave->Hint(), Qt::Key_Escape));
    m_leaveFullScreen = AddShortcut(*this, Qt::Key_Escape, [this] { SetFullScreen(false); });
    // Esc starts disabled; SetFullScreen enables it only while the window is full.
    m_leaveFullScreen->setEnabled(false);

    // The bar's background moves the main window, as its caption does.
    m_toolBar->installEventFilter(this);

    bar->addStretch(1);
    auto *lblTime = new QLabel(m_toolBar);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    bar->addWidget(lblTime);
    // The title is "试题测试" followed by an ideographic space and the elapsed text; the label keeps
    // only the part after that space.
    connect(this, &QWidget::windowTitleChanged, lblTime,
            [lblTime](const QString &title) { lblTime->setText(title.section(QChar(u'　'), 1)); });
    // Running this once here lays the bar out before the first resize event arrives.
    FitToolBar();
}

void TfrmTest::FitToolBar()
{
    QList<TPictureButton *> offered;
    QList<TBarFit::TItem> items;
    for (TPictureButton *button : std::as_const(m_tools)) {
        // A button that is switched off is neither shown in the bar nor offered in the overflow
        // menu.
        if (!IsToolOffered(button->objectName())) {
            button->hide();
            // Offered again later, it comes back without the look of its last click.
            button->ShowState(TPictureButton::Normal);
            continue;
        }
        const QMargins iconOnly = TBarFit::IconOnlyMargins(button->pixmap());
        // The full width is the pixmap's device-independent width; the size hint is used only when
        // there is no pixmap.
        const int full = button->pixmap().isNull() ? button->sizeHint().width()
                                                   : qRound(button->pixmap().deviceIndependentSize().width());
        offered.append(button);
        // Each item carries two widths, full and icon-only, for TBarFit::Fit to choose between.
        items.append({full, full + iconOnly.left() + iconOnly.right()});
    }

    const auto *bar = static_cast<QHBoxLayout *>(m_toolBar->layout());
    const int spacing = bar->spacing();
    const QMargins margins = bar->contentsMargins();
    const QWidget *fontLabel = m_toolBar->findChild<QLabel *>(QStringLiteral("Label2"));
    QWidget *timeLabel = m_toolBar->findChild<QLabel *>(QStringLiteral("lblTime"));
    // The whole of any time is kept free, so the ticking text is never cut
    // and never pushes the commands.
    timeLabel->setMinimumWidth(ElapsedLabelWidth(timeLabel->fontMetrics()) + 2);
    // Example: a bar 800 wide with margins of 8 and 8, a font label of 30, a time label of 150 and
    // spacing 4 leaves 800 − 16 − 30 − 150 − 8 = 596 for the commands.
    const int available = m_toolBar->width() - margins.left() - margins.right() - fontLabel->sizeHint().width()
                          - timeLabel->minimumWidth() - 2 * spacing;
    // The cost of the more button (its width plus one spacing) is passed so Fit can reserve room
    // for it when anything overflows; the result holds one mode per offered button, in the same
    // order.
    const QList<TBarFit::TMode> modes = TBarFit::Fit(items, available, spacing, m_more->sizeHint().width() + spacing);

    QMenu *menu = m_more->menu();
    // The menu is rebuilt from scratch on every fit, so the actions left over from the last layout
    // do not pile up.
    menu->clear();
    for (qsizetype i = 0; i < offered.size(); ++i) {
        TPictureButton *button = offered[i];
        const bool compact = modes[i] == TBarFit::Compact;
        // Icons keep caption and keys in their tooltip.
        button->setContentsMargins(compact ? TBarFit::IconOnlyMargins(button->pixmap()) : QMargins());
        button->setVisible(modes[i] != TBarFit::Overflow);
        if (modes[i] == TBarFit::Overflow) {
            QAction *action = menu->addAction(button->Hint());
            action->setObjectName(button->objectName());
            action->setToolTip(button->toolTip());
            // The button's own click runs the command, exactly as in the bar.
            connect(action, &QAction::triggered, button,
                    [button] { TErrorReport::Guard([button] { emit button->clicked(); }); });
        }
    }
    // The more button shows only when at least one command went into the menu.
    m_more->setVisible(TBarFit::HasOverflow(modes));
}

TPictureButton *TfrmTest::ToolButton(const QString &name) const
{
    return m_toolBar->findChild<TPictureButton *>(name);
}

int TfrmTest::FontStep() const
{
    return SharedFontStepper().Step();
}

void TfrmTest::ShowPaper(const QString &html, const THistoryRec &attempt, bool contextMenu, QWidget *hostPanel)
{
    // The order matters: the earlier replies are gathered before the page loads, so the
    // DocumentComplete handler finds them when the page finishes.
    m_attempt = attempt;
    m_gradingMode = false;
    // Bumping the serial makes any Grade answer still pending for the previous paper be ignored.
    ++m_paperSerial;
    // A re-opened attempt shows what was answered then.
    m_earlierReplies.clear();
    // An OldHistoryID above zero marks a re-opened attempt whose saved replies are filled in.
    if (attempt.OldHistoryID > 0) {
        const TReplyFields replies = TAttemptReplies().ReplyFields(attempt.OldHistoryID);
        for (auto reply = replies.cbegin(); reply != replies.cend(); ++reply)
            m_earlierReplies.insert(reply.key(), reply.value());
    }
    WebBrowser1->ShowHTMLPage(html);
    StartClock();
    if (hostPanel)
        Embed(*this, *hostPanel);
    // This is set even without a host panel, so attemptSaved and closeRequested are emitted from
    // then on.
    m_hosted = true;
    SharedFontStepper().Reset();
    WebBrowser1->SetTextSelection(contextMenu);
    WebBrowser1->SetContextMenu(contextMenu ? PopupMenu1 : nullptr);
    // A new paper starts with its answers hidden, so "show all answers" is the button offered.
    ShowAnswerButtons(false);
    show();
}

void TfrmTest::AskToReplacePaper(std::function<void(bool agreed)> answer)
{
    // While the question is already on screen, any further request is refused at once.
    if (m_replaceAsking) {
        answer(false);
        return;
    }
    // A hidden window holds no paper worth keeping, so the request is agreed to without asking.
    if (isHidden()) {
        answer(true);
        return;
    }
    // Each request gets a new number; an older request whose reply arrives later is dropped and
    // its answer is never called.
    const int request = ++m_replaceRequest;
    WebBrowser1->HasReplies(
        true, [this, alive = std::weak_ptr<bool>(m_alive), request, answer = std::move(answer)](bool answered) {
            // The weak pointer expires once the window's m_alive owner is gone, so a reply that
            // arrives after destruction touches nothing.
            if (alive.expired() || request != m_replaceRequest)
                return;
            TErrorReport::Guard([&] {
                bool agreed = true;
                if (answered) {
                    // The rollback sets m_replaceAsking only while the modal question is open and
                    // restores it afterwards, even if MsgYesNo throws.
                    const QScopedValueRollback<bool> asking(m_replaceAsking, true);
                    agreed = MsgYesNo(QStringLiteral("当前试卷尚未评分，切换章节将丢失已作答内容，是否继续？"));
                }
                answer(agreed);
            });
        });
}

void TfrmTest::StartClock()
{
    // Restarting sets a new start time, and the caption is updated at once instead of waiting for
    // the first tick.
    m_attempt.ReplyStartTime = TClock::Now();
    UpdateElapsedCaption();
    tmrTestTime.start();
}

void TfrmTest::UpdateElapsedCaption()
{
    setWindowTitle(QStringLiteral("试题测试　") + ElapsedLabel
                   + ElapsedTimeText(m_attempt.ReplyStartTime, TClock::Now()));
}

bool TfrmTest::BeforeNavigate(const QString &address, const QByteArray &postedData)
{
    bool cancel = false;
    // In grading mode every navigation stamps the end time and reply date, including command
    // links.
    if (m_gradingMode) {
        m_attempt.ReplyEndTime = TClock::Now();
        m_attempt.ReplyDate = m_attempt.ReplyEndTime;
        if (!postedData.isEmpty()) {
            // The page stays as it is, now coloured; the form goes nowhere.
            cancel = true;
            GradePostedReplies(postedData);
        }
    }
    // The navigation is cancelled if the address was a page command or the form post was graded.
    return RunPageCommand(address) || cancel;
}

void TfrmTest::GradePostedReplies(const QByteArray &postedData)
{
    // The timer stops, so the caption freezes at the time the paper was graded.
    tmrTestTime.stop();
    // The callback shows the result page and then asks whether to keep the attempt; result.Saved
    // then reports whether it was stored.
    const TGradeResult result =
        TDealTest().Grade(postedData, *WebBrowser1, Globe().DisplaySettings.TextColor, WrongColor, m_attempt,
                          [this](const TGradeResult &graded) {
                              TfrmTest_Result::Show(graded.ResultPage, this);
                              return MsgYesNo(QStringLiteral("是否将本次测试结果保存到历史记录中？"));
                          });
    // Until they change, these replies are not lost by leaving the paper.
    WebBrowser1->MarkRepliesGraded();
    // Only a hosted window reports the save to its host.
    if (result.Saved && m_hosted)
        emit attemptSaved();
}

bool TfrmTest::RunPageCommand(const QString &rawAddress)
{
    // Matching is case-insensitive, and one trailing slash or backslash is dropped; for example,
    // "[FavTest]=42/" becomes "[favtest]=42".
    QString address = rawAddress.toLower();
    if (address.endsWith(QLatin1Char('\\')) || address.endsWith(QLatin1Char('/')))
        address.chop(1);

    if (address.contains(QLatin1String("[showhideanswer]"))) {
        // "[showhideanswer]=a,b" gives ids a and b; with fewer than two ids nothing toggles, but
        // the address still counts as handled.
        const QStringList ids = address.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        if (ids.size() >= 2)
            WebBrowser1->ToggleAnswer(ids.at(0), ids.at(1), ShowAnswerText, HideAnswerText);
    } else if (address.contains(QLatin1String("[favtest]"))) {
        TTestAllTest().AddFav(NumberAfterEquals(address));
        MsgInfo(QStringLiteral("已成功收藏本题。"));
    } else if (address.contains(QLatin1String("[starttest]"))) {
        const int allTestID = NumberAfterEquals(address);
        TTestAllTest questions;
        int stars = questions.GetStar(allTestID);
        // The dialog starts from the stored star count, and nothing is written unless the user
        // confirms.
        if (TfrmTestStar::Ask(stars, this)) {
            questions.SetStar(allTestID, stars);
            MsgInfo(FormatText(QStringLiteral("已将本题设定为%d星级试题。"), {stars}));
        }
    } else if (address.contains(QLatin1String("[reporterror]"))) {
        // Only the text before the first '&' is parsed; for example, "[reporterror]=17&x" gives
        // 17.
        ReportError(NumberAfterEquals(address.toUpper().section(QLatin1Char('&'), 0, 0)));
    } else if (address.contains(QLatin1Char('[')) && address.contains(QLatin1Char(']'))) {
        MsgInfo(FormatText(QStringLiteral("Url=%s，没有相应的操作"), {address}));
    } else {
        return false;
    }
    return true;
}

void TfrmTest::ReportError(int allTestID)
{
    QString answer = TTestAllTest().GetRightAnswerText(allTestID);
    TReportErrorRec existing;
    TReportError().LoadErrorOfTest(allTestID, existing);
    // A ReportErrorID of -1 means no report exists yet, so both texts start empty and the reported
    // flag false.
    const bool isNew = existing.ReportErrorID == -1;
    QString rightAnswer = isNew ? QString() : existing.RightAnswer;
    QString otherError = isNew ? QString() : existing.OtherError;
    const bool reported = isNew ? false : existing.IsReport;
    if (!TfrmGetTestError::Ask(answer, rightAnswer, otherError, this))
        return;
    // The flags are passed through as loaded, and the texts as the user confirmed them.
    TReportTestError().SaveReport(allTestID, answer, rightAnswer, otherError, reported, isNew);
    MsgInfo(QStringLiteral("数据保存成功。"));
}

void TfrmTest::ShowHTMLSetting()
{
    // The page shown takes confirmed settings at once, as every open page does.
    THTMLSettingRec settings;
    TfrmSetHTMLSetting::ShowHTMLSetting(settings, this);
}

void TfrmTest::Print()
{
    // On paper every answer shows and the questions' tool bars do not.
    WebBrowser1->PrintPage(
        [this] {
            ShowAnswersInPage(true);
            WebBrowser1->SetDisplay(QStringLiteral("TABLE"), QStringLiteral("ToolBar"), false);
        },
        [this] {
            ShowAnswersInPage(false);
            WebBrowser1->SetDisplay(QStringLiteral("TABLE"), QStringLiteral("ToolBar"), true);
        });
}

void TfrmTest::FilterPaper()
{
    // Filtering rebuilds the paper from m_attempt.Cptid, so it is refused for any other kind of
    // attempt.
    if (m_attempt.TestKind != TestKindChapter) {
        MsgInfo(QStringLiteral("只有章节练习才能过滤试题。"));
        return;
    }
    TTestFilter filter;
    if (!TfrmFilterTest::Ask(filter, this))
        return;
    // Cancelling either dialog leaves the paper and its replies untouched.
    if (!MsgYesNo(QStringLiteral("试题过滤会清除当前所选择的答案，是否继续？")))
        return;
    // The filtered page gets no earlier replies, and a grade still pending for the old page is
    // ignored.
    m_earlierReplies.clear();
    ++m_paperSerial;
    WebBrowser1->ShowHTMLPage(TCreateTest_FilterTest::CreateTestPage(m_attempt.Cptid, filter));
    ShowAnswerButtons(false);
    StartClock();
    // Left in grading mode, the next navigation on the new page would be treated as a graded post.
    m_gradingMode = false;
}

void TfrmTest::ShowAllAnswers(bool show)
{
    ShowAnswersInPage(show);
    ShowAnswerButtons(show);
}

void TfrmTest::ShowAnswersInPage(bool show)
{
    // Shows or hides every SPAN of class Answer and sets every ShowButton caption to match.
    WebBrowser1->SetDisplay(QStringLiteral("SPAN"), QStringLiteral("Answer"), show);
    WebBrowser1->SetText(QStringLiteral("SPAN"), QStringLiteral("ShowButton"), show ? HideAnswerText : ShowAnswerText);
}

void TfrmTest::ShowAnswerButtons(bool answersShown)
{
    m_toolsOff.remove(QStringLiteral("xsqbda"));
    m_toolsOff.remove(QStringLiteral("ycqbda"));
    // Exactly one of the pair is switched off; for example, answersShown true removes "show all"
    // and offers "hide all".
    m_toolsOff.insert(answersShown ? QStringLiteral("xsqbda") : QStringLiteral("ycqbda"));
    FitToolBar();
}

void TfrmTest::Redo()
{
    if (!MsgYesNo(QStringLiteral("重新答题会清除当前所选择的答案，是否继续？")))
        return;
    // Grading mode is cleared first, so a later form post on the reset page is not graded by
    // accident.
    m_gradingMode = false;
    WebBrowser1->ResetAnswerSpans(Globe().DisplaySettings.TextColor, ShowAnswerText);
    WebBrowser1->ClearReplies();
    ShowAnswerButtons(false);
    StartClock();
}

void TfrmTest::Grade()
{
    // A second click while the page is being asked is the same request.
    if (m_gradeCheckPending)
        return;
    m_gradeCheckPending = true;
    const int paper = m_paperSerial;
    WebBrowser1->HasReplies(false, [this, alive = std::weak_ptr<bool>(m_alive), paper](bool answered) {
        if (alive.expired())
            return;
        // The pending flag is cleared before the serial check, so a reply for a replaced paper
        // still frees the button.
        m_gradeCheckPending = false;
        if (paper != m_paperSerial)
            return;
        TErrorReport::Guard([&] {
            // An empty attempt would count every question as wrong.
            if (!answered && !MsgYesNo(QStringLiteral("当前试卷还没有作答，是否仍然评分？")))
                return;
            // Grading mode must be on before the submit, because BeforeNavigate grades only posts
            // made in that mode.
            m_gradingMode = true;
            ShowAllAnswers(true);
            WebBrowser1->SubmitForm(QStringLiteral("form1"));
        });
    });
}

void TfrmTest::SetFullScreen(bool on)
{
    // The host carries out the size change; this window only swaps which of its two buttons is
    // offered and arms Esc.
    emit fullWindowRequested(on);
    m_toolsOff.remove(QStringLiteral("qpxs"));
    m_toolsOff.remove(QStringLiteral("tcqp"));
    m_toolsOff.insert(on ? QStringLiteral("qpxs") : QStringLiteral("tcqp"));
    FitToolBar();
    m_leaveFullScreen->setEnabled(on);
}

bool TfrmTest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolBar && event->type() == QEvent::Resize)
        FitToolBar();
    // The filter sits on the bar itself, so presses that land on its child buttons never reach
    // this check; a left press on the bare background starts a system move and is consumed.
    if (watched == m_toolBar && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmTest::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; a hosted window also tells its host through closeRequested.
    if (m_hosted)
        emit closeRequested();
    event->accept();
}
