// The error feedback windows on a fixture bank and a loopback feedback form:
// sending one record (accepted, refused, no answer, garbage, nobody there),
// sending all with a mix, editing, deleting, the export file with multi-line
// texts, the confirming window, and the list opened from the main bar.
#include <QtTest>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "FixtureBank.h"
#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "core/feedback/TReportError.h"
#include "ui/feedback/TfrmPostInfo2Web.h"
#include "ui/feedback/TfrmReportTestError.h"
#include "ui/forms/TFileDialog.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmGetTestError.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using Response = LoopbackHttpServer::Response;
using namespace UiTestSupport;

namespace {

// For the cases that wait in vain; answered cases get a bound that only
// keeps a broken run from hanging.
constexpr std::chrono::milliseconds ShortTimeout{1000};
constexpr std::chrono::milliseconds AnsweredTimeout{20000};

// The form page posts to the relative action RegInfo_Save.asp, which resolves against FormPath to
// SavePath.
const QByteArray FormPath = QByteArrayLiteral("/TestErrInfo/RegInfo_InSert.asp");
const QByteArray SavePath = QByteArrayLiteral("/TestErrInfo/RegInfo_Save.asp");

// The form has an Info textarea, a Version input and a submit button named Add.
const QString FormPage = u"<html><body>错误信息反馈<form method=\"post\" action=\"RegInfo_Save.asp\">"
                         "<textarea name=\"Info\"></textarea><input name=\"Version\">"
                         "<input type=\"submit\" name=\"Add\" value=\"提交\"></form></body></html>"_s;
// Which of these two pages the save request returns decides between SentMessage and FailedMessage.
const QString SuccessPage = u"<html><body>信息提交成功，谢谢！</body></html>"_s;
const QString RefusedPage = u"<html><body>信息提交失败</body></html>"_s;

const QString SentMessage = u"信息发送成功，感谢您及时发现试题中的错误，我们收到您的错误反馈后，会及时更新到软件中。"_s;
const QString FailedMessage = u"信息发送失败，您反馈的错误已经保存在数据库，请在方便的时候将此错误信息提交给我们。"_s;
const QString SendAllQuestion = u"要反馈全部数据吗？这会花费您一些时间，在反馈期间，请保持上网状态，并不要关闭软件。"_s;

// Each value is one way the server behaves in sendOne. Absent means no server listens on the port
// at all.
enum class TServer { Accepts, Refuses, Silent, SilentAfterAdd, Garbage, Absent };

// The last column is the sent flag, shown as 是 or 否.
QStringList Row(const TfrmReportTestError &window, int row)
{
    QStringList texts;
    const QTreeWidgetItem *item = window.List()->topLevelItem(row);
    for (int column = 0; column < TfrmReportTestError::ColumnCount; ++column)
        texts.append(item->text(column));
    return texts;
}

void Select(TfrmReportTestError &window, int row)
{
    window.List()->setCurrentItem(window.List()->topLevelItem(row));
}

// A missing button fails the check with its name and leaves this helper without clicking.
void Click(QWidget &window, const QString &button)
{
    QPushButton *found = window.findChild<QPushButton *>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

// Reads the records back from the bank as id|AllTestID|Answer|RightAnswer|OtherError|sent, e.g.
// "1|11|A|B||否".
QStringList Stored()
{
    QStringList rows;
    for (const TReportErrorRec &rec : TReportError().ListErrors())
        rows.append(u"%1|%2|%3|%4|%5|%6"_s.arg(rec.ReportErrorID)
                        .arg(rec.AllTestID)
                        .arg(rec.Answer, rec.RightAnswer, rec.OtherError, rec.IsReport ? u"是"_s : u"否"_s));
    return rows;
}

// True only when all six action buttons are enabled.
bool ButtonsEnabled(const TfrmReportTestError &window)
{
    for (const QString &name :
         {u"btnReportOneData"_s, u"btnReportAllData"_s, u"btnExport"_s, u"BitBtn5"_s, u"BitBtn4"_s, u"btnCancel"_s})
        if (!window.findChild<QPushButton *>(name)->isEnabled())
            return false;
    return true;
}

}  // namespace

// Needed so QFETCH can carry TServer in the data table.
Q_DECLARE_METATYPE(TServer)

class TestFeedbackWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sendOne_data();
    void sendOne();
    void sendAllWithAMix();
    void actionsNeedASelection();
    void editAndDelete();
    void exportKeepsMultiLineTexts();
    void confirmingWindow();
    void openedFromTheMainBar();

private:
    // The feedback form on the loopback server; while the answer to the
    // submitted form is made, notes whether the window's buttons were off.
    void Serve(LoopbackHttpServer &server, const std::function<bool(const QByteArray &body)> &accept);

