// Error records on a real keyed bank; the feedback text; reading forms from
// HTML; the web-form posting against a real HTTP server on loopback; sending
// one or all records; the export file.
#include <QtTest>

#include <chrono>

#include "FixtureBank.h"
#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "core/context/TGlobe.h"
#include "core/feedback/IPostInfoConfirm.h"
#include "core/feedback/THtmlForm.h"
#include "core/feedback/TReportError.h"
#include "core/feedback/TReportTestError.h"
#include "core/feedback/TWebFormPoster.h"
#include "core/util/Errors.h"
#include "core/util/TextUtils.h"

using namespace Qt::StringLiterals;
using Response = LoopbackHttpServer::Response;

// Registers the server's response type so cases can carry whole responses as data columns.
Q_DECLARE_METATYPE(LoopbackHttpServer::Response)

namespace {

// For the cases that wait in vain; the others answer at once and get a bound
// that only keeps a broken run from hanging.
constexpr std::chrono::milliseconds ShortTimeout{1000};
// Cases using this bound answer at once, so reaching it means the run hangs.
constexpr std::chrono::milliseconds AnsweredTimeout{20000};

// Paths the loopback server answers: the form page, the form's action resolved against it, and a
// redirect target.
const QByteArray FormPath = QByteArrayLiteral("/TestErrInfo/RegInfo_InSert.asp");
const QByteArray SavePath = QByteArrayLiteral("/TestErrInfo/RegInfo_Save.asp");
const QByteArray DonePath = QByteArrayLiteral("/TestErrInfo/Done.asp");

// The form's action is relative and carries an encoded "&".
const QString FormPage = u"<html><head><meta charset=\"utf-8\"><title>错误信息反馈</title></head><body>"
                         "<!-- <form action=\"Wrong.asp\"><input name=\"Info\"></form> -->"
                         "<form name=\"search\" action=\"/Search.asp\"><input name=\"q\"></form>"
                         "<form name=\"form1\" method=\"post\" action=\"RegInfo_Save.asp?From=quizora&amp;Step=2\">"
                         "<textarea name=\"Info\" rows=5></textarea><input type=\"text\" name=\"Version\" value=\"\">"
                         "<input type=\"submit\" name=\"Add\" value=\"提交\"></form></body></html>"_s;
// No action attribute, so the form must post back to the page's own address; the submit control is
// a button instead of an input.
const QString FormPageWithoutAction =
    u"<html><body>请填写信息<form method=post><textarea name=Info></textarea>"
    "<input name=Version><button name=Add value=add>提交</button></form></body></html>"_s;
// One answer page with the success wording and one without it.
const QString SuccessPage = u"<html><body>信息提交成功，谢谢！</body></html>"_s;
const QString RefusedPage = u"<html><body>信息提交失败</body></html>"_s;

// Texts the message sink is expected to record: the result of a send, and the question asked
// before sending a record again.
const QString SentMessage = u"信息发送成功，感谢您及时发现试题中的错误，我们收到您的错误反馈后，会及时更新到软件中。"_s;
const QString FailedMessage = u"信息发送失败，您反馈的错误已经保存在数据库，请在方便的时候将此错误信息提交给我们。"_s;
const QString AskAgainQuestion = u"要将此错误反馈给我们吗？"_s;

// The largest page that is still read; one byte more and the page is refused.
constexpr qsizetype MaxPageBytes = 2 * 1024 * 1024;

// The form page grown to size bytes by a comment before its end.
Response PaddedFormPage(qsizetype size)
{
    const QByteArray page = FormPage.toUtf8();
    const QByteArray end = QByteArrayLiteral("</body></html>");
    // Padding is size minus the page and the seven characters of '<!---->', so the body is exactly
    // size bytes: size 100 with a 60-byte page gives 33 x's, and 46 + 4 + 33 + 3 + 14 = 100.
    const qsizetype padding = size - page.size() - qsizetype(sizeof("<!---->") - 1);
    Response response;
    // The closing tags are cut off and appended after the comment so the padding lies inside the
    // body.
    response.Body = page.left(page.size() - end.size()) + "<!--" + QByteArray(padding, 'x') + "-->" + end;
    return response;
}

// "action|tag:type:name=value;..." of the form found, or "none".
QString DescribeForm(const std::optional<THtmlForm> &form, const QStringList &names)
{
    if (!form)
        return u"none"_s;
    QStringList controls;
    // Only the names the form holds are listed, in the order given, so absent controls just leave
    // the list shorter.
    for (const QString &name : names)
        if (const THtmlControl *control = form->Control(name))
            controls.append(u"%1:%2:%3=%4"_s.arg(control->Tag, control->Type, control->Name, control->Value));
    return form->Action() + u"|"_s + controls.join(u";"_s);
}

// A legacy page in GB2312: the charset named by the header, or only by the page.
Response Gb2312Page(const QString &html, const QByteArray &contentType)
{
    Response response;
    // The page is encoded in GB2312; the content type decides whether the header names that
    // charset or only the page does.
    response.Body = QStringEncoder("GB2312").encode(html);
    response.ContentType = contentType;
    return response;
}

QString DecodeFormComponent(QByteArray component)
{
    // Plus signs become spaces before percent-decoding, so an encoded '%2B' still decodes to a
    // literal plus.
    component.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(component));
}

