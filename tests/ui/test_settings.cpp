// The style-score dialog and the display settings: the score editors and
// their rules, what "确定" stores, the display-settings controls with their
// preview, the rewrite of the style sheet, and the ways to both windows.
#include <QtTest>

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/catalog/TTestUserSetting.h"
#include "core/context/TGlobe.h"
#include "core/css/DisplaySettings.h"
#include "ui/html/THtmlView.h"
#include "ui/html/TfrmSetHTMLSetting.h"
#include "ui/main/TfrmMain.h"
#include "ui/practice/TfrmTest.h"
#include "ui/settings/TfrmUserSetting.h"
#include "ui/widgets/THintControl.h"
#include "ui/widgets/TPictureButton.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;
using UiTestSupport::Child;
using UiTestSupport::Evaluate;

namespace {

// Compared word for word with what the dialogs send through hintRequested or show in the hint
// balloon, so any change to a dialog's wording must be repeated here. DigitsHint comes when a
// non-digit key is typed into a number field.
const QString DigitsHint = u"只能输入数字"_s;
const QString ScoreRangeHint = u"题型分值的范围为：1～100"_s;
const QString LineHeightHint = u"行间距的范围为：120～400"_s;
// Sent to the message sink when "确定" meets a score of 0 or 100. Leaving an editor accepts 100, but
// confirming refuses it, as the data rows of the two score tests show.
const QString RangeMessage = u"请正确填写题型的分值，分值必须大于0并且小于100"_s;

// Keyboard tests need an active window, because focus changes and Tab only reach it. Returns false
// if activation never happens within the wait, so callers can QVERIFY it or answer 0 from a dialog
// handler.
bool ShowActive(QWidget &dialog)
{
    dialog.show();
    dialog.activateWindow();
    return UiTestSupport::WaitFor([&dialog] { return QApplication::activeWindow() == &dialog; });
}

// Nine styles: two columns, of 7 and 2 editors.
void AddNineStyles(const FixtureBank &bank)
{
    // Sortid equals StyleID, which fixes the editor order and the tags 1 to 9. The fractional and
    // whole scores check the one-decimal display ("2.5", "10.0").
    bank.Exec(u"INSERT INTO Style (StyleID,Style,Score,Explain,Type,Sortid) VALUES "
              "(1,'单选题',1,'','ATEST',1),(2,'多选题',2.5,'','XTEST',2),(3,'共用题干单选题',1,'','A3TEST',3),"
              "(4,'案例分析题',10,'','A3TEST',4),(5,'共用备选答案题',1,'','BTEST',5),(6,'判断题',1,'','PDTEST',6),"
              "(7,'填空题',1,'','TKTEST',7),(8,'简答题',5,'','JDTEST',8),(9,'名词解释',2,'','JDTEST',9)"_s);
}

// Truncates and writes the raw bytes. A failed open records the failure and returns from this
// helper only; the caller carries on.
void WriteText(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives a marker text instead of an empty array when the file cannot be opened, so a byte
// comparison fails with a readable difference.
QByteArray ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

// Reads the body's inline style through JavaScript, using camelCase names such as fontSize. A
// property never set comes back as an empty string, and the result-page check relies on that.
QString BodyStyle(THtmlView &view, const QString &property)
{
    return Evaluate(view, u"document.body.style.%1"_s.arg(property)).toString();
}

// Answers the colour dialog that is about to open with the colour.
void AnswerColorDialog(const QColor &color)
{
    // The zero-delay timer runs once the colour dialog's modal loop is spinning. The caller must
    // arm it just before the click that opens the dialog. If the active modal widget is not a
    // QColorDialog, nothing is answered.
    QTimer::singleShot(0, [color] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}

}  // namespace

// Each test function, and each data row, runs on a fresh fixture bank holding the nine styles,
// with the global context built from that bank.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scoreEditorsInColumnsOfSeven();
    void scoreEditorKeysAndLeaving_data();
    void scoreEditorKeysAndLeaving();
    void confirmScores_data();
    void confirmScores();

    void displaySettingsOpenFromStyleSheet();
    void displayNumberFields_data();
    void displayNumberFields();
    void colourSquareAndPreview();
    void defaultsThenOkRewritesStyleSheet();
    void missingStyleSheetKeepsDialogOpen();
    void previewStaysOnItsPage();

    void testWindowTakesSettingsAtOnce();
    void barButtonStoresChangedScores();

private:
    // The display-settings dialog reads the .TestBody rule from this file and rewrites the file on
    // "确定".
    QString StyleSheet() const { return m_bank->AppPath() + u"Menu/css/main.css"_s; }

    // Created in init and destroyed in cleanup. barButtonStoresChangedScores drops it early and
    // works on a copied runtime folder instead.
    std::unique_ptr<FixtureBank> m_bank;
};

void TestSettings::init()
{
    m_bank = std::make_unique<FixtureBank>();
    // Styles must be inserted before BuildGlobe, or the context would be built without them.
    AddNineStyles(*m_bank);
    m_bank->BuildGlobe();
}

void TestSettings::cleanup()
{
    m_bank.reset();
}

void TestSettings::scoreEditorsInColumnsOfSeven()
{
    std::unique_ptr<TfrmUserSetting> dialogFromBank(TfrmUserSetting::NewUserSetting(nullptr));
    TfrmUserSetting &dialog = *dialogFromBank;
    QVERIFY(ShowActive(dialog));
    QCOMPARE(dialog.windowTitle(), u"用户设置"_s);
    auto *pages = Child<QTabWidget>(dialog, u"PageControl1"_s);
    QCOMPARE(pages->tabText(0), u"题型分数设置"_s);
    QCOMPARE(pages->tabText(1), u"复习设置"_s);
    QCOMPARE(pages->count(), 2);
    // The display settings' button stands in the button bar, on every page.
    auto *htmlSetting = Child<QPushButton>(dialog, u"btnHTMLSetting"_s);
    QCOMPARE(htmlSetting->text(), u"考试界面设置..."_s);
    QVERIFY(htmlSetting->isVisible());
    QCOMPARE(htmlSetting->parentWidget(), Child<QPushButton>(dialog, u"btnOK"_s)->parentWidget());

    const QList<QLineEdit *> &editors = dialog.ScoreEditors();
    // One editor per style in Sortid order. The "tag" property carries the StyleID, and scores
    // show one decimal: 2.5 stays "2.5", while 10 becomes "10.0".
    QCOMPARE(editors.size(), 9);
    QStringList texts;
    QList<int> tags;
    for (const QLineEdit *editor : editors) {
        texts << editor->text();
        tags << editor->property("tag").toInt();
    }
    QCOMPARE(texts,
             (QStringList{u"1.0"_s, u"2.5"_s, u"1.0"_s, u"10.0"_s, u"1.0"_s, u"1.0"_s, u"1.0"_s, u"5.0"_s, u"2.0"_s}));
    QCOMPARE(tags, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(QApplication::focusWidget(), editors.first());

    // Seven editors line up in the first column, two in the second; rows 20 apart or more.
    for (int index = 1; index < 7; ++index) {
        QCOMPARE(editors.at(index)->x(), editors.first()->x());
        QVERIFY(editors.at(index)->y() >= editors.at(index - 1)->y() + 20);
    }
    // The eighth editor starts right of the seventh's right edge and is level with the first, so
    // it opens the second column.
    QVERIFY(editors.at(7)->x() > editors.at(6)->x() + editors.at(6)->width());
    QCOMPARE(editors.at(8)->x(), editors.at(7)->x());
    QCOMPARE(editors.at(7)->y(), editors.first()->y());

    // Every name, the widest ("共用题干单选题", "共用备选答案题") too, keeps a
    // clear space before its editor.
    for (const QLineEdit *editor : editors) {
        const QWidget *area = editor->parentWidget();
        // Finds the rightmost visible label in the same area that lies left of the editor and
        // whose vertical centre falls within the editor's height. Finding none leaves -1 and fails
        // the next check.
        int nameRight = -1;
        for (const QLabel *label : area->findChildren<QLabel *>()) {
            if (label->isVisible() && label->x() < editor->x() && label->geometry().center().y() >= editor->y()
                && label->geometry().center().y() <= editor->y() + editor->height())
                nameRight = qMax(nameRight, label->x() + label->width());
        }
        QVERIFY(nameRight > 0);
        QVERIFY2(editor->x() - nameRight >= 8, qPrintable(QString::number(editor->x() - nameRight)));
    }

    // Width: the last "分" label + 32, at least 430; "取消" 24 from the edge, "确定" 2 to its left.
    QWidget *area = editors.first()->parentWidget();
    // Maps each "分" label's right edge into dialog coordinates. If the rightmost ends at 420, the
    // width must be max(430, 452) = 452; if it ends at 380, the width must be 430.
    int right = 0;
    int units = 0;
    for (const QLabel *label : area->findChildren<QLabel *>()) {
        if (label->text() == u"分"_s) {
            ++units;
            right = qMax(right, label->mapTo(&dialog, QPoint(label->width(), 0)).x());
        }
    }
    QCOMPARE(units, 9);
    QCOMPARE(dialog.width(), qMax(430, right + 32));
    auto *ok = Child<QPushButton>(dialog, u"btnOK"_s);
    auto *cancel = Child<QPushButton>(dialog, u"btnCancel"_s);
    QCOMPARE(ok->text(), u"确定"_s);
    // With a width of 452, "取消" must end at 428, and "确定" must end 2 pixels before "取消" begins.
    QCOMPARE(cancel->mapTo(&dialog, QPoint(cancel->width(), 0)).x(), dialog.width() - 24);
    QCOMPARE(ok->mapTo(&dialog, QPoint(ok->width(), 0)).x(), cancel->mapTo(&dialog, QPoint()).x() - 2);
}

void TestSettings::scoreEditorKeysAndLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("hints");
    QTest::addColumn<bool>("keepsFocus");
    // Each row types into editor 1 and presses Tab. A value of 0, 101 or empty is reset to "1"
    // with the range hint and keeps the focus. Letters are dropped as they are typed, with the
    // digits hint, and the focus moves on. "2.50" stays as typed.
    QTest::newRow("0 reset to 1") << u"0"_s << u"1"_s << QStringList{ScoreRangeHint} << true;
    QTest::newRow("empty reset to 1") << QString() << u"1"_s << QStringList{ScoreRangeHint} << true;
    QTest::newRow("101 reset to 1") << u"101"_s << u"1"_s << QStringList{ScoreRangeHint} << true;
    QTest::newRow("100 accepted") << u"100"_s << u"100"_s << QStringList{} << false;
    QTest::newRow("letters dropped") << u"1a5"_s << u"15"_s << QStringList{DigitsHint} << false;
    QTest::newRow("2.50 accepted") << u"2.50"_s << u"2.50"_s << QStringList{} << false;
}

void TestSettings::scoreEditorKeysAndLeaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QStringList, hints);
    QFETCH(bool, keepsFocus);
    // The dialog is built straight from a record loaded by TTestUserSetting, not through
    // NewUserSetting.
    TUserSettingRec rec;
    TTestUserSetting().LoadUserSetting(rec);
    TfrmUserSetting dialog(rec);
    QVERIFY(ShowActive(dialog));
    QStringList shown;
    QList<QWidget *> under;
    // Collects every hint and its control, so the test can check that each hint points at the
    // edited editor.
    connect(&dialog, &TfrmBaseModalForm::hintRequested, &dialog, [&](const QString &text, QWidget *control) {
        shown << text;
        under << control;
    });
    QLineEdit *editor = dialog.ScoreEditors().at(1);
    editor->setFocus(Qt::TabFocusReason);
    editor->clear();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editor->text(), after);
    QCOMPARE(shown, hints);
    for (QWidget *control : std::as_const(under))
        QCOMPARE(control, editor);
    // Only the rows that reset the value keep the focus in the editor.
    QCOMPARE(QApplication::focusWidget() == editor, keepsFocus);
}