    std::unique_ptr<FixtureBank> m_bank;
    std::unique_ptr<RecordingMessageSink> m_sink;
    std::unique_ptr<DialogAnswers> m_dialogs;
    std::unique_ptr<ReportedErrors> m_errors;
    TfrmReportTestError *m_window = nullptr;  // the window under test, while one is
    // One entry for each save request: whether the buttons were enabled while it was being
    // answered.
    QList<bool> m_enabledWhileSending;
};

void TestFeedbackWindow::init()
{
    m_bank = std::make_unique<FixtureBank>();
    // Records 1 and 3 are unsent; record 2 was already sent (IsReport TRUE).
    m_bank->Exec({u"INSERT INTO ReportError VALUES (1,11,'A','B','','FALSE','FALSE')"_s,
                  u"INSERT INTO ReportError VALUES (2,12,'C','D','重复','TRUE','FALSE')"_s,
                  u"INSERT INTO ReportError VALUES (3,13,'E','','选项有误','FALSE','FALSE')"_s});
    m_bank->BuildGlobe();
    m_sink = std::make_unique<RecordingMessageSink>();
    m_dialogs = std::make_unique<DialogAnswers>();
    m_errors = std::make_unique<ReportedErrors>();
    m_enabledWhileSending.clear();
}

void TestFeedbackWindow::cleanup()
{
    // Any error reported during a test fails it at cleanup, with the texts as the message.
    QVERIFY2(m_errors->texts.isEmpty(), qPrintable(m_errors->texts.join(u'\n')));
    m_errors.reset();
    m_dialogs.reset();
    m_sink.reset();
    m_bank.reset();
}

void TestFeedbackWindow::Serve(LoopbackHttpServer &server, const std::function<bool(const QByteArray &body)> &accept)
{
    // The window takes its feedback address from the global context, so pointing it at the
    // loopback server sends every request there.
    Globe().AppInfo.ErrInfoUrl = server.BaseUrl();
    server.SetRoute("GET", FormPath, Response::Html(FormPage));
    server.SetHandler("POST", SavePath, [this, accept](const LoopbackHttpServer::Request &request) {
        // The buttons are only sampled while a test has set m_window, i.e. around a send.
        if (m_window)
            m_enabledWhileSending.append(ButtonsEnabled(*m_window));
        return Response::Html(accept(request.Body) ? SuccessPage : RefusedPage);
    });
}

void TestFeedbackWindow::sendOne_data()
{
    QTest::addColumn<TServer>("server");
    QTest::addColumn<bool>("sent");

    QTest::newRow("accepted") << TServer::Accepts << true;
    QTest::newRow("refused") << TServer::Refuses << false;
    QTest::newRow("no answer") << TServer::Silent << false;
    QTest::newRow("no answer to the form") << TServer::SilentAfterAdd << false;
    QTest::newRow("garbage") << TServer::Garbage << false;
    QTest::newRow("nobody there") << TServer::Absent << false;
}

void TestFeedbackWindow::sendOne()
{
    QFETCH(TServer, server);
    QFETCH(bool, sent);

    LoopbackHttpServer loopback;
    // Only an accepting server returns the success page.
    Serve(loopback, [server](const QByteArray &) { return server == TServer::Accepts; });
    if (server == TServer::Silent)
        loopback.SetRoute("GET", FormPath, Response::Silent());
    if (server == TServer::SilentAfterAdd)
        loopback.SetRoute("POST", SavePath, Response::Silent());
    if (server == TServer::Garbage) {
        Response garbage;
        // The length is given explicitly because the body starts with a NUL byte, which would
        // otherwise cut it short.
        garbage.Body = QByteArray("\x00\xff<html><form><input name=Info>", 31);
        garbage.ContentType = "application/octet-stream";
        loopback.SetRoute("GET", FormPath, garbage);
    }
    // A port with nothing listening, so the connection fails.
    if (server == TServer::Absent)
        Globe().AppInfo.ErrInfoUrl = u"http://127.0.0.1:%1"_s.arg(LoopbackHttpServer::UnusedPort());

    // Silent servers never answer, so a short timeout keeps the test from waiting the full 20 s.
    // The other cases end when answered.
    const bool waitsInVain = server == TServer::Silent || server == TServer::SilentAfterAdd;
    TfrmReportTestError window(nullptr, waitsInVain ? ShortTimeout : AnsweredTimeout);
    m_window = &window;
    Select(window, 0);
    Click(window, u"btnReportOneData"_s);
    m_window = nullptr;

    // Exactly one message: sent or failed. The row, the list and the stored flag all follow the
    // outcome.
    QCOMPARE(m_sink->messages, QStringList{sent ? SentMessage : FailedMessage});
    QCOMPARE(Row(window, 0).constLast(), sent ? u"是"_s : u"否"_s);
    QCOMPARE(Stored().constFirst(), sent ? u"1|11|A|B||是"_s : u"1|11|A|B||否"_s);
    // Off while the form was answered, usable again afterwards.
    QVERIFY(!m_enabledWhileSending.contains(true));
    QVERIFY(ButtonsEnabled(window));
    QVERIFY(!window.Sending());
}