// An application/x-www-form-urlencoded body as name -> value.
QHash<QString, QString> DecodeForm(const QByteArray &body)
{
    QHash<QString, QString> fields;
    for (const QByteArray &pair : body.split('&')) {
        // A pair without '=' gives -1: left(-1) is then the whole pair as name and mid(0) the
        // whole pair as value. A repeated name keeps its last value.
        const qsizetype equals = pair.indexOf('=');
        fields.insert(DecodeFormComponent(pair.left(equals)), DecodeFormComponent(pair.mid(equals + 1)));
    }
    return fields;
}

QList<QHash<QString, QString>> PostedForms(const LoopbackHttpServer &server)
{
    QList<QHash<QString, QString>> forms;
    // Only POST requests count, in the order the server received them.
    for (const LoopbackHttpServer::Request &request : server.Requests())
        if (request.Method == "POST")
            forms.append(DecodeForm(request.Body));
    return forms;
}

QString Describe(const TReportErrorRec &rec)
{
    // One line per record: id, question, the three texts and the two flags as words, so a whole
    // record compares in one QCOMPARE.
    return u"%1|%2|%3|%4|%5|%6|%7"_s.arg(rec.ReportErrorID)
        .arg(rec.AllTestID)
        .arg(rec.Answer, rec.RightAnswer, rec.OtherError, rec.IsReport ? u"reported"_s : u"-"_s,
             rec.IsExport ? u"exported"_s : u"-"_s);
}

QList<bool> ReportFlags(const TReportErrorArr &errors)
{
    QList<bool> flags;
    for (const TReportErrorRec &rec : errors)
        flags.append(rec.IsReport);
    return flags;
}

QStringList DescribeAll(const TReportErrorArr &errors)
{
    QStringList lines;
    for (const TReportErrorRec &rec : errors)
        lines.append(Describe(rec));
    return lines;
}

TReportErrorRec Record(int allTestID, const QString &answer, const QString &rightAnswer, const QString &otherError,
                       bool reported = false)
{
    // ReportErrorID and IsExport keep their defaults; callers set them when a case needs them.
    TReportErrorRec rec;
    rec.AllTestID = allTestID;
    rec.Answer = answer;
    rec.RightAnswer = rightAnswer;
    rec.OtherError = otherError;
    rec.IsReport = reported;
    return rec;
}

QString FormAddress(const LoopbackHttpServer &server)
{
    // The form page's address on this server.
    return server.BaseUrl() + QString::fromLatin1(FormPath);
}

// The feedback form of the publisher: the form page, and an answer to the
// submitted form that accepts or refuses.
void ServeFeedbackForm(LoopbackHttpServer &server, const Response &answer)
{
    server.SetRoute("GET", FormPath, Response::Html(FormPage));
    server.SetRoute("POST", SavePath, answer);
}

// Answers every confirmation with a fixed choice and records each text it was asked about.
class RecordingConfirm : public IPostInfoConfirm
{
public:
    explicit RecordingConfirm(bool answer) : m_answer(answer) {}
    bool ConfirmSend(const QString &info) override
    {
        shown.append(info);
        return m_answer;
    }
    QStringList shown;

private:
    bool m_answer;
};

}  // namespace

// Each _data slot feeds the slot of the same name without the suffix, which runs once per row.
class TestFeedback : public QObject
{
    Q_OBJECT
private slots:
    void storedTextsComeBackUnchanged_data();
    void storedTextsComeBackUnchanged();
    void newIdsFollowTheLargest();
    void updatesRewriteTheirRows();
    void listAndDelete();

    void feedbackText();

    void findHolding_data();
    void findHolding();

    void postInfoToWeb_data();
    void postInfoToWeb();
    void postedFieldsArriveAsSent_data();
    void postedFieldsArriveAsSent();
    void refusedConnectionFails();
    void confirmationComesFirst();
    void largePages_data();
    void largePages();

    void reportOne_data();
    void reportOne();
    void reportAll();

    void exportFile();
};

// ---------------------------------------------------------------- error records

