// The wrong-question notebook window on a small keyed bank with saved wrong
// replies: its tabs and chapter tree, the persistent mark, and the paper of
// the chosen questions shown, graded and saved in the main window.
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <memory>

#include "FixtureBank.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "core/util/TClock.h"
#include "ui/html/THtmlView.h"
#include "ui/main/TQuizoraApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/notebook/TNotebookModel.h"
#include "ui/notebook/TfrmNotebook.h"
#include "ui/practice/TfrmTest.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TSubjectTabs.h"

using namespace Qt::StringLiterals;
using TestSupport::Rows;
using UiTestSupport::Child;
using UiTestSupport::Evaluate;

namespace {

// 内科 has 肺 (sorted first) and 心脏, 外科 has 骨折. Question 1 (心脏) is
// answered wrongly on eight days; 2 (心脏), 3 (肺) and 5 (骨折) on the last
// one; 4 (肺) only rightly; 6 never.
QStringList BankRows()
{
    // The Style row sends its questions to table ATEST, so each question needs an ATEST row (stem,
    // options, answer A) and an AllTest row that ties it to its style, chapter, subject and
    // source.
    QStringList rows = {
        u"INSERT INTO Source VALUES (1,'来源',1)"_s,
        u"INSERT INTO Subject VALUES (1,'内科',1),(2,'外科',2)"_s,
        u"INSERT INTO Chapter VALUES (10,1,1,'心脏',2,0),(11,1,1,'肺',1,0),(20,1,2,'骨折',1,0)"_s,
        u"INSERT INTO Style VALUES (1,'单选题',1,'每题1分','ATEST',1)"_s,
    };
    // chapters[id - 1] gives question id its chapter: questions 1 and 2 are in 10 (心脏), 3 and 4 in
    // 11 (肺), and 5 and 6 in 20 (骨折).
    const int chapters[] = {10, 10, 11, 11, 20, 20};
    for (int id = 1; id <= 6; ++id) {
        const int cptID = chapters[id - 1];
        // The subject ID is taken as cptID / 10, so chapters 10 and 11 land in subject 1 (内科) and
        // chapter 20 in subject 2 (外科). For example, question 5 gives 20 / 10 = 2.
        rows << u"INSERT INTO ATEST (ATestID,Maintitle,A,B,C,D,E,Answer,ItemNum) "
                "VALUES (%1,'<p>错题%1的题干</p>','a','b','c','d','e','A',5)"_s.arg(id)
             << u"INSERT INTO AllTest (AllTestID,TableName,TableID,StyleID,CptID,SbjID,SrcID) "
                "VALUES (%1,'ATEST',%1,1,%2,%3,1)"_s.arg(id)
                    .arg(cptID)
                    .arg(cptID / 10);
    }
    return rows;
}

QStringList WrongReplies()
{
    QStringList rows;
    // Builds one History row per day, with IDs 1 to 8. Each row holds a ReplyLog entry answering
    // 'B' to question 1, whose key is 'A', so question 1 collects eight wrong replies.
    for (int day = 1; day <= 8; ++day) {
        // The day is zero-padded to two digits, so day 1 gives "2026-01-01" and day 8 gives
        // "2026-01-08".
        const QString date = u"2026-01-%1"_s.arg(day, 2, 10, QChar(u'0'));
        rows << u"INSERT INTO History VALUES (%1,'练习',1,0,'%2 08:00:00','%2 08:10:00',-1,-1,1,1,0,'%2')"_s.arg(day)
                    .arg(date);
        rows << u"INSERT INTO ReplyLog VALUES (%1,%1,1,'ATEST',1,'A','B',1,0,'FALSE')"_s.arg(day);
    }
    // Apart from the last line, these replies all belong to attempt 8. Question 4's reply matches
    // its key and is logged TRUE. Question 5 has a blank reply in attempt 8 and a wrong 'D' in
    // attempt 7.
    rows << u"INSERT INTO ReplyLog VALUES (20,8,2,'ATEST',2,'A','B',1,0,'FALSE')"_s
         << u"INSERT INTO ReplyLog VALUES (21,8,3,'ATEST',3,'A','C',1,0,'FALSE')"_s
         << u"INSERT INTO ReplyLog VALUES (22,8,4,'ATEST',4,'A','A',1,1,'TRUE')"_s
         << u"INSERT INTO ReplyLog VALUES (23,8,5,'ATEST',5,'A','',1,0,'FALSE')"_s
         << u"INSERT INTO ReplyLog VALUES (24,7,5,'ATEST',5,'A','D',1,0,'FALSE')"_s;
    return rows;
}

// The tree: chapter rows, and under each its questions' cells joined by "|".
QStringList TreeRows(const TNotebookModel &model)
{
    QStringList rows;
    // Walks only two levels, with top-level rows as chapters and their children as questions. A
    // chapter row contributes only its column-0 text, with no other cells.
    for (int chapter = 0; chapter < model.rowCount(); ++chapter) {
        const QModelIndex parent = model.index(chapter, 0);
        rows << parent.data().toString();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.index(row, column, parent).data().toString();
            rows << u"  "_s + cells.join(u'|');
        }
    }
    return rows;
}