void TestFeedbackWindow::sendAllWithAMix()
{
    LoopbackHttpServer server;
    // The form takes question 11 and refuses question 13; 12 was sent before.
    Serve(server, [](const QByteArray &body) { return body.contains("AllTestID%3D11"); });
    TfrmReportTestError window(nullptr, AnsweredTimeout);
    m_window = &window;

    // Declined: nothing goes.
    m_sink->nextAnswers = {false};
    // The sink declines the question, so no request is made.
    Click(window, u"btnReportAllData"_s);
    QCOMPARE(server.Requests().size(), 0);

    m_sink->nextAnswers = {true};
    Click(window, u"btnReportAllData"_s);
    m_window = nullptr;
    // Two records to send and one success: 11 accepted, 13 refused.
    QCOMPARE(m_sink->messages, (QStringList{SendAllQuestion, SendAllQuestion, u"要反馈的数据有2条，成功反馈1条。"_s}));
    // Two posts, each answered while every button was off.
    QCOMPARE(m_enabledWhileSending, (QList<bool>{false, false}));
    QVERIFY(ButtonsEnabled(window));
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown.append(Row(window, row).constLast());
    QCOMPARE(shown, (QStringList{u"是"_s, u"是"_s, u"否"_s}));
    QCOMPARE(Stored(), (QStringList{u"1|11|A|B||是"_s, u"2|12|C|D|重复|是"_s, u"3|13|E||选项有误|否"_s}));
}

void TestFeedbackWindow::actionsNeedASelection()
{
    TfrmReportTestError window;
    // With nothing selected, each action shows only its own message and opens no dialog.
    const QList<std::pair<QString, QString>> cases = {{u"btnReportOneData"_s, u"请选择要反馈的数据"_s},
                                                      {u"BitBtn5"_s, u"请选择要修改的数据"_s},
                                                      {u"BitBtn4"_s, u"请选择要删除的数据"_s}};
    for (const auto &[button, message] : cases) {
        m_sink->messages.clear();
        Click(window, button);
        QCOMPARE(m_sink->messages, QStringList{message});
    }
    QCOMPARE(m_dialogs->shown, QStringList());

    // A deleted row counts as none; with every row deleted there is nothing to export.
    for (int row = 0; row < 3; ++row) {
        Select(window, row);
        m_sink->nextAnswers = {true};
        Click(window, u"BitBtn4"_s);
    }
    m_sink->messages.clear();
    Click(window, u"btnReportOneData"_s);
    Click(window, u"btnExport"_s);
    // The selected row is deleted, so sending counts as no selection, and with no rows left export
    // reports there is nothing to export.
    QCOMPARE(m_sink->messages, (QStringList{u"请选择要反馈的数据"_s, u"无数据可导出。"_s}));
    QCOMPARE(TFileDialog::PendingFileNames(), 0);
}