void TestFeedback::storedTextsComeBackUnchanged_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("rightAnswer");
    QTest::addColumn<QString>("otherError");
    // The expected column holds the texts as read back, which may differ from what was stored.
    QTest::addColumn<QString>("expected");  // the three texts as read back, joined by "|"

    // Single and double quotes must be stored as data without breaking the statement.
    QTest::newRow("quotes") << u"A'B"_s << u"it's \"C\""_s << u"''"_s << u"A'B|it's \"C\"|''"_s;
    QTest::newRow("line breaks") << u"A"_s << u"B\r\nC"_s << u"第一行\n第二行\r\n第三行"_s
                                 << u"A|B\r\nC|第一行\n第二行\r\n第三行"_s;
    // Text that looks like SQL or like the store's placeholders must come back literally, and the
    // table must survive it.
    QTest::newRow("SQL and placeholders as data")
        << u"{RightAnswer}"_s << u"?"_s << u"{IsReport}'); DELETE FROM ReportError; --"_s
        << u"{RightAnswer}|?|{IsReport}'); DELETE FROM ReportError; --"_s;
    // Empty texts are stored and read back empty.
    QTest::newRow("empty") << QString() << QString() << QString() << u"||"_s;
    // Leading and trailing white space, tabs and CRLF included, is trimmed when the record is read
    // back.
    QTest::newRow("read back trimmed") << u"  正确答案：B  "_s << u"\tC\r\n"_s << u" x "_s << u"正确答案：B|C|x"_s;
}

void TestFeedback::storedTextsComeBackUnchanged()
{
    QFETCH(QString, answer);
    QFETCH(QString, rightAnswer);
    QFETCH(QString, otherError);
    QFETCH(QString, expected);

    FixtureBank bank;
    TReportError errors(bank.DbFile());
    TReportErrorRec rec = Record(42, answer, rightAnswer, otherError, true);
    rec.IsExport = true;  // never stored
    // AddError returns the new record's id, which is 1 in an empty table.
    QCOMPARE(errors.AddError(rec), 1);

    TReportErrorRec loaded;
    errors.LoadErrorOfTest(42, loaded);
    // Read back, IsReport survives while IsExport comes back false; ListErrors gives the same
    // single record.
    QCOMPARE(Describe(loaded), u"1|42|"_s + expected + u"|reported|-"_s);
    QCOMPARE(DescribeAll(errors.ListErrors()), QStringList{Describe(loaded)});
}

void TestFeedback::newIdsFollowTheLargest()
{
    FixtureBank bank;
    TReportError errors(bank.DbFile());
    // An empty table gives 0 here, yet the first AddError returns 1.
    QCOMPARE(errors.GetNewID(), 0);
    QCOMPARE(errors.AddError(Record(1, u"A"_s, u"B"_s, QString())), 1);
    QCOMPARE(errors.AddError(Record(2, u"A"_s, u"B"_s, QString())), 2);
    // A row inserted directly with id 7 makes the next id 8: ids follow the largest one present.
    bank.Exec(u"INSERT INTO ReportError VALUES (7,3,'A','B','','FALSE','FALSE')"_s);
    QCOMPARE(errors.AddError(Record(4, u"A"_s, u"B"_s, QString())), 8);

    TReportErrorRec missing = Record(5, u"kept"_s, QString(), QString());
    missing.ReportErrorID = 3;
    // Loading a question with no record sets ReportErrorID to -1, overwriting the 3 set before.
    errors.LoadErrorOfTest(99, missing);
    QCOMPARE(missing.ReportErrorID, -1);
}

void TestFeedback::updatesRewriteTheirRows()
{
    FixtureBank bank;
    TReportError errors(bank.DbFile());
    errors.AddError(Record(10, u"A"_s, u"B"_s, u"旧"_s));
    errors.AddError(Record(20, u"C"_s, u"D"_s, u"旧"_s, true));

    // By id: the question id moves with the rest.
    errors.UpdateErrorByID(Record(30, u"C2"_s, u"D2"_s, u"新'的"_s), 2);
    // By question: the record's own question id is not written.
    errors.UpdateErrorOfTest(Record(77, u"A2"_s, u"B2"_s, u"新\r\n的"_s, true), 10);
    // Listed by id; record 1 takes the new texts and flag but keeps question 10, and record 2 now
    // belongs to question 30.
    const QStringList expected = {u"1|10|A2|B2|新\r\n的|reported|-"_s, u"2|30|C2|D2|新'的|-|-"_s};
    QCOMPARE(DescribeAll(errors.ListErrors()), expected);

    // A question without a record: nothing changes, nothing fails.
    errors.UpdateErrorOfTest(Record(99, u"X"_s, u"Y"_s, u"Z"_s), 99);
    QCOMPARE(DescribeAll(errors.ListErrors()), expected);
}

void TestFeedback::listAndDelete()
{
    FixtureBank bank;
    TReportError errors(bank.DbFile());
    // Three records get ids 1, 2 and 3 for questions 5, 6 and 7.
    for (int question : {5, 6, 7})
        errors.AddError(Record(question, QString::number(question), QString(), QString()));
    errors.DeleteByID(2);
    errors.DeleteByID(42);  // no such record: nothing to delete

    const TReportErrorArr left = errors.ListErrors();
    // Ids are not renumbered after a delete: 1 and 3 remain.
    QCOMPARE(DescribeAll(left), (QStringList{u"1|5|5|||-|-"_s, u"3|7|7|||-|-"_s}));
}

