// The paper dialogs: star rating, question filter, result page and error
// report, built on a small keyed bank and driven through their controls from
// their static entries, as the windows open them.
#include <QtTest>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/context/TGlobe.h"
#include "ui/forms/TFileDialog.h"
#include "ui/html/THtmlView.h"
#include "ui/practice/TfrmFilterTest.h"
#include "ui/practice/TfrmGetTestError.h"
#include "ui/practice/TfrmTestStar.h"
#include "ui/practice/TfrmTest_Result.h"

using namespace Qt::StringLiterals;

using UiTestSupport::Child;

namespace {

// Returns the first radio button whose caption matches exactly; qFatal ends the test run, so a
// missing caption stops everything instead of returning null.
QRadioButton *RadioByText(QWidget &dialog, const QString &text)
{
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    qFatal("no radio button %s", qPrintable(text));
}

// Keeps the order of the filter's Styles, so comparisons in filter check both the chosen styles
// and the order in which the dialog lists them.
QStringList StyleNames(const TTestStyleArr &styles)
{
    QStringList names;
    for (const TTestStyleRec &style : styles)
        names.append(style.Style);
    return names;
}

}  // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void starPreselectsAndAcceptsClick();
    void starWithoutRatingChecksNone();
    void filter_data();
    void filter();
    void errorNeedsRightAnswerOrOtherError();
    void resultShowsPage();
    void resultReviewButton();
    void dialogsWithoutAnswerAreRejected();
    void fileDialogsTakeQueuedNames();

private:
    std::unique_ptr<FixtureBank> m_bank;
};

void TestDialogs::initTestCase()
{
    // One bank serves every test in this class, so the Style rows inserted here are seen by all of
    // them.
    m_bank = std::make_unique<FixtureBank>();
    // Sort order differs from id order, so the list order is the bank's order.
    m_bank->Exec(u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
                 "(1,'单选题',1,'','ATEST',2),(2,'多选题',2,'','XTEST',3),(3,'判断题',1,'','PDTEST',1)"_s);
    // The globe is built after the insert so that it loads the three styles.
    m_bank->BuildGlobe();
}

void TestDialogs::cleanupTestCase()
{
    m_bank.reset();
}

void TestDialogs::starPreselectsAndAcceptsClick()
{
    DialogAnswers answers;
    // The handler replaces the dialog's own run; its return value is what Ask sees as the dialog's
    // result.
    answers.On<TfrmTestStar>([](TfrmTestStar &dialog) {
        // QCOMPARE and QVERIFY return from the enclosing function on failure, and the handler must
        // return an int, so the checks run in an inner void lambda.
        [&] {
            QCOMPARE(dialog.windowTitle(), u"星级评定"_s);
            QVERIFY(Child<QRadioButton>(dialog, u"rbThreeStar"_s)->isChecked());
            QCOMPARE(Child<QRadioButton>(dialog, u"rbThreeStar"_s)->text(), u"☆☆☆"_s);
            QVERIFY(!Child<QPushButton>(dialog, u"btnOK"_s)->isVisibleTo(&dialog));
            QVERIFY(!Child<QPushButton>(dialog, u"btnCancel"_s)->isVisibleTo(&dialog));
        }();
        // No OK button is visible, so clicking a star both sets the rating and closes the dialog
        // as accepted.
        RadioByText(dialog, u"☆☆☆☆☆"_s)->click();
        return dialog.result();
    });
    // A rating of 3 is passed in to check that the matching button, rbThreeStar, starts checked.
    int rating = 3;
    QVERIFY(TfrmTestStar::Ask(rating, nullptr));
    QCOMPARE(answers.shown, QStringList{u"TfrmTestStar"_s});
    QCOMPARE(rating, 5);
}

void TestDialogs::starWithoutRatingChecksNone()
{
    DialogAnswers answers;
    answers.On<TfrmTestStar>([](TfrmTestStar &dialog) {
        // All five buttons exist but none is checked when the rating passed in is 0.
        const QList<QRadioButton *> buttons = dialog.findChildren<QRadioButton *>();
        [&] {
            QCOMPARE(buttons.size(), 5);
            for (const QRadioButton *button : buttons)
                QVERIFY2(!button->isChecked(), qPrintable(button->text()));
        }();
        dialog.show();
        // Closing without a click leaves the dialog rejected, so Ask returns false and the rating
        // stays 0.
        dialog.close();
        return dialog.result();
    });
    int rating = 0;
    QVERIFY(!TfrmTestStar::Ask(rating, nullptr));
    QCOMPARE(rating, 0);
}

