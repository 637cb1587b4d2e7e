/*
 * Builds the chapter practice window: a catalogue tree of sources, subjects and chapters on the
 * left, with the paper in a TPaperHost on the right. Nodes keep their ids and kind in item data
 * roles, and each level's children are read from TTestChapter when the level is first opened. A
 * click opens a node accordion-style or, for a chapter, asks the host to replace the paper, then
 * builds the chapter's page and remembers the chapter. Each show restores the last chapter once.
 * Closing, if confirmed, clears the tree and frees the test window, so the next show builds
 * everything again.
 */
#include "TfrmChapter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "core/assembly/TCreateTest_Chapter.h"
#include "core/catalog/TTestChapter.h"
#include "core/catalog/TTestUserSetting.h"
#include "core/records/THistoryRec.h"
#include "core/util/DateUtils.h"
#include "core/util/Errors.h"
#include "core/util/Messages.h"
#include "core/util/TClock.h"
#include "ui/forms/TErrorReport.h"
#include "ui/practice/TPaperHost.h"
#include "ui/practice/TfrmTest.h"
#include "ui/widgets/TCatalogueSplitter.h"
#include "ui/widgets/TreeUtils.h"

namespace {

// Item data roles for each node's ids, its TNodeKind and whether it was tested.
enum TNodeRole { SrcIDRole = Qt::UserRole, SbjIDRole, CptIDRole, KindRole, TestedRole };

constexpr int DesignTreeWidth = 169;

}  // namespace

TfrmChapter::TfrmChapter(QWidget *parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("专业题库"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new TCatalogueSplitter(QStringLiteral("题库目录"), DesignTreeWidth, this);
    layout->addWidget(Splitter1);
    pnlChapter = Splitter1->TreePanel();
    pnlChapter->setObjectName(QStringLiteral("pnlChapter"));
    Splitter1->Caption()->setObjectName(QStringLiteral("lblSoftCaption"));
    TreeView1 = Splitter1->Tree();
    TreeView1->setRootIsDecorated(false);
    TreeView1->setIndentation(23);
    TreeView1->setExpandsOnDoubleClick(false);
    // Nodes open and close by clicking on them; no expand buttons.
    TreeView1->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));

    pnlChapterTest = new QWidget(Splitter1);
    Splitter1->SetContent(pnlChapterTest);
    pnlChapterTest->setObjectName(QStringLiteral("pnlChapterTest"));
    auto *testLayout = new QVBoxLayout(pnlChapterTest);
    testLayout->setContentsMargins(0, 0, 0, 0);
    m_hostCaption = new QLabel(QStringLiteral("请点击左边相应章节进行测试"), pnlChapterTest);
    m_hostCaption->setAlignment(Qt::AlignCenter);
    testLayout->addWidget(m_hostCaption);

    m_papers = new TPaperHost(*pnlChapterTest, this);
    connect(m_papers, &TPaperHost::attemptSaved, this, &TfrmChapter::MarkSelectedTested);
    // A close asked for by the test window goes through closeEvent, so the user still confirms.
    connect(m_papers, &TPaperHost::closeRequested, this, &QWidget::close);
    // Full-window mode hides the catalogue panel and passes the request on.
    connect(m_papers, &TPaperHost::fullWindowRequested, this, [this](bool on) {
        pnlChapter->setVisible(!on);
        emit fullWindowRequested(on);
    });
    // Activating a node by click or key is handled by NodeClicked.
    OpenNodesByClickAndKeys(TreeView1, [this](QTreeWidgetItem *node) { NodeClicked(node); });
    // The icon of a source or subject follows its expanded state.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { SetNodePicture(node); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) { SetNodePicture(node); });

    // Ticks every second and rewrites the title with the time since m_practiceStart, which
    // PractiseChapter resets.
    tmrTestTime.setInterval(1000);
    connect(&tmrTestTime, &QTimer::timeout, this, [this] {
        setWindowTitle(QStringLiteral("题库练习　答题耗时：") + ElapsedTimeText(m_practiceStart, TClock::Now()));
    });
    tmrTestTime.start();
    FillSources();
}

TfrmChapter::~TfrmChapter() = default;

TfrmTest *TfrmChapter::TestWindow() const
{
    return m_papers->TestWindow();
}