void TestFeedbackWindow::editAndDelete()
{
    TfrmReportTestError window;
    QStringList edited;
    // Records the dialog's initial values, then sets a new right answer and a two-line other error
    // and presses OK.
    m_dialogs->On<TfrmGetTestError>([&edited](TfrmGetTestError &dialog) {
        edited = {dialog.Answer(), dialog.RightAnswer(), dialog.OtherError()};
        dialog.findChild<QPlainTextEdit *>(u"mmoRightAnswer"_s)->setPlainText(u"F"_s);
        dialog.findChild<QPlainTextEdit *>(u"mmoOtherError"_s)->setPlainText(u"第一行\n第二行"_s);
        dialog.findChild<QPushButton *>(u"btnOK"_s)->click();
        return dialog.result();
    });

    // The double click edits too; the sent record becomes unsent.
    Select(window, 1);
    const QTreeWidgetItem *item = window.List()->topLevelItem(1);
    emit window.List()->itemDoubleClicked(const_cast<QTreeWidgetItem *>(item), 0);
    QCOMPARE(edited, (QStringList{u"C"_s, u"D"_s, u"重复"_s}));
    // The list shows the line break as a space, while the bank keeps the "\n". Editing resets the
    // sent flag to 否.
    QCOMPARE(Row(window, 1), (QStringList{u"2"_s, u"12"_s, u"C"_s, u"F"_s, u"第一行 第二行"_s, u"否"_s}));
    QCOMPARE(Stored().at(1), u"2|12|C|F|第一行\n第二行|否"_s);

    // Declined deletes nothing; confirmed keeps the row, marked.
    Select(window, 0);
    m_sink->nextAnswers = {false};
    Click(window, u"BitBtn4"_s);
    QCOMPARE(Stored().size(), 3);
    m_sink->nextAnswers = {true};
    Click(window, u"BitBtn4"_s);
    // One question for each delete click; only the confirmed one deletes.
    QCOMPARE(m_sink->messages, QStringList(2, u"要删除此条数据吗？"_s));
    // The row stays in the list with its texts replaced by 已删除, while the record is gone from the
    // bank.
    QCOMPARE(Row(window, 0), (QStringList{u"1"_s, u"11"_s, u"已删除"_s, u"已删除"_s, u"已删除"_s, u"否"_s}));
    QCOMPARE(Stored(), (QStringList{u"2|12|C|F|第一行\n第二行|否"_s, u"3|13|E||选项有误|否"_s}));
    QCOMPARE(window.List()->topLevelItemCount(), 3);

    // A record id not above 0 is refused before anything is deleted.
    m_bank->Exec(u"INSERT INTO ReportError VALUES (0,14,'G','H','','FALSE','FALSE')"_s);
    TfrmReportTestError again;
    // A fresh window lists records 2, 3 and the new record 0, which is three rows.
    QCOMPARE(again.List()->topLevelItemCount(), 3);
    // The row order is not assumed; the row holding id 0 is found through the window's records.
    for (int row = 0; row < again.List()->topLevelItemCount(); ++row)
        if (again.Errors().at(row).ReportErrorID == 0)
            Select(again, row);
    m_sink->messages.clear();
    m_sink->nextAnswers = {true};
    Click(again, u"BitBtn4"_s);
    // The refusal comes after the confirmation, and the bank still holds all three records.
    QCOMPARE(m_sink->messages, (QStringList{u"要删除此条数据吗？"_s, u"错误：ReportErrorID=0,应该大于0"_s}));
    QCOMPARE(Stored().size(), 3);
}

void TestFeedbackWindow::exportKeepsMultiLineTexts()
{
    m_bank->Exec(
        {u"DELETE FROM ReportError WHERE ReportErrorID=3"_s,
         u"UPDATE ReportError SET OtherError='第一行'||char(13,10)||'第二行 C:\\temp' WHERE ReportErrorID=2"_s});
    Globe().AppInfo.Email = u"errors@example.com"_s;
    QTemporaryDir dir;
    TfrmReportTestError window;

    // Cancelled: no file, no message.
    TFileDialog::SetNextFileName(QString());
    Click(window, u"btnExport"_s);
    QVERIFY(m_sink->messages.isEmpty());
    QCOMPARE(TFileDialog::LastFilter(), u"文本文件 (*.txt)"_s);

    const QString chosen = dir.filePath(u"反馈"_s);
    TFileDialog::SetNextFileName(chosen);
    Click(window, u"btnExport"_s);
    // The export adds ".txt" to the chosen name, and the message shows it with native separators.
    const QString file = chosen + u".txt"_s;
    QCOMPARE(m_sink->messages,
             QStringList{u"导出完毕，文件保存在：%1。您可以将此文件发送到我们的邮箱：errors@example.com。"_s.arg(
                 QDir::toNativeSeparators(file))});

    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Decoding the file and encoding it again must give the same bytes.
    QCOMPARE(text.toUtf8(), bytes);  // UTF-8 throughout
    // Each key on one line: the break inside the value is escaped.
    QVERIFY(text.contains(u"OtherError=第一行\\r\\n第二行 C:\\\\temp\r\n"_s));

    const QSettings ini(file, QSettings::IniFormat);
    // One group for each remaining record, named by its id, plus AppInfo.
    QCOMPARE(ini.childGroups(), (QStringList{u"1"_s, u"2"_s, u"AppInfo"_s}));
    QCOMPARE(ini.value(u"AppInfo/AppEName"_s).toString(), Globe().AppInfo.AppEName);
    QCOMPARE(ini.value(u"1/AllTestID"_s).toString(), u"11"_s);
    QCOMPARE(ini.value(u"1/RightAnswer"_s).toString(), u"B"_s);
    // Read back as INI, the escaped value turns into the original CR LF and backslash again.
    QCOMPARE(ini.value(u"2/OtherError"_s).toString(), u"第一行\r\n第二行 C:\\temp"_s);
}