// ---------------------------------------------------------------- feedback text

void TestFeedback::feedbackText()
{
    FixtureBank bank;
    // The globe supplies the application name, version and database version that go into the text.
    bank.BuildGlobe();
    const TReportTestError reporter;
    // A header line and key=value lines joined by CRLF; '%d' passes through unformatted and the
    // multi-line text is not escaped.
    QCOMPARE(reporter.BuildFeedbackText(12, u"A"_s, u"B%d"_s, u"第一行\r\n第二行"_s),
             u"[错误反馈]\r\nAllTestID=12\r\nAppEName=QuizoraTest\r\nAppVersion=1.0\r\nDbVersion=2026.12\r\n"
             "Answer=A\r\nRightAnswer=B%d\r\nOtherError=第一行\r\n第二行"_s);
    // Version text is the application name followed directly by its version.
    QCOMPARE(TReportTestError::VersionText(), u"QuizoraTest1.0"_s);
    // The address is the globe's base address with the form page's path appended.
    QCOMPARE(TReportTestError::FeedbackAddress(), u"http://127.0.0.1:1/TestErrInfo/RegInfo_InSert.asp"_s);
}

// ---------------------------------------------------------------- reading forms

void TestFeedback::findHolding_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("controlName");
    // The expected column is DescribeForm of the controls Info, Version, Add and q.
    QTest::addColumn<QString>("expected");  // DescribeForm of the controls Info, Version, Add, q

    // Elements left open and unquoted values: a value stops at white space, so 'a b' gives 'a';
    // the type is lower-cased, and a select has no type and an empty value.
    QTest::newRow("unclosed tags, unquoted attributes")
        << u"<form action=go.asp?a=1 method=post><p><input name=Info type=TEXT value=a b><div><select name=Version"
           "><option>1<input name=Add type=submit value='提交'>"_s
        << u"Info"_s << u"go.asp?a=1|input:text:Info=a;select::Version=;input:submit:Add=提交"_s;
    // Named and numeric references are decoded in attributes, the action included; a bare '&amp'
    // without a semicolon still decodes.
    QTest::newRow("character references")
        << u"<form action=\"s.asp?x=1&amp;y=2\"><input name=Info value=\"a&amp;b &lt;&#x4E2D;&#25991;&gt; "
           "&quot;&copy;&quot; &amp\"><button name=Add value='&#39;'>ok</button></form>"_s
        << u"Info"_s << u"s.asp?x=1&y=2|input:text:Info=a&b <中文> \"©\" &;button:submit:Add='"_s;
    // Names match regardless of case but are reported as written; an input defaults to type text
    // and a button to submit.
    QTest::newRow("name in any letter case, defaults of the type")
        << u"<FORM ACTION=X><INPUT NAME=INFO><BUTTON NAME=add>go</BUTTON><SELECT NAME=Version></SELECT></FORM>"_s
        << u"info"_s << u"X|input:text:INFO=;select::Version=;button:submit:add="_s;
    // The form holding the named control is returned, not the first form of the page.
    QTest::newRow("the control in the second form")
        << u"<form action=/Search.asp><input name=q></form><form action=Save.asp><input name=Info></form>"_s
        << u"Info"_s << u"Save.asp|input:text:Info="_s;
    // When two forms hold the control, the first one wins.
    QTest::newRow("first of two forms holding it")
        << u"<form action=1><input name=Info></form><form action=2><input name=Info></form>"_s << u"Info"_s
        << u"1|input:text:Info="_s;
    // A form tag inside a form is dropped; the outer one ends at the first </form>.
    QTest::newRow("nested form tag ignored")
        << u"<form action=outer><form action=inner><input name=Info></form><input name=Version></form>"_s << u"Info"_s
        << u"outer|input:text:Info="_s;
    // Closing the div ends the form element, yet Info, before '</form>', still belongs to it;
    // Version, after '</form>', does not.
    QTest::newRow("form closed by an enclosing element keeps its controls")
        << u"<div><form action=a><input name=q></div><input name=Info></form><input name=Version>"_s << u"Info"_s
        << u"a|input:text:Info=;input:text:q="_s;
    // A form placed directly in a table still holds the input in its row, and '</form>' inside a
    // script is only script text.
    QTest::newRow("form between table rows")
        << u"<table><form action=t><tr><td><script>var s = '</form>';</script><input name=Info></td></tr></form>"
           "</table><input name=Version>"_s
        << u"Info"_s << u"t|input:text:Info="_s;
    // A control's form attribute ties it to the form with that id wherever the control stands, so
    // form a is returned holding only Info.
    QTest::newRow("form attribute")
        << u"<form id=f action=a></form><form action=b><input name=Info form=f><input name=Version></form>"_s
        << u"Info"_s << u"a|input:text:Info="_s;
    // When the first element with the id is not a form, the control belongs to no form.
    QTest::newRow("form attribute naming no form")
        << u"<p id=f></p><form id=f action=a></form><form action=b><input name=Info form=f></form>"_s << u"Info"_s
        << u"none"_s;
    // Controls outside every form don't count, even with the right name.
    QTest::newRow("controls outside any form")
        << u"<input name=Info><form action=x><input name=q></form><textarea name=Info></textarea>"_s << u"Info"_s
        << u"none"_s;
    // Controls inside comments, scripts and templates are ignored, even a template inside a form.
    QTest::newRow("comments, scripts and templates hold no controls")
        << u"<form action=x><input name=q></form><!-- <form action=c><input name=Info></form> -->"
           "<script>document.write('<form action=s><input name=Info></form>')</script>"
           "<template><form action=t><input name=Info></form></template><form action=y><template>"
           "<input name=Info></template></form>"_s
        << u"Info"_s << u"none"_s;
    // Bare "&"s once made reading a value take time growing with the square of its length.
    const QString ampersands = QString(100000, u'&') + u"&#"_s.repeated(50000);
    // The value must come back unchanged: bare ampersands and '&#' with no digits are not
    // references.
    QTest::newRow("200 KB of bare ampersands")
        << u"<form action=x><input name=Info value=\""_s + ampersands + u"\"></form>"_s << u"Info"_s
        << u"x|input:text:Info="_s + ampersands;
    // 60000 unclosed elements before the form make the page too much markup for its size, and no
    // form is reported.
    QTest::newRow("too much markup for its size")
        << u"<b>"_s.repeated(60000) + u"<form action=x><input name=Info></form>"_s << u"Info"_s << u"none"_s;
}