void TestSettings::confirmScores_data()
{
    // Each entry is "editor index=text". An output of "-" means the dialog refused and was
    // cancelled. An empty output means it was confirmed with no style changed.
    QTest::addColumn<QStringList>("texts");  // editor index "=" text
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("focused");     // editor with the focus after a refusal
    QTest::addColumn<QString>("output");  // "id:score" of the returned styles; "-" when not confirmed
    QTest::newRow("nothing changed") << QStringList{} << QStringList{} << -1 << QString();
    // "2.50" equals 2.5 and "10" equals 10.0, so the comparison is numeric and neither counts as a
    // change.
    QTest::newRow("same number written otherwise")
        << QStringList{u"1=2.50"_s, u"3=10"_s} << QStringList{} << -1 << QString();
    // Only changed styles come back, by StyleID: editor 0 gives StyleID 1, and editor 8 gives
    // StyleID 9.
    QTest::newRow("two changed") << QStringList{u"0=3"_s, u"8=99.5"_s} << QStringList{} << -1 << u"1:3,9:99.5"_s;
    QTest::newRow("every one changed") << QStringList{u"0=11"_s, u"1=12"_s, u"2=13"_s, u"3=14"_s, u"4=15"_s,
                                                      u"5=16"_s, u"6=17"_s, u"7=18"_s, u"8=19"_s}
                                       << QStringList{} << -1 << u"1:11,2:12,3:13,4:14,5:15,6:16,7:17,8:18,9:19"_s;
    QTest::newRow("100 refused") << QStringList{u"4=100"_s} << QStringList{RangeMessage} << 4 << u"-"_s;
    QTest::newRow("0 refused") << QStringList{u"2=0"_s} << QStringList{RangeMessage} << 2 << u"-"_s;
    // Only the first bad editor, index 5, is reported and focused; the 100 in editor 7 never gets
    // a message. The message embeds the offending text, so empty text leaves nothing between the
    // comma and "不是".
    QTest::newRow("not a number, first one wins")
        << QStringList{u"5=1..2"_s, u"7=100"_s} << QStringList{u"请正确填写题型的分值，1..2不是有效的数字"_s} << 5
        << u"-"_s;
    QTest::newRow("empty is not a number")
        << QStringList{u"8="_s} << QStringList{u"请正确填写题型的分值，不是有效的数字"_s} << 8 << u"-"_s;
}