QStringList Tabs(TfrmNotebook &window)
{
    // Reads the captions off the tbcSubject tab bar in display order.
    return UiTestSupport::TabCaptions(*Child<TSubjectTabs>(window, u"tbcSubject"_s));
}

}  // namespace

// The slots share one bank and one main window and run in declaration order. emptyNotebookSaysSo
// must therefore run before listsWrongQuestionsByChapter inserts the wrong replies, and the last
// two slots rely on those rows.
class TestNotebookWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Pins the clock to the morning after the last attempt. The date-relative cells compared
        // later ("今天", "已过期1天") are worked out against this fixed time.
        TClock::Set(QDateTime(QDate(2026, 1, 9), QTime(9, 0)));
        // The bank and its catalogue rows exist before the main window is started on the bank's
        // AppPath.
        m_bank = std::make_unique<FixtureBank>();
        m_bank->Exec(BankRows());
        m_errors = std::make_unique<ReportedErrors>();
        m_messages = std::make_unique<RecordingMessageSink>();
        m_main = UiTestSupport::StartMainWindow(m_bank->AppPath());
        QVERIFY(m_main);
    }

    // After every slot, no error may have been reported during it.
    void cleanup() { QCOMPARE(m_errors->texts, QStringList()); }

    void cleanupTestCase()
    {
        // Teardown runs in reverse: the main window goes before the recorders and the bank, and
        // the clock is restored last.
        m_main.reset();
        m_messages.reset();
        m_errors.reset();
        m_bank.reset();
        TClock::Reset();
    }

    // Before any wrong reply: one friendly line, nothing to press.
    void emptyNotebookSaysSo()
    {
        // No wrong replies exist yet, because WrongReplies is only executed in the next slot.
        TfrmNotebook window;
        QVERIFY(Child<QLabel>(window, u"lblEmpty"_s)->isVisibleTo(&window));
        QVERIFY(Child<QLabel>(window, u"lblEmpty"_s)->text().startsWith(u"错题本里还没有试题"_s));
        QVERIFY(!Child<QTreeView>(window, u"tvNotebook"_s)->isVisibleTo(&window));
        QVERIFY(!Child<QPushButton>(window, u"btnDoSelected"_s)->isEnabled());
        QVERIFY(!Child<QPushButton>(window, u"btnRedoAll"_s)->isEnabled());
    }

    // By chapter in catalogue order with their counts, per tab; the
    // persistent question carries its mark.
    void listsWrongQuestionsByChapter()
    {
        // From here on the bank keeps these replies for the remaining slots.
        m_bank->Exec(WrongReplies());
        TfrmNotebook window;
        // The first tab spans all subjects, followed by one tab per subject in subject order.
        QCOMPARE(Tabs(window), (QStringList{u"全部试题"_s, u"内科"_s, u"外科"_s}));
        // 肺 comes before 心脏 because its catalogue order value is 1 against 2, even though its ID
        // is higher. Question 1, wrong on eight days, shows 8 and carries the 顽固错题 mark. Question
        // 4 (only answered right) and question 6 (never answered) are absent.
        QCOMPARE(TreeRows(*window.Model()), (QStringList{
                                                u"【内科】肺（1题）"_s,
                                                u"  错题3的题干|1|今天|"_s,
                                                u"【内科】心脏（2题）"_s,
                                                u"  错题1的题干|8|今天|顽固错题"_s,
                                                u"  错题2的题干|1|今天|"_s,
                                                u"【外科】骨折（1题）"_s,
                                                u"  错题5的题干|1|已过期1天|"_s,
                                            }));
        // The four wrong questions are 1, 2, 3 and 5, and only question 1 is marked.
        QCOMPARE(Child<QLabel>(window, u"lblSummary"_s)->text(), u"共4道错题，其中顽固错题1道"_s);

        // Tab 2 is 外科. In a single-subject tab the chapter caption drops the bracketed subject.
        Child<TSubjectTabs>(window, u"tbcSubject"_s)->setCurrentIndex(2);
        QCOMPARE(TreeRows(*window.Model()), (QStringList{u"骨折（1题）"_s, u"  错题5的题干|1|已过期1天|"_s}));
    }

    // Ticks come first; without them the selected rows make the paper, a
    // chapter row standing for its questions.
    void selectionMakesThePaper()
    {
        TfrmNotebook window;
        // With tab 1 (内科), the top rows are 肺 at row 0 and 心脏 at row 1.
        Child<TSubjectTabs>(window, u"tbcSubject"_s)->setCurrentIndex(1);  // 内科
        TNotebookModel &model = *window.Model();
        QTreeView &tree = *Child<QTreeView>(window, u"tvNotebook"_s);
        const QModelIndex lung = model.index(0, 0);
        const QModelIndex heart = model.index(1, 0);
        QCOMPARE(model.rowCount(heart), 2);

        QSignalSpy papers(&window, &TfrmBaseModalForm::paperRequested);
        // Selects the whole 心脏 chapter row plus question 3, the only child of 肺.
        tree.selectionModel()->select(heart, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        tree.selectionModel()->select(model.index(0, 0, lung), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(model.setData(model.index(0, 0, heart), Qt::Checked, Qt::CheckStateRole));  // question 1
        // With one of 心脏's two questions ticked, the chapter row reports partial.
        QCOMPARE(model.data(heart, Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        Child<QPushButton>(window, u"btnDoSelected"_s)->click();
        // Ticks take precedence, so the paper holds only question 1 despite the wider selection.
        QCOMPARE(papers.size(), 1);
        QString page = papers.takeFirst().at(0).toString();
        QVERIFY(page.contains(u"错题1的题干"_s));
        for (const int other : {2, 3})
            QVERIFY(!page.contains(u"错题%1的题干"_s.arg(other)));

        // With no ticks left, the selection decides: the 心脏 row stands for questions 1 and 2, and
        // question 3 comes in through its own selection.
        QVERIFY(model.setData(model.index(0, 0, heart), Qt::Unchecked, Qt::CheckStateRole));
        Child<QPushButton>(window, u"btnDoSelected"_s)->click();
        QCOMPARE(papers.size(), 1);
        page = papers.takeFirst().at(0).toString();
        for (const int chosen : {1, 2, 3})
            QVERIFY(page.contains(u"错题%1的题干"_s.arg(chosen)));
        QVERIFY(!page.contains(u"错题5的题干"_s));
    }

    // From the main bar: the ticked questions become the paper in the test
    // window, graded and saved as a notebook attempt; the window closed.
    void paperIsGradedAndSavedFromTheMainWindow()
    {
        DialogAnswers answers;
        // Runs when the notebook is shown from the main window. Ticking the 心脏 chapter row ticks
        // both its questions, and the dialog's result after the click is handed back.
        answers.On<TfrmNotebook>([](TfrmNotebook &dialog) {
            TNotebookModel &model = *dialog.Model();
            const QModelIndex heart = model.index(1, 0);
            model.setData(heart, Qt::Checked, Qt::CheckStateRole);  // questions 1 and 2
            Child<QPushButton>(dialog, u"btnDoSelected"_s)->click();
            return dialog.result();
        });
        TfrmTest &test = *m_main->TestWindow();
        // The spy is attached before the command, so the DocumentComplete fired when the paper
        // loads cannot be missed.
        QSignalSpy loaded(test.View(), &THtmlView::DocumentComplete);
        // The "ctb" command must open the notebook dialog exactly once, as the answers.shown check
        // confirms.
        m_main->RunCommand(u"ctb"_s);
        QCOMPARE(answers.shown, QStringList{u"TfrmNotebook"_s});
        QVERIFY(loaded.wait(UiTestSupport::Patience));
        QVERIFY(test.isVisible());
        QCOMPARE(test.Attempt().Caption, u"错题本"_s);
        QCOMPARE(test.Attempt().TestKind, int(TestKindNotebook));

        THtmlView &view = *test.View();
        // The loaded page must hold exactly two elements whose IDs start with ToolBar.
        QCOMPARE(Evaluate(view, u"[...document.querySelectorAll('[id^=ToolBar]')].map(e => e.id).sort().join()"_s)
                     .toString(),
                 u"ToolBar1,ToolBar2"_s);
        // Chooses option A on every question. A is the key for both questions 1 and 2, so both
        // should grade right.
        Evaluate(view, u"for (const r of document.querySelectorAll('input[type=radio][id$=\"_Reply_A\"]')) "
                       "r.checked = true;"_s);
        // Queues a yes for the next message the sink is asked to show during the save.
        m_messages->nextAnswers = {true};
        QSignalSpy saved(&test, &TfrmTest::attemptSaved);
        QTest::mouseClick(test.ToolButton(u"pyst"_s), Qt::LeftButton);
        QVERIFY(saved.wait(UiTestSupport::Patience));
        // The newest History row must record the notebook caption with two questions, both right.
        QCOMPARE(Rows(m_bank->DbFile(), u"SELECT Caption,TestKind,TestNum,RightTestNum FROM History "
                                        "ORDER BY HistoryID DESC LIMIT 1"_s),
                 QStringList{u"错题本|8|2|2"_s});
    }

private:
    std::unique_ptr<FixtureBank> m_bank;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<RecordingMessageSink> m_messages;
    std::unique_ptr<ReportedErrors> m_errors;
};

int main(int argc, char *argv[])
{
    TQuizoraApplication app(argc, argv);
    // Fixes the DPI at 96 so layout and rendering do not vary with the test machine's screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestNotebookWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_notebook_window.moc"