void TestDialogs::filter_data()
{
    // Rows are indexes into lvStyleRange, which follows Sortid: row 0 is 判断题, row 1 is 单选题 and row
    // 2 is 多选题. For example, unticking row 1 leaves 判断题 and 多选题.
    QTest::addColumn<QList<int>>("untickedRows");
    QTest::addColumn<QString>("range");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<int>("testRange");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("all styles, favourites")
        << QList<int>{} << u"收藏夹"_s << true << QStringList{u"判断题"_s, u"单选题"_s, u"多选题"_s} << 5 << 1
        << QStringList{};
    QTest::newRow("one unticked, all questions")
        << QList<int>{1} << u"全部试题"_s << true << QStringList{u"判断题"_s, u"多选题"_s} << 1 << 8 << QStringList{};
    QTest::newRow("one unticked, wrong ones")
        << QList<int>{0} << u"错题重做"_s << true << QStringList{u"单选题"_s, u"多选题"_s} << 3 << 9 << QStringList{};
    // With nothing ticked, OK shows 请选择题型 and the dialog stays unaccepted. The expected testRange
    // matches the all-questions row because the filter keeps the TestRangeAll set before Ask.
    QTest::newRow("none ticked") << QList<int>{0, 1, 2} << u"练习新题"_s << false << QStringList{} << 1 << 0
                                 << QStringList{u"请选择题型"_s};
}