void TestFeedback::findHolding()
{
    QFETCH(QString, html);
    QFETCH(QString, controlName);
    QFETCH(QString, expected);

    const QStringList names = {u"Info"_s, u"Version"_s, u"Add"_s, u"q"_s};
    // The found form is described over the four names and compared as one line.
    QCOMPARE(DescribeForm(THtmlForm::FindHolding(html, controlName), names), expected);
}

// ---------------------------------------------------------------- web-form posting

void TestFeedback::postInfoToWeb_data()
{
    QTest::addColumn<Response>("formPage");
    QTest::addColumn<Response>("answerPage");
    QTest::addColumn<bool>("shortTimeout");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("requests");

    const QString get = u"GET /TestErrInfo/RegInfo_InSert.asp"_s;
    // The '&amp;' of the action arrives decoded, and the relative action is resolved against the
    // form page's folder.
    const QString post = u"POST /TestErrInfo/RegInfo_Save.asp?From=quizora&Step=2"_s;
    const Response form = Response::Html(FormPage);

    // Each row gives the form page, the answer to the post, whether the short timeout applies, the
    // result code and the request lines the server must see.
    QTest::newRow("sent") << form << Response::Html(SuccessPage) << false << int(PostInfoSent)
                          << QStringList{get, post};
    // The redirect is followed with a GET, and the page it leads to is judged.
    QTest::newRow("sent, answer after a redirection")
        << form << Response::Redirect(DonePath) << false << int(PostInfoSent)
        << QStringList{get, post, u"GET /TestErrInfo/Done.asp"_s};
    // The header's charset outweighs the form page's own (UTF-8) meta tag.
    QTest::newRow("sent, pages in GB2312")
        << Gb2312Page(FormPage, "text/html; charset=gb2312")
        << Gb2312Page(u"<html><head><meta charset=gb2312></head><body>信息提交成功</body></html>"_s, "text/html")
        << false << int(PostInfoSent) << QStringList{get, post};
    // Without an action the form posts back to its own page.
    QTest::newRow("form without action posts to its page")
        << Response::Html(FormPageWithoutAction) << Response::Html(SuccessPage) << false << int(PostInfoSent)
        << QStringList{get, u"POST /TestErrInfo/RegInfo_InSert.asp"_s};
    // An answer lacking the success wording counts as a failure.
    QTest::newRow("answer without the success text")
        << form << Response::Html(RefusedPage) << false << int(PostInfoFailed) << QStringList{get, post};
    // A page lacking 信息 is not taken as the form page, and nothing is posted.
    QTest::newRow("page without 信息: nothing submitted")
        << Response::Html(u"<html><body>Service unavailable</body></html>"_s) << Response::Html(SuccessPage) << false
        << int(PostInfoFailed) << QStringList{get};
    QTest::newRow("page with 信息 but without the form")
        << Response::Html(u"<html><body>信息</body></html>"_s) << Response::Html(SuccessPage) << false
        << int(PostInfoFailed) << QStringList{get};
    // A status of 500 fails before any form is read.
    QTest::newRow("form page with an error status") << Response::Html(FormPage, 500) << Response::Html(SuccessPage)
                                                    << false << int(PostInfoFailed) << QStringList{get};
    // Silent answers need the short timeout so the case ends; running out of time yields a failure
    // code, not an exception.
    QTest::newRow("form page never comes")
        << Response::Silent() << Response::Html(SuccessPage) << true << int(PostInfoFailed) << QStringList{get};
    QTest::newRow("answer never comes") << form << Response::Silent() << true << int(PostInfoFailed)
                                        << QStringList{get, post};
}