QTreeWidgetItem *TfrmChapter::AddNode(QTreeWidgetItem *parent, const QString &caption, TNodeKind kind, int srcID,
                                      int sbjID, int cptID, int testedNum)
{
    // A null parent makes a top-level node.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    node->setText(0, caption);
    node->setToolTip(0, caption);
    node->setData(0, SrcIDRole, srcID);
    node->setData(0, SbjIDRole, sbjID);
    node->setData(0, CptIDRole, cptID);
    node->setData(0, KindRole, int(kind));
    // A chapter counts as tested once it was done at least once.
    node->setData(0, TestedRole, testedNum >= 1);
    SetNodePicture(node);
    return node;
}

void TfrmChapter::SetNodePicture(QTreeWidgetItem *node)
{
    // Source and subject icons depend on whether the node is expanded; chapter icons depend on
    // whether it was tested.
    if (node->data(0, KindRole).toInt() != ChapterNode)
        node->setIcon(0, node->isExpanded() ? TreePicture(1, 1) : TreePicture(0, 1));
    else
        node->setIcon(0, node->data(0, TestedRole).toBool() ? TreePicture(4, 3) : TreePicture(2, 3));
}

void TfrmChapter::FillSources()
{
    // Only the top level is filled; LoadChildren adds the lower levels on demand.
    for (const TTestSourceRec &source : TTestChapter().GetSourcesWithChapters())
        AddNode(nullptr, source.Source, SourceNode, source.SrcID);
}

void TfrmChapter::LoadChildren(QTreeWidgetItem *node)
{
    // Appends children without clearing, so callers load a node only while it has none.
    const int srcID = node->data(0, SrcIDRole).toInt();
    TTestChapter chapters;
    if (node->data(0, KindRole).toInt() == SourceNode) {
        for (const TTestSubjectRec &subject : chapters.GetSubjectsOfSource(srcID))
            AddNode(node, subject.Subject, SubjectNode, srcID, subject.SbjID);
    } else if (node->data(0, KindRole).toInt() == SubjectNode) {
        const int sbjID = node->data(0, SbjIDRole).toInt();
        for (const TTestChapterRec &chapter : chapters.GetChapters(srcID, sbjID))
            AddNode(node, chapter.Chapter, ChapterNode, srcID, sbjID, chapter.CptID, chapter.TestedNum);
    }
}

QTreeWidgetItem *TfrmChapter::ChildWithID(QTreeWidgetItem *parent, int role, int id) const
{
    // A null parent searches the top level. The first child whose role value matches is returned,
    // or nullptr.
    const int count = parent ? parent->childCount() : TreeView1->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *node = parent ? parent->child(i) : TreeView1->topLevelItem(i);
        if (node->data(0, role).toInt() == id)
            return node;
    }
    return nullptr;
}

void TfrmChapter::showEvent(QShowEvent *event)
{
    TfrmBaseForm::showEvent(event);
    // Runs once per showing; closeEvent resets the flag.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // No test window means the last practice was closed and the tree emptied, so the sources are
    // filled again.
    if (!TestWindow()) {
        // Shown again after the practice was closed: start over.
        FillSources();
    }
    TErrorReport::Guard([this] {
        // When the last chapter can't be restored and there is a source, the first source is
        // opened instead.
        if (!RestoreLastChapter() && TreeView1->topLevelItemCount() > 0)
            OpenFirstSource();
    });
}

bool TfrmChapter::RestoreLastChapter()
{
    try {
        const int cptID = TTestUserSetting().GetLastCptID();
        // -1 means no chapter was stored.
        if (cptID == -1)
            return false;
        int srcID = 0;
        int sbjID = 0;
        TTestChapter().GetChapterPlace(cptID, srcID, sbjID);
        QTreeWidgetItem *source = ChildWithID(nullptr, SrcIDRole, srcID);
        if (!source)
            return false;
        // Each level is loaded and opened on the way down. A level whose id is not found ends the
        // walk with false, leaving the levels above open.
        LoadChildren(source);
        source->setExpanded(true);
        QTreeWidgetItem *subject = ChildWithID(source, SbjIDRole, sbjID);
        if (!subject)
            return false;
        LoadChildren(subject);
        subject->setExpanded(true);
        QTreeWidgetItem *chapter = ChildWithID(subject, CptIDRole, cptID);
        if (!chapter)
            return false;
        TreeView1->setCurrentItem(chapter);
        // Shows the paper without asking, because this runs when the window is first shown.
        PractiseChapter(chapter);
        // Clicking the chapter that is already open keeps the answers given.
        m_lastClicked = chapter;
        return true;
    } catch (const EAbort &) {
        return false;
    }
}