void TestDialogs::filter()
{
    QFETCH(QList<int>, untickedRows);
    QFETCH(QString, range);
    QFETCH(bool, accepted);
    QFETCH(QStringList, styles);
    QFETCH(int, testRange);
    QFETCH(int, conditions);
    QFETCH(QStringList, messages);

    // Collects the message texts the dialog reports, so a refusal can be checked without a real
    // message box.
    RecordingMessageSink sink;
    DialogAnswers answers;
    QString header;
    bool allQuestionsFirst = false;
    answers.On<TfrmFilterTest>([&](TfrmFilterTest &dialog) {
        auto *list = Child<QTreeWidget>(dialog, u"lvStyleRange"_s);
        header = list->headerItem()->text(0);
        // Read before the handler changes anything, to check that 全部试题 is the range the dialog
        // starts with.
        allQuestionsFirst = RadioByText(dialog, u"全部试题"_s)->isChecked();
        for (int row : untickedRows)
            list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
        RadioByText(dialog, range)->click();
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    // A refused filter leaves the caller's filter as it was.
    TTestFilter filter;
    filter.TestRange = TestRangeAll;
    QCOMPARE(TfrmFilterTest::Ask(filter, nullptr), accepted);
    QCOMPARE(header, u"选择题型"_s);
    QVERIFY(allQuestionsFirst);
    QCOMPARE(sink.messages, messages);
    QCOMPARE(StyleNames(filter.Styles), styles);
    QCOMPARE(int(filter.TestRange), testRange);
    QCOMPARE(int(filter.Conditions), conditions);
}

void TestDialogs::errorNeedsRightAnswerOrOtherError()
{
    RecordingMessageSink sink;
    DialogAnswers answers;
    bool answerReadOnly = false;
    QList<int> results;
    answers.On<TfrmGetTestError>([&](TfrmGetTestError &dialog) {
        answerReadOnly = Child<QPlainTextEdit>(dialog, u"mmoAnswer"_s)->isReadOnly();
        auto *ok = Child<QPushButton>(dialog, u"btnOK"_s);
        // Both the right-answer and other-error fields are still empty, so this click is refused
        // with one message and the result stays Rejected.
        ok->click();
        results << dialog.result();
        // Only the exact empty text is refused.
        Child<QPlainTextEdit>(dialog, u"mmoOtherError"_s)->setPlainText(u" "_s);
        // A single space is not the empty text, so this second click is accepted.
        ok->click();
        results << dialog.result();
        return dialog.result();
    });
    QString answer = u"A"_s;
    QString rightAnswer;
    QString otherError;
    // mmoAnswer is read-only, so the answer comes back unchanged. The empty right answer comes
    // back as a null QString, and the other error comes back as the space typed.
    QVERIFY(TfrmGetTestError::Ask(answer, rightAnswer, otherError, nullptr));
    QVERIFY(answerReadOnly);
    QCOMPARE(results, (QList<int>{QDialog::Rejected, QDialog::Accepted}));
    QCOMPARE(sink.messages, QStringList{u"请填写\"正确答案\"或\"其它错误\""_s});
    QCOMPARE(answer, u"A"_s);
    QCOMPARE(rightAnswer, QString());
    QCOMPARE(otherError, u" "_s);
}

void TestDialogs::resultShowsPage()
{
    // Built and shown directly, without the static entry. Here btnOK is hidden and btnCancel is
    // the default button.
    TfrmTest_Result dialog(nullptr);
    dialog.show();
    QVERIFY(!Child<QPushButton>(dialog, u"btnOK"_s)->isVisible());
    QVERIFY(Child<QPushButton>(dialog, u"btnCancel"_s)->isDefault());

    dialog.ShowPage(u"<html><body><table><tr><td id='score'>得分 80</td></tr></table></body></html>"_s);
    // The page loads asynchronously, so the script query waits for the document first.
    QVERIFY(UiTestSupport::WaitForDocument(*dialog.View()));
    QCOMPARE(UiTestSupport::Evaluate(*dialog.View(), u"document.getElementById('score').textContent"_s).toString(),
             u"得分 80"_s);
    // The page is shown without leaving a Test.html in the globe's MenuPath.
    QVERIFY(!QFile::exists(Globe().MenuPath + u"Test.html"_s));

    Child<QPushButton>(dialog, u"btnCancel"_s)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogs::resultReviewButton()
{
    DialogAnswers answers;
    // Through ShowWithReview, btnOK becomes the visible default button labelled 查看答题情况, and
    // btnCancel is no longer the default.
    answers.On<TfrmTest_Result>([](TfrmTest_Result &dialog) {
        dialog.show();
        auto *review = Child<QPushButton>(dialog, u"btnOK"_s);
        [&] {
            QCOMPARE(review->text(), u"查看答题情况"_s);
            QVERIFY(review->isVisible());
            QVERIFY(review->isDefault());
            QVERIFY(!Child<QPushButton>(dialog, u"btnCancel"_s)->isDefault());
        }();
        review->click();
        return dialog.result();
    });
    // Clicking the review button accepts the dialog, so ShowWithReview returns true.
    QVERIFY(TfrmTest_Result::ShowWithReview(u"<html><body></body></html>"_s, nullptr));
    QCOMPARE(answers.shown.size(), 1);
}

void TestDialogs::dialogsWithoutAnswerAreRejected()
{
    // No handlers are registered: each dialog is still recorded in shown but comes back rejected.
    DialogAnswers answers;
    int rating = 2;
    // A rejected star dialog leaves the rating passed in unchanged.
    QVERIFY(!TfrmTestStar::Ask(rating, nullptr));
    QCOMPARE(rating, 2);
    QVERIFY(!TfrmTest_Result::ShowWithReview(u"<html></html>"_s, nullptr));
    QCOMPARE(answers.shown, (QStringList{u"TfrmTestStar"_s, u"TfrmTest_Result"_s}));
}

// Queued names answer in place of the dialogs; each kind of file is offered
// under its name.
void TestDialogs::fileDialogsTakeQueuedNames()
{
    using TKind = TFileDialog::TKind;
    // Names are queued and taken in order, one per call. The empty one answers the second call as
    // if nothing had been chosen.
    TFileDialog::SetNextFileName(u"/tmp/a.bib"_s);
    TFileDialog::SetNextFileName(QString());
    TFileDialog::SetNextFileName(u"/tmp/a.pdf"_s);
    QCOMPARE(TFileDialog::SaveFileName(nullptr, u"备份"_s, u"a.bib"_s, TKind::Backup), u"/tmp/a.bib"_s);
    // LastFilter follows the kind passed to the latest call, even when that call returned an empty
    // name.
    QCOMPARE(TFileDialog::LastFilter(), u"数据备份文件 (*.bib)"_s);
    QCOMPARE(TFileDialog::OpenFileName(nullptr, u"打开"_s, QString(), TKind::Text), QString());
    QCOMPARE(TFileDialog::LastFilter(), u"文本文件 (*.txt)"_s);
    QCOMPARE(TFileDialog::SaveFileName(nullptr, u"保存"_s, u"a.pdf"_s, TKind::Pdf), u"/tmp/a.pdf"_s);
    QCOMPARE(TFileDialog::LastFilter(), u"PDF 文件 (*.pdf)"_s);
    // All three queued names have been used.
    QCOMPARE(TFileDialog::PendingFileNames(), 0);
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