void TestFeedback::postInfoToWeb()
{
    QFETCH(Response, formPage);
    QFETCH(Response, answerPage);
    QFETCH(bool, shortTimeout);
    QFETCH(int, expected);
    QFETCH(QStringList, requests);

    LoopbackHttpServer server;
    server.SetRoute("GET", FormPath, formPage);
    // Routes for both possible post targets, so the request lines alone show which one was used.
    server.SetRoute("POST", FormPath, answerPage);
    server.SetRoute("POST", SavePath, answerPage);
    server.SetRoute("GET", DonePath, Response::Html(SuccessPage));

    // No confirmation object is passed, so the text is sent without asking.
    const int result = PostInfoToWeb(FormAddress(server), u"[错误反馈]"_s, u"QuizoraTest1.0"_s, nullptr,
                                     shortTimeout ? ShortTimeout : AnsweredTimeout);
    QCOMPARE(result, expected);
    QCOMPARE(server.RequestLines(), requests);
}

void TestFeedback::postedFieldsArriveAsSent_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("version");

    // Chinese text and mixed line ends must arrive unchanged.
    QTest::newRow("Chinese and line breaks")
        << u"[错误反馈]\r\nAllTestID=3\r\nOtherError=第一行\r\n第二行\n第三行"_s << u"Quizora测试1.0"_s;
    // Characters that carry meaning in form encoding must be escaped so they arrive literally.
    QTest::newRow("form separators and escapes") << u"a&b=c+d %20e%"_s << u"V&=+%2B 1"_s;
    // An empty Info is still posted.
    QTest::newRow("empty") << QString() << u" "_s;
}

void TestFeedback::postedFieldsArriveAsSent()
{
    QFETCH(QString, info);
    QFETCH(QString, version);

    LoopbackHttpServer server;
    ServeFeedbackForm(server, Response::Html(SuccessPage));
    QCOMPARE(PostInfoToWeb(FormAddress(server), info, version, nullptr, AnsweredTimeout), int(PostInfoSent));

    // The last request the server received is the post.
    const LoopbackHttpServer::Request &posted = server.Requests().constLast();
    QCOMPARE(posted.ContentType, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The submit control's name and value go along with the two filled fields, and the body holds
    // exactly these three.
    const QHash<QString, QString> expected = {{u"Info"_s, info}, {u"Version"_s, version}, {u"Add"_s, u"提交"_s}};
    QCOMPARE(DecodeForm(posted.Body), expected);
}

void TestFeedback::refusedConnectionFails()
{
    // A port with nothing listening: the refused connection must give a failure code, neither
    // hanging nor throwing.
    const QString address =
        u"http://127.0.0.1:%1/TestErrInfo/RegInfo_InSert.asp"_s.arg(LoopbackHttpServer::UnusedPort());
    QCOMPARE(PostInfoToWeb(address, u"info"_s, u"v"_s, nullptr, AnsweredTimeout), int(PostInfoFailed));
}

void TestFeedback::confirmationComesFirst()
{
    LoopbackHttpServer server;
    ServeFeedbackForm(server, Response::Html(SuccessPage));

    RecordingConfirm declining(false);
    QCOMPARE(PostInfoToWeb(FormAddress(server), u"要发送的信息"_s, u"v"_s, &declining, AnsweredTimeout),
             int(PostInfoCancelled));
    QCOMPARE(declining.shown, QStringList{u"要发送的信息"_s});
    // Declined: the text was shown once, and no request at all, not even the GET, reached the
    // server.
    QVERIFY(server.Requests().isEmpty());

    RecordingConfirm accepting(true);
    QCOMPARE(PostInfoToWeb(FormAddress(server), u"要发送的信息"_s, u"v"_s, &accepting, AnsweredTimeout),
             int(PostInfoSent));
    // Accepted: exactly one form was posted.
    QCOMPARE(PostedForms(server).size(), 1);
}

// Pages over 2 MiB are not read at all.
void TestFeedback::largePages_data()
{
    QTest::addColumn<Response>("formPage");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("requests");

    // At the limit the page is read, the form posted and the success message shown; one byte more
    // and only the GET is made.
    QTest::newRow("page of 2 MiB") << PaddedFormPage(MaxPageBytes) << QStringList{SentMessage} << 2;
    QTest::newRow("page over 2 MiB") << PaddedFormPage(MaxPageBytes + 1) << QStringList{FailedMessage} << 1;
}

void TestFeedback::largePages()
{
    QFETCH(Response, formPage);
    QFETCH(QStringList, messages);
    QFETCH(int, requests);

    FixtureBank bank;
    bank.BuildGlobe();
    LoopbackHttpServer server;
    // Points the reporter's base address at this server.
    Globe().AppInfo.ErrInfoUrl = server.BaseUrl();
    server.SetRoute("GET", FormPath, formPage);
    server.SetRoute("POST", SavePath, Response::Html(SuccessPage));
    RecordingMessageSink sink;

    // A new record never reported before, so no question comes ahead of the send.
    TReportTestError(AnsweredTimeout).ReportOne(5, u"A"_s, u"B"_s, QString(), true, false);
    QCOMPARE(sink.messages, messages);
    QCOMPARE(server.Requests().size(), requests);
}

// ---------------------------------------------------------------- sending records

void TestFeedback::reportOne_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("serverAccepts");
    QTest::addColumn<bool>("posted");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("messages");

    // answers are the replies the sink gives to its questions in order; messages are everything it
    // was shown.
    QTest::newRow("new, sent") << true << false << QList<bool>{} << true << true << true << QStringList{SentMessage};
    QTest::newRow("new, refused") << true << false << QList<bool>{} << false << true << false
                                  << QStringList{FailedMessage};
    QTest::newRow("stored, not sent before")
        << false << false << QList<bool>{} << true << true << true << QStringList{SentMessage};
    // A record sent before asks first; a yes sends it again.
    QTest::newRow("sent before, sent again")
        << false << true << QList<bool>{true} << true << true << true << QStringList{AskAgainQuestion, SentMessage};
    // Declining leaves nothing posted and makes ReportOne return false.
    QTest::newRow("sent before, declined")
        << false << true << QList<bool>{false} << true << false << false << QStringList{AskAgainQuestion};
}