void TestSettings::confirmScores()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, messages);
    QFETCH(int, focused);
    QFETCH(QString, output);
    RecordingMessageSink sink;
    DialogAnswers answers;
    bool stayedOpen = false;
    bool focusRight = true;
    // Runs when ShowUserSetting opens the dialog modally, and its return value stands in for the
    // exec result. Returning 0 on failed activation makes the run count as not confirmed.
    answers.On<TfrmUserSetting>([&](TfrmUserSetting &dialog) {
        if (!ShowActive(dialog))
            return 0;
        for (const QString &entry : std::as_const(texts))
            dialog.ScoreEditors().at(entry.section(u'=', 0, 0).toInt())->setText(entry.section(u'=', 1));
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        if (dialog.isVisible()) {
            stayedOpen = true;
            // value(-1) gives a null pointer, but this line is reached only on rows that refuse,
            // where focused is a real index.
            focusRight = QApplication::focusWidget() == dialog.ScoreEditors().value(focused);
            Child<QPushButton>(dialog, u"btnCancel"_s)->click();
        }
        return dialog.result();
    });
    TUserSettingRec rec;
    TTestUserSetting().LoadUserSetting(rec);
    // True only on "确定". On confirm, rec.Styles holds just the changed styles and rec.Changed says
    // whether there were any. On cancel, the record keeps all nine.
    const bool confirmed = TfrmUserSetting::ShowUserSetting(rec, nullptr);
    QCOMPARE(sink.messages, messages);
    QCOMPARE(confirmed, output != u"-"_s);
    QCOMPARE(stayedOpen, !confirmed);
    QVERIFY(focusRight);
    if (!confirmed) {
        QCOMPARE(rec.Styles.size(), 9);  // the caller's record is untouched
        return;
    }
    QStringList returned;
    for (const TTestStyleRec &style : std::as_const(rec.Styles))
        returned << u"%1:%2"_s.arg(style.StyleID).arg(style.Score);
    QCOMPARE(returned.join(u','), output);
    QCOMPARE(rec.Changed, !output.isEmpty());
}

