// The paper dialogs: star rating, question filter, result page and error
// report, built on a small keyed bank and driven through their controls.
#include <QtTest>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "context/TGlobe.h"
#include "dialogs/TfrmFilterTest.h"
#include "dialogs/TfrmGetTestError.h"
#include "dialogs/TfrmTestStar.h"
#include "dialogs/TfrmTest_Result.h"
#include "html/THtmlView.h"

using namespace Qt::StringLiterals;

namespace {

template <typename T>
T *Child(QWidget &dialog, const QString &name)
{
    T *child = dialog.findChild<T *>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

QRadioButton *RadioByText(QWidget &dialog, const QString &text)
{
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    qFatal("no radio button %s", qPrintable(text));
}

QStringList StyleNames(const TTestStyleArr &styles)
{
    QStringList names;
    for (const TTestStyleRec &style : styles)
        names.append(style.Style);
    return names;
}

} // namespace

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

private:
    std::unique_ptr<FixtureBank> m_bank;
};

void TestDialogs::initTestCase()
{
    m_bank = std::make_unique<FixtureBank>();
    // Sort order differs from id order, so the list order is the bank's order.
    m_bank->Exec(u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
                 "(1,'单选题',1,'','ATEST',2),(2,'多选题',2,'','XTEST',3),(3,'判断题',1,'','PDTEST',1)"_s);
    m_bank->BuildGlobe();
}

void TestDialogs::cleanupTestCase()
{
    m_bank.reset();
}

void TestDialogs::starPreselectsAndAcceptsClick()
{
    TfrmTestStar dialog(3, nullptr);
    QCOMPARE(dialog.windowTitle(), u"星级评定"_s);
    QVERIFY(Child<QRadioButton>(dialog, u"rbThreeStar"_s)->isChecked());
    QCOMPARE(Child<QRadioButton>(dialog, u"rbThreeStar"_s)->text(), u"☆☆☆"_s);
    QVERIFY(!Child<QPushButton>(dialog, u"btnOK"_s)->isVisibleTo(&dialog));
    QVERIFY(!Child<QPushButton>(dialog, u"btnCancel"_s)->isVisibleTo(&dialog));

    RadioByText(dialog, u"☆☆☆☆☆"_s)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Rating(), 5);
}

void TestDialogs::starWithoutRatingChecksNone()
{
    TfrmTestStar dialog(0, nullptr);
    const QList<QRadioButton *> buttons = dialog.findChildren<QRadioButton *>();
    QCOMPARE(buttons.size(), 5);
    for (const QRadioButton *button : buttons)
        QVERIFY2(!button->isChecked(), qPrintable(button->text()));
    dialog.show();
    dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.Rating(), 0);
}

void TestDialogs::filter_data()
{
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
        << QList<int>{1} << u"全部试题"_s << true << QStringList{u"判断题"_s, u"多选题"_s} << 1 << 8
        << QStringList{};
    QTest::newRow("one unticked, wrong ones")
        << QList<int>{0} << u"错题重做"_s << true << QStringList{u"单选题"_s, u"多选题"_s} << 3 << 9
        << QStringList{};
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

    RecordingMessageSink sink;
    TfrmFilterTest dialog(nullptr);
    auto *list = Child<QTreeWidget>(dialog, u"lvStyleRange"_s);
    QCOMPARE(list->headerItem()->text(0), u"选择题型"_s);
    QVERIFY(RadioByText(dialog, u"全部试题"_s)->isChecked());
    for (int row : untickedRows)
        list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
    RadioByText(dialog, range)->click();

    Child<QPushButton>(dialog, u"btnOK"_s)->click();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(sink.messages, messages);
    QCOMPARE(StyleNames(dialog.Filter().Styles), styles);
    QCOMPARE(int(dialog.Filter().TestRange), testRange);
    QCOMPARE(int(dialog.Filter().Conditions), conditions);
}

void TestDialogs::errorNeedsRightAnswerOrOtherError()
{
    RecordingMessageSink sink;
    TfrmGetTestError dialog(nullptr);
    dialog.SetTexts(u"A"_s, QString(), QString());
    QVERIFY(Child<QPlainTextEdit>(dialog, u"mmoAnswer"_s)->isReadOnly());
    auto *ok = Child<QPushButton>(dialog, u"btnOK"_s);

    ok->click();
    QCOMPARE(sink.messages, QStringList{u"请填写\"正确答案\"或\"其它错误\""_s});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // Only the exact empty text is refused.
    Child<QPlainTextEdit>(dialog, u"mmoOtherError"_s)->setPlainText(u" "_s);
    ok->click();
    QCOMPARE(sink.messages.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Answer(), u"A"_s);
    QCOMPARE(dialog.OtherError(), u" "_s);
}

void TestDialogs::resultShowsPage()
{
    TfrmTest_Result dialog(nullptr);
    dialog.show();
    QVERIFY(!Child<QPushButton>(dialog, u"btnOK"_s)->isVisible());
    QVERIFY(Child<QPushButton>(dialog, u"btnCancel"_s)->isDefault());

    dialog.ShowPage(u"<html><body><table><tr><td id='score'>得分 80</td></tr></table></body></html>"_s);
    QVERIFY(UiTestSupport::WaitForDocument(*dialog.View()));
    QCOMPARE(UiTestSupport::Evaluate(*dialog.View(), u"document.getElementById('score').textContent"_s).toString(),
             u"得分 80"_s);
    QVERIFY(!QFile::exists(Globe().MenuPath + u"Test.html"_s));

    Child<QPushButton>(dialog, u"btnCancel"_s)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogs::resultReviewButton()
{
    TfrmTest_Result dialog(nullptr);
    dialog.EnableReview();
    dialog.show();
    auto *review = Child<QPushButton>(dialog, u"btnOK"_s);
    QCOMPARE(review->text(), u"查看答题情况"_s);
    QVERIFY(review->isVisible());
    QVERIFY(review->isDefault());
    QVERIFY(!Child<QPushButton>(dialog, u"btnCancel"_s)->isDefault());

    review->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