void TestFeedback::reportOne()
{
    QFETCH(bool, isNew);
    QFETCH(bool, reported);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, serverAccepts);
    QFETCH(bool, posted);
    QFETCH(bool, expected);
    QFETCH(QStringList, messages);

    FixtureBank bank;
    // An existing record with id 4 for question 5, its report flag taken from the case.
    if (!isNew)
        bank.Exec(
            FormatText(u"INSERT INTO ReportError VALUES (4,5,'旧','旧','旧','%s','FALSE')"_s, {BoolToText(reported)}));
    bank.BuildGlobe();
    LoopbackHttpServer server;
    Globe().AppInfo.ErrInfoUrl = server.BaseUrl();
    ServeFeedbackForm(server, Response::Html(serverAccepts ? SuccessPage : RefusedPage));
    RecordingMessageSink sink;
    // The sink answers questions from this list in order.
    sink.nextAnswers = answers;

    TReportTestError reporter(AnsweredTimeout);
    // Ampersand, quotes and a line break must arrive unchanged in the posted text and in the
    // stored row.
    const QString otherError = u"题干有误 & 选项\"C\"重复\r\n第二行"_s;
    QCOMPARE(reporter.ReportOne(5, u"A"_s, u"B"_s, otherError, isNew, reported), expected);
    QCOMPARE(sink.messages, messages);

    // Sent only when not declined, with the feedback text and the version.
    const auto forms = PostedForms(server);
    // Exactly one post when sending went ahead, none when declined.
    QCOMPARE(forms.size(), posted ? 1 : 0);
    if (posted) {
        QCOMPARE(forms.first().value(u"Info"_s), reporter.BuildFeedbackText(5, u"A"_s, u"B"_s, otherError));
        QCOMPARE(forms.first().value(u"Version"_s), u"QuizoraTest1.0"_s);
    }

    // Stored either way, reported only when sent.
    TReportError errors;
    // A new record gets id 1; an existing one keeps id 4.
    const QString id = isNew ? u"1"_s : u"4"_s;
    // The stored row takes the new texts either way and is marked reported only when the send
    // succeeded.
    QCOMPARE(DescribeAll(errors.ListErrors()),
             QStringList{id + u"|5|A|B|"_s + otherError + (expected ? u"|reported|-"_s : u"|-|-"_s)});
}