void TestSettings::displaySettingsOpenFromStyleSheet()
{
    // The first installed family gives a font the combo lists. The second case names a family
    // found nowhere, so nothing is selected.
    const QString family = QFontDatabase::families().value(0);
    QVERIFY(!family.isEmpty());
    const struct
    {
        QString fontFamily;
        QString listed;  // the font selected; empty: none
    } cases[] = {{family + u",serif"_s, family}, {u"NoSuchFontAnywhere,serif"_s, QString()}};
    for (const auto &c : cases) {
        WriteText(StyleSheet(), u"/*x*/.TestBody{ color:#102030; background-color:#FFFFF0; font-size:18px; "
                                "font-family:%1; line-height:150%}"_s.arg(c.fontFamily)
                                    .toUtf8());
        // Clearing the context proves that the values shown come from the style sheet.
        Globe().DisplaySettings = THTMLSettingRec();  // the dialog reads the file, not the context
        TfrmSetHTMLSetting dialog;
        QVERIFY(UiTestSupport::WaitForDocument(dialog.Preview()));
        QCOMPARE(dialog.windowTitle(), u"考试界面设置"_s);
        QVERIFY(dialog.Preview().url().toString().endsWith(u"Test_UserSetting.html"_s));
        auto *fonts = Child<QComboBox>(dialog, u"cbbFonts"_s);
        QCOMPARE(fonts->count(), int(QFontDatabase::families().size()));
        QCOMPARE(fonts->currentIndex() < 0 ? QString() : fonts->currentText(), c.listed);
        QCOMPARE(Child<QLineEdit>(dialog, u"edtFontSize"_s)->text(), u"18"_s);
        QCOMPARE(Child<QLineEdit>(dialog, u"edtLineHeight"_s)->text(), u"150"_s);
        // An unlisted font is kept as the settings named it.
        const THTMLSettingRec read = dialog.ReadControls();
        QCOMPARE(read.FontFamily, c.fontFamily);
        QCOMPARE(read.TextColor, u"#102030"_s);
        QCOMPARE(read.BackgroundColor, u"#FFFFF0"_s);
        QCOMPARE(read.FontSize, u"18px"_s);
        QCOMPARE(read.LineHeight, u"150%"_s);
        // The loaded preview shows them.
        QCOMPARE(BodyStyle(dialog.Preview(), u"fontSize"_s), u"18px"_s);
        QCOMPARE(BodyStyle(dialog.Preview(), u"lineHeight"_s), u"150%"_s);
        // The browser reports #102030 as rgb(16, 32, 48), since 0x10 = 16, 0x20 = 32 and 0x30 =
        // 48.
        QCOMPARE(BodyStyle(dialog.Preview(), u"color"_s), u"rgb(16, 32, 48)"_s);
    }
}