void TfrmChapter::OpenFirstSource()
{
    // Callers make sure a top-level node exists.
    QTreeWidgetItem *first = TreeView1->topLevelItem(0);
    CollapseSiblings(first);
    if (first->childCount() == 0)
        LoadChildren(first);
    first->setExpanded(true);
    m_lastClicked = first;
}

void TfrmChapter::NodeClicked(QTreeWidgetItem *node)
{
    // A second click on the same node toggles it open or shut and leaves any paper as it is.
    if (node == m_lastClicked) {
        if (node->isExpanded())
            CollapseWithDescendants(node);
        else
            node->setExpanded(true);
        return;
    }
    if (node->data(0, KindRole).toInt() == ChapterNode) {
        // m_lastClicked is set only once the replacement is agreed, inside OpenChapter.
        OpenChapter(node->data(0, CptIDRole).toInt());
        return;
    }
    // Opening a node closes its siblings, so one branch per level is open.
    CollapseSiblings(node);
    if (node->childCount() == 0)
        LoadChildren(node);
    node->setExpanded(true);
    m_lastClicked = node;
}

void TfrmChapter::OpenChapter(int cptID)
{
    // The answer may come after the tree changed: the nodes are found again by id.
    m_papers->ReplacePaper(
        [this, cptID] {
            // The chapter is looked up again by id, since the node may be gone by the time the
            // user agrees.
            QTreeWidgetItem *node = ChapterNodeWithID(cptID);
            if (!node)
                return;
            CollapseSiblings(node);
            PractiseChapter(node);
            // Stored so that the next showing restores this chapter.
            TTestUserSetting::StoreLastCptID(cptID);
            node->setExpanded(true);
            TreeView1->setCurrentItem(node);
            m_lastClicked = node;
        },
        [this] {
            // The paper stays, and so does its chapter's highlight.
            const TfrmTest *test = TestWindow();
            // When the user keeps the paper, the highlight moves back to the chapter of the paper
            // still shown.
            if (QTreeWidgetItem *shown = test ? ChapterNodeWithID(test->Attempt().Cptid) : nullptr)
                TreeView1->setCurrentItem(shown);
        });
}

QTreeWidgetItem *TfrmChapter::ChapterNodeWithID(int cptID) const
{
    // Walks every loaded node of the tree; chapters not loaded yet are not found.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if ((*it)->data(0, KindRole).toInt() == ChapterNode && (*it)->data(0, CptIDRole).toInt() == cptID)
            return *it;
    }
    return nullptr;
}

void TfrmChapter::PractiseChapter(QTreeWidgetItem *node)
{
    const int cptID = node->data(0, CptIDRole).toInt();
    const QString page = TCreateTest_Chapter::CreateTestPage(cptID);
    THistoryRec attempt;
    // The caption is the chapter's name cut to 255 characters.
    attempt.Caption = TTestChapter().GetChapterName(cptID).left(255);
    attempt.OldHistoryID = -1;
    attempt.Cptid = cptID;
    attempt.TestKind = TestKindChapter;
    m_papers->ShowPaperNow(page, attempt);
    // The elapsed time in the title counts from here.
    m_practiceStart = TClock::Now();
}

void TfrmChapter::MarkSelectedTested()
{
    // A saved attempt marks the current node, which is the chapter set when its paper was shown,
    // and only when it is a chapter node.
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node || node->data(0, KindRole).toInt() != ChapterNode)
        return;
    node->setData(0, TestedRole, true);
    node->setIcon(0, TreePicture(4, 4));
}

void TfrmChapter::closeEvent(QCloseEvent *event)
{
    // Declining leaves the window, the tree and the paper as they were.
    if (!MsgYesNo(QStringLiteral("退出此次题库练习吗？"))) {
        event->ignore();
        return;
    }
    // The tree is freed, so m_lastClicked is cleared so as not to point at a deleted item.
    ClearTreeView(TreeView1);
    m_lastClicked = nullptr;
    m_papers->Close();
    m_hostCaption->show();
    // The next show builds the tree again and restores the last chapter.
    m_shownOnce = false;
    event->accept();
}