void TestFeedback::reportAll()
{
    FixtureBank bank;
    // Three records, the second one already reported.
    bank.Exec({u"INSERT INTO ReportError VALUES (1,11,'A','B','','FALSE','FALSE')"_s,
               u"INSERT INTO ReportError VALUES (2,12,'A','C','','TRUE','FALSE')"_s,
               u"INSERT INTO ReportError VALUES (3,13,'A','D','','FALSE','FALSE')"_s});
    bank.BuildGlobe();
    LoopbackHttpServer server;
    Globe().AppInfo.ErrInfoUrl = server.BaseUrl();
    server.SetRoute("GET", FormPath, Response::Html(FormPage));
    bool acceptAll = false;
    // Accepts only question 11 until acceptAll is set, so one unsent record is refused on the
    // first pass.
    server.SetHandler("POST", SavePath, [&acceptAll](const LoopbackHttpServer::Request &request) {
        const bool accept = acceptAll || DecodeForm(request.Body).value(u"Info"_s).contains(u"AllTestID=11"_s);
        return Response::Html(accept ? SuccessPage : RefusedPage);
    });
    RecordingMessageSink sink;
    TReportTestError reporter(AnsweredTimeout);
    // Reads the report flags from the table afresh, apart from the list passed to ReportAll.
    const auto storedFlags = [] { return ReportFlags(TReportError().ListErrors()); };
    // Takes the second line of each posted text, the AllTestID line, to show which questions were
    // sent.
    const auto sentQuestions = [&server] {
        QStringList questions;
        for (const auto &form : PostedForms(server))
            questions.append(form.value(u"Info"_s).section(u"\r\n"_s, 1, 1));
        return questions;
    };

    // Only the unsent ones go, in list order; the refused one stays unsent.
    TReportErrorArr errors = TReportError().ListErrors();
    QCOMPARE(reporter.ReportAll(errors), u"要反馈的数据有2条，成功反馈1条。"_s);
    QCOMPARE(sentQuestions(), (QStringList{u"AllTestID=11"_s, u"AllTestID=13"_s}));
    const QList<bool> afterFirst = {true, true, false};
    // ReportAll updates the flags in the list it was given as well as in the table.
    QCOMPARE(ReportFlags(errors), afterFirst);
    QCOMPARE(storedFlags(), afterFirst);

    acceptAll = true;
    // The second pass sends only the record refused before.
    QCOMPARE(reporter.ReportAll(errors), u"要反馈的数据有1条，成功反馈1条。"_s);
    QCOMPARE(ReportFlags(errors), (QList<bool>{true, true, true}));
    QCOMPARE(storedFlags(), (QList<bool>{true, true, true}));

    const qsizetype requestsSoFar = server.Requests().size();
    // With nothing left unsent, no request is made and only the summary comes back.
    QCOMPARE(reporter.ReportAll(errors), u"没有反馈任何数据，您原先已经反馈过全部数据了。"_s);
    QCOMPARE(server.Requests().size(), requestsSoFar);
    // ReportAll shows no messages of its own; its result is the returned summary.
    QVERIFY(sink.messages.isEmpty());
    // Sending never sets the export flag.
    for (const TReportErrorRec &rec : TReportError().ListErrors())
        QVERIFY(!rec.IsExport);
}

// ---------------------------------------------------------------- export file

void TestFeedback::exportFile()
{
    FixtureBank bank;
    bank.BuildGlobe();
    // The second record's text holds CRLF and a backslash, and its right answer is empty.
    TReportErrorArr errors = {Record(12, u"A"_s, u"B"_s, u"选项重复"_s),
                              Record(15, u"正确"_s, QString(), u"第一行\r\n第二行 C:\\temp"_s, true)};
    // The ids are set by hand; the export uses them as section names.
    errors[0].ReportErrorID = 3;
    errors[1].ReportErrorID = 7;
    QTemporaryDir dir;
    const QString fileName = dir.filePath(u"错误反馈.txt"_s);
    TReportTestError().ExportErrors(errors, fileName);

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        QString::fromUtf8(file.readAll()),
        u"[AppInfo]\r\nAppEName=QuizoraTest\r\nAppVersion=1.0\r\nDbVersion=2026.12\r\n"
        "\r\n[3]\r\nAllTestID=12\r\nAnswer=A\r\nRightAnswer=B\r\nOtherError=选项重复\r\n"
        "\r\n[7]\r\nAllTestID=15\r\nAnswer=正确\r\nRightAnswer=\r\nOtherError=第一行\\r\\n第二行 C:\\\\temp\r\n"_s);

    // A standard INI reader gets the sections and the texts back.
    QSettings ini(fileName, QSettings::IniFormat);
    QCOMPARE(ini.childGroups(), (QStringList{u"3"_s, u"7"_s, u"AppInfo"_s}));
    // QSettings undoes the escapes and returns the original text with its line break and
    // backslash.
    QCOMPARE(ini.value(u"7/OtherError"_s).toString(), errors[1].OtherError);
    QCOMPARE(ini.value(u"AppInfo/AppEName"_s).toString(), u"QuizoraTest"_s);

    // A path into a folder that doesn't exist throws EInOutError.
    QVERIFY_THROWS_EXCEPTION(EInOutError, TReportTestError().ExportErrors(errors, dir.filePath(u"no/such/x.txt"_s)));
}

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// a class declared in this source file.
QTEST_GUILESS_MAIN(TestFeedback)
#include "test_feedback.moc"