void TestSettings::displayNumberFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("hints");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("preview");  // body style property "=" the value the typed text gives
    // Font size: 11 and 12.5 are reset to "14" without a hint, 48 is accepted, and letters are
    // dropped with the digits hint. Line height: 401 and empty are reset to "140" with the range
    // hint, and 120 is accepted. The preview column holds what the typed text would give.
    QTest::newRow("size 11") << u"edtFontSize"_s << u"11"_s << u"14"_s << QStringList{} << true << u"fontSize=11px"_s;
    QTest::newRow("size 48") << u"edtFontSize"_s << u"48"_s << u"48"_s << QStringList{} << false << u"fontSize=48px"_s;
    QTest::newRow("size 12.5") << u"edtFontSize"_s << u"12.5"_s << u"14"_s << QStringList{} << true
                               << u"fontSize=12.5px"_s;
    QTest::newRow("size letters") << u"edtFontSize"_s << u"2x0"_s << u"20"_s << QStringList{DigitsHint} << false
                                  << u"fontSize=20px"_s;
    QTest::newRow("line 401") << u"edtLineHeight"_s << u"401"_s << u"140"_s << QStringList{LineHeightHint} << true
                              << u"lineHeight=401%"_s;
    QTest::newRow("line empty") << u"edtLineHeight"_s << QString() << u"140"_s << QStringList{LineHeightHint} << true
                                << u"lineHeight=%"_s;
    QTest::newRow("line 120") << u"edtLineHeight"_s << u"120"_s << u"120"_s << QStringList{} << false
                              << u"lineHeight=120%"_s;
}

void TestSettings::displayNumberFields()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QStringList, hints);
    QFETCH(bool, refused);
    QFETCH(QString, preview);
    TfrmSetHTMLSetting dialog;
    QVERIFY(UiTestSupport::WaitForDocument(dialog.Preview()));
    QVERIFY(ShowActive(dialog));
    QStringList shown;
    connect(&dialog, &TfrmBaseModalForm::hintRequested, &dialog,
            [&](const QString &text, QWidget *) { shown << text; });
    auto *edit = Child<QLineEdit>(dialog, field);
    edit->setFocus(Qt::TabFocusReason);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), after);
    QCOMPARE(shown, hints);
    // A refused value keeps the focus; the preview shows accepted values only.
    QCOMPARE(QApplication::focusWidget() == edit, refused);
    const QString previewed = BodyStyle(dialog.Preview(), preview.section(u'=', 0, 0));
    // The body shows the typed value only when it was accepted; a refused value never reaches the
    // preview.
    QCOMPARE(previewed == preview.section(u'=', 1), !refused);
}