void TestFeedbackWindow::confirmingWindow()
{
    LoopbackHttpServer server;
    Serve(server, [](const QByteArray &) { return true; });
    // The full address of the form page on the loopback server.
    const QString address = server.BaseUrl() + QString::fromLatin1(FormPath);
    const QString info = u"[错误反馈]\r\nOtherError=两行\r\n文字"_s;
    QStringList shown;
    bool send = false;
    // Records the text the window shows, then presses Send or Cancel as set.
    m_dialogs->On<TfrmPostInfo2Web>([&](TfrmPostInfo2Web &window) {
        shown.append(window.Info());
        Click(window, send ? u"btnSend"_s : u"btnCancel"_s);
        return window.result();
    });

    QCOMPARE(TfrmPostInfo2Web::Post(address, info, u"V1"_s, true, nullptr, AnsweredTimeout), int(PostInfoCancelled));
    QCOMPARE(server.Requests().size(), 0);
    send = true;
    QCOMPARE(TfrmPostInfo2Web::Post(address, info, u"V1"_s, true, nullptr, AnsweredTimeout), int(PostInfoSent));
    // Without the flag nothing is shown.
    QCOMPARE(TfrmPostInfo2Web::Post(address, info, u"V1"_s, false, nullptr, AnsweredTimeout), int(PostInfoSent));
    // Only the two calls with the flag show the window, and it shows the CR LF breaks as "\n".
    QCOMPARE(shown, QStringList(2, u"[错误反馈]\nOtherError=两行\n文字"_s));
    // The two sends each fetch the form and post it, which makes four requests. The cancelled call
    // makes none.
    QCOMPARE(server.Requests().size(), 4);
}

void TestFeedbackWindow::openedFromTheMainBar()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(u"app"_s));
    // The main window runs on a copy of the runtime folder in a temporary directory.
    auto main = StartMainWindow(TestSupport::CopyRuntimeFolder(dir.filePath(u"app"_s)));
    QVERIFY(main);
    TReportErrorRec rec;
    rec.AllTestID = 7;
    rec.RightAnswer = u"B"_s;
    // Adds one unsent record for question 7 with right answer B. It becomes the last row of the
    // list.
    TReportError().AddError(rec);

    QStringList seen;
    m_dialogs->On<TfrmReportTestError>([&seen](TfrmReportTestError &window) {
        seen = Row(window, window.List()->topLevelItemCount() - 1);
        seen.prepend(window.windowTitle());
        Click(window, u"btnCancel"_s);
        return window.result();
    });
    // The cwfk button of the main bar opens the feedback list exactly once.
    QTest::mouseClick(main->Button(u"cwfk"_s), Qt::LeftButton);
    QCOMPARE(m_dialogs->shown, QStringList{u"TfrmReportTestError"_s});
    QCOMPARE(seen.mid(0, 2),
             (QStringList{u"错误反馈"_s, QString::number(TReportError().ListErrors().constLast().ReportErrorID)}));
    // The new row shows AllTestID 7, empty answer, B, empty other error and 否.
    QCOMPARE(seen.mid(2), (QStringList{u"7"_s, QString(), u"B"_s, QString(), u"否"_s}));
    QVERIFY(m_sink->messages.isEmpty());
}

QTEST_MAIN(TestFeedbackWindow)
#include "test_feedback_window.moc"