void TestSettings::colourSquareAndPreview()
{
    RecordingMessageSink sink;
    DialogAnswers answers;
    answers.On<TfrmSetHTMLSetting>([](TfrmSetHTMLSetting &dialog) {
        if (!UiTestSupport::WaitForDocument(dialog.Preview()) || !ShowActive(dialog))
            return 0;
        // Each answer is armed just before its click, so the queued callback finds the colour
        // dialog that this click opens.
        AnswerColorDialog(QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(Child<QWidget>(dialog, u"shpBackColor"_s), Qt::LeftButton);
        AnswerColorDialog(QColor(0xab, 0xcd, 0xef));
        QTest::mouseClick(Child<QWidget>(dialog, u"shpFontColor"_s), Qt::LeftButton);
        // Enter in a number field refreshes the preview.
        auto *size = Child<QLineEdit>(dialog, u"edtFontSize"_s);
        size->setText(u"30"_s);
        QTest::keyClick(size, Qt::Key_Return);
        // Checked inside the handler, because the dialog is gone once it returns. Any mismatch
        // returns 0, so ShowHTMLSetting gives false and the QVERIFY below fails.
        if (BodyStyle(dialog.Preview(), u"backgroundColor"_s) != u"rgb(18, 52, 86)"_s
            || BodyStyle(dialog.Preview(), u"color"_s) != u"rgb(171, 205, 239)"_s
            || BodyStyle(dialog.Preview(), u"fontSize"_s) != u"30px"_s)
            return 0;
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    THTMLSettingRec settings;
    QVERIFY(TfrmSetHTMLSetting::ShowHTMLSetting(settings, nullptr));
    // Colours are stored as uppercase hex: 0x12, 0x34, 0x56 gives "#123456", and 171, 205, 239
    // gives "#ABCDEF".
    QCOMPARE(settings.BackgroundColor, u"#123456"_s);
    QCOMPARE(settings.TextColor, u"#ABCDEF"_s);
    QCOMPARE(settings.FontSize, u"30px"_s);
    // Confirmed settings go into the global context and into the style sheet; reading the file
    // back gives an equal record.
    QVERIFY(Globe().DisplaySettings == settings);
    QVERIFY(ReadDisplaySettings(StyleSheet()) == settings);
    QVERIFY(sink.messages.isEmpty());
}

void TestSettings::defaultsThenOkRewritesStyleSheet()
{
    // The old rule is lowercase ".testbody", with an extra margin and red text. After defaults and
    // OK, it is replaced whole under ".TestBody" and a new comment. Other rules are kept but
    // rewritten with CRLF, two-space indents and trailing semicolons, with no newline after the
    // last brace.
    WriteText(StyleSheet(), "body{margin:0}\n/*old*/\n.testbody{color:red;margin:3px;font-size:20px}\n.X{a:b}\n");
    DialogAnswers answers;
    answers.On<TfrmSetHTMLSetting>([](TfrmSetHTMLSetting &dialog) {
        if (!UiTestSupport::WaitForDocument(dialog.Preview()))
            return 0;
        Child<QPushButton>(dialog, u"btnDefault"_s)->click();
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    THTMLSettingRec settings;
    QVERIFY(TfrmSetHTMLSetting::ShowHTMLSetting(settings, nullptr));
    QCOMPARE(ReadBytes(StyleSheet()), u"body\r\n{\r\n  margin:0;\r\n}\r\n"
                                      "/*考试界面*/\r\n.TestBody\r\n{\r\n  background-color:#EFF8FF;\r\n"
                                      "  color:#000000;\r\n  font-size:14px;\r\n  font-family:宋体,serif;\r\n"
                                      "  line-height:140%;\r\n}\r\n.X\r\n{\r\n  a:b;\r\n}"_s.toUtf8());
    // The defaults include #EFF8FF, 14px and 140%, the same values displayNumberFields resets to.
    QCOMPARE(Globe().DisplaySettings.BackgroundColor, u"#EFF8FF"_s);
    QCOMPARE(Globe().DisplaySettings.FontSize, u"14px"_s);
    QVERIFY(settings == Globe().DisplaySettings);
}

void TestSettings::missingStyleSheetKeepsDialogOpen()
{
    RecordingMessageSink sink;
    DialogAnswers answers;
    bool stayedOpen = false;
    answers.On<TfrmSetHTMLSetting>([&](TfrmSetHTMLSetting &dialog) {
        if (!UiTestSupport::WaitForDocument(dialog.Preview()) || !ShowActive(dialog))
            return 0;
        // Deleting the sheet after the dialog has loaded makes OK fail. The error names the path,
        // the dialog stays open, the context is unchanged and the file is not created again.
        QFile::remove(StyleSheet());
        Child<QLineEdit>(dialog, u"edtFontSize"_s)->setText(u"40"_s);
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        stayedOpen = dialog.isVisible();
        Child<QPushButton>(dialog, u"btnCancel"_s)->click();
        return dialog.result();
    });
    const THTMLSettingRec before = Globe().DisplaySettings;
    THTMLSettingRec settings;
    QVERIFY(!TfrmSetHTMLSetting::ShowHTMLSetting(settings, nullptr));
    QVERIFY(stayedOpen);
    QCOMPARE(sink.messages, QStringList{u"错误：文件：%1不存在！"_s.arg(StyleSheet())});
    QVERIFY(Globe().DisplaySettings == before);
    QVERIFY(!QFile::exists(StyleSheet()));
}

void TestSettings::previewStaysOnItsPage()
{
    TfrmSetHTMLSetting dialog;
    THtmlView &view = dialog.Preview();
    QVERIFY(UiTestSupport::WaitForDocument(view));
    const QUrl page = view.url();
    QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
    // Clicking a link to another page must not load it. The spy below counts exactly one load,
    // which comes from the second click.
    Evaluate(view, u"const a = document.createElement('a'); a.id = 'away'; a.href = 'Model/TestInfo.html';"
                   "document.body.appendChild(a); a.click(); 1"_s);
    // A link to the preview page itself is followed; the one before it was not.
    Evaluate(view, u"const b = document.createElement('a'); b.href = 'Test_UserSetting.html?again';"
                   "document.body.appendChild(b); b.click(); 1"_s);
    QVERIFY(loaded.wait(UiTestSupport::Patience));
    QCOMPARE(loaded.size(), 1);
    QVERIFY(view.url().toString().contains(u"Test_UserSetting.html"_s));
    // Only the query differs, so the path still matches the original page.
    QCOMPARE(view.url().path(), page.path());
}

void TestSettings::testWindowTakesSettingsAtOnce()
{
    RecordingMessageSink sink;
    DialogAnswers answers;
    TfrmTest exam;
    THistoryRec attempt;
    attempt.Caption = u"章节练习"_s;
    // The paper's body carries the TestBody class, which the display settings style.
    exam.ShowPaper(u"<html><body class=\"TestBody\"><form name=\"form1\">题</form></body></html>"_s, attempt, false,
                   nullptr);
    QVERIFY(UiTestSupport::WaitForDocument(*exam.View()));

    QString size = u"20"_s;
    bool confirm = true;
    // size and confirm are captured by reference, so each of the three openings below uses their
    // current values.
    answers.On<TfrmSetHTMLSetting>([&](TfrmSetHTMLSetting &dialog) {
        if (!UiTestSupport::WaitForDocument(dialog.Preview()))
            return 0;
        Child<QLineEdit>(dialog, u"edtFontSize"_s)->setText(size);
        Child<QPushButton>(dialog, confirm ? u"btnOK"_s : u"btnCancel"_s)->click();
        return dialog.result();
    });
    // The "jmsz" tool button opens the display settings. Confirming restyles the shown paper at
    // once and updates the context.
    QTest::mouseClick(exam.ToolButton(u"jmsz"_s), Qt::LeftButton);
    QCOMPARE(answers.shown, QStringList{u"TfrmSetHTMLSetting"_s});
    QCOMPARE(BodyStyle(*exam.View(), u"fontSize"_s), u"20px"_s);
    QCOMPARE(Globe().DisplaySettings.FontSize, u"20px"_s);

    // "取消" changes nothing.
    size = u"30"_s;
    confirm = false;
    QTest::mouseClick(exam.ToolButton(u"jmsz"_s), Qt::LeftButton);
    QCOMPARE(answers.shown.size(), 2);
    QCOMPARE(BodyStyle(*exam.View(), u"fontSize"_s), u"20px"_s);
    QCOMPARE(Globe().DisplaySettings.FontSize, u"20px"_s);

    // Through 用户设置 the page shown takes them at once too; a page the
    // display settings do not style (a result page) keeps its own look.
    THtmlView result;
    result.ShowHTMLPage(u"<html><body class=\"ResultBody\">结果</body></html>"_s);
    QVERIFY(UiTestSupport::WaitForDocument(result));
    size = u"24"_s;
    confirm = true;
    TUserSettingRec rec;
    // Built from an empty record and never shown. Its button still opens the display dialog, and
    // the exam window, still alive, takes the new 24px.
    TfrmUserSetting settings(rec);
    Child<QPushButton>(settings, u"btnHTMLSetting"_s)->click();
    QCOMPARE(answers.shown.size(), 3);
    QCOMPARE(BodyStyle(*exam.View(), u"fontSize"_s), u"24px"_s);
    QCOMPARE(Globe().DisplaySettings.FontSize, u"24px"_s);
    // A body with the ResultBody class gets no inline font size, so the property reads as empty.
    QCOMPARE(BodyStyle(result, u"fontSize"_s), QString());
    QVERIFY(sink.messages.isEmpty());
}

void TestSettings::barButtonStoresChangedScores()
{
    // This test needs a real runtime folder and main window, so the fixture bank is dropped first.
    m_bank.reset();
    QTemporaryDir dir;
    const QString appPath = TestSupport::CopyRuntimeFolder(dir.path());
    const QString dbFile = appPath + u"Data/Maindb.db"_s;
    // Rows gives one "StyleID|Score" string per row, which is the form expected[0] is built in.
    const QStringList before = Rows(dbFile, u"SELECT StyleID,Score FROM Style ORDER BY Sortid"_s);
    QVERIFY(before.size() >= 2);
    RecordingMessageSink sink;
    DialogAnswers answers;
    auto window = UiTestSupport::StartMainWindow(appPath);
    QVERIFY(window);

    QString hintShown;
    bool reviewDefaultsShown = false;  // a bank that stores no review settings
    answers.On<TfrmSetHTMLSetting>([](TfrmSetHTMLSetting &dialog) {
        Child<QPushButton>(dialog, u"btnCancel"_s)->click();
        return dialog.result();
    });
    answers.On<TfrmUserSetting>([&](TfrmUserSetting &dialog) {
        if (!ShowActive(dialog))
            return 0;
        // Hints reach the main window's balloon.
        QLineEdit *first = dialog.ScoreEditors().first();
        // One non-digit key is enough to show the digits hint, which must appear in the main
        // window's balloon.
        QTest::keyClicks(first, u"x"_s);
        hintShown = window->Hint()->HintWindow()->text();
        first->setText(u"7.5"_s);
        // The copied bank stores no review settings, so the dialog must show the TReviewSettings
        // defaults.
        reviewDefaultsShown = dialog.ReviewSetting() == TReviewSettings();
        // A retention of 85 is stored as 0.85, as the ReviewSetting row checked below shows.
        Child<QSpinBox>(dialog, u"edtRetention"_s)->setValue(85);
        Child<QSpinBox>(dialog, u"edtDailySize"_s)->setValue(30);
        // Opening and cancelling the display settings does not stop the user settings from being
        // confirmed afterwards.
        Child<QPushButton>(dialog, u"btnHTMLSetting"_s)->click();
        Child<QPushButton>(dialog, u"btnOK"_s)->click();
        return dialog.result();
    });
    QTest::mouseClick(window->Button(u"yhsz"_s), Qt::LeftButton);
    // The display dialog opens from inside the user-settings dialog, hence the order here.
    QCOMPARE(answers.shown, (QStringList{u"TfrmUserSetting"_s, u"TfrmSetHTMLSetting"_s}));
    QCOMPARE(hintShown, DigitsHint);
    QVERIFY(reviewDefaultsShown);
    QStringList expected = before;
    // Only the first style's score changes, to 7.5. Its StyleID and every other row stay as they
    // were.
    expected[0] = before.first().section(u'|', 0, 0) + u"|7.5"_s;
    QCOMPARE(Rows(dbFile, u"SELECT StyleID,Score FROM Style ORDER BY Sortid"_s), expected);
    QCOMPARE(Rows(dbFile, u"SELECT Retention,DailySize FROM ReviewSetting"_s), QStringList{u"0.85|30"_s});
    QVERIFY(sink.messages.isEmpty());
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
