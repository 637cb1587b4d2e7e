/*
 * Builds the syllabus window, with the material tree and a font and print bar on the left and the
 * selected material's page in an HTML view on the right. The constructor lays out the widgets,
 * wires the tree, buttons, keys and navigation hook, and then fills the tree. The flat material
 * list is nested by id length. Opening a node loads its page by id into the view. m_shownID and
 * the font stepper carry state between opening a node, stepping to a neighbour and the font
 * buttons.
 */
#include "TfrmTestInfo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <vector>

#include "core/catalog/TTestTestInfo.h"
#include "core/util/Errors.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"
#include "ui/widgets/Shortcuts.h"
#include "ui/widgets/TCatalogueSplitter.h"
#include "ui/widgets/TreeUtils.h"

namespace {

// The tree's width in a window of the splitter's design width; the splitter turns it into a share
// of the real width.
constexpr int DesignTreeWidth = 200;
// A longer list makes AddMaterials abort before any node is built, and FillTree catches the abort.
constexpr int MaxMaterials = 1024;
// Characters of an id per tree level: a 6-character id is level 2.
constexpr int IDLevelLength = 3;

// The page file is written in UTF-8, so the page must say so.
const char *const EmptyPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
    "<title>无标题文档</title></head><body><br /><h1 align=\"center\">暂无考试大纲</h1></body></html>";

// NoFocus keeps a click on the bar from taking the keyboard focus.
QPushButton *MakeButton(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TfrmTestInfo::TfrmTestInfo(QWidget *parent) : TfrmBaseForm(parent)
{
    setWindowTitle(QStringLiteral("考试大纲、学习资料"));
    BuildLayout();

    // A click, Enter or Space opens a material; arrow keys only move the highlight.
    OpenNodesByClickAndKeys(TreeView1, [this](QTreeWidgetItem *node) { OpenNode(node); });
    // Only nodes with materials below them become folders.
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *node) {
        // Leaves keep the icon AddMaterials gave them; only nodes with children switch between
        // open and closed folder pictures.
        if (node->childCount() > 0)
            node->setIcon(0, TreePicture(1, 3));
    });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *node) {
        if (node->childCount() > 0)
            node->setIcon(0, TreePicture(0, 3));
    });
    // The stepper acts on the current page; ShowMaterial resets it for each new page.
    connect(btnBig, &QPushButton::clicked, this, [this] { m_fontStepper.Enlarge(*WebBrowser1); });
    connect(btnLittle, &QPushButton::clicked, this, [this] { m_fontStepper.Reduce(*WebBrowser1); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmTestInfo::PrintMaterial);
    AddKeys();
    // Every address passes through BeforeNavigate first; it returns true for the bracketed
    // commands it handles.
    WebBrowser1->SetBeforeNavigate(
        [this](const QString &address, const QByteArray &) { return BeforeNavigate(address); });

    // This comes last because it needs the view and the print button, and it opens the first
    // material.
    FillTree();
}

TfrmTestInfo::~TfrmTestInfo() = default;

void TfrmTestInfo::BuildLayout()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The splitter creates the tree panel, caption and tree; the form only keeps pointers to them.
    Splitter1 = new TCatalogueSplitter(QStringLiteral("大纲目录"), DesignTreeWidth, this);
    layout->addWidget(Splitter1);
    Panel1 = Splitter1->TreePanel();
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel4 = Splitter1->Caption();
    Panel4->setObjectName(QStringLiteral("Panel4"));
    TreeView1 = Splitter1->Tree();
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The panel's own vertical layout, so the button bar is stacked under the tree.
    auto *treeLayout = Panel1->layout();

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *barLayout = new QHBoxLayout(Panel2);
    barLayout->setContentsMargins(4, 3, 4, 3);
    barLayout->setSpacing(3);
    barLayout->addWidget(new QLabel(QStringLiteral("字体:"), Panel2));
    btnBig = MakeButton("btnBig", "大", Panel2);
    btnLittle = MakeButton("btnLittle", "小", Panel2);
    btnPrint = MakeButton("btnPrint", "打印", Panel2);
    // Print stays off until ShowMaterial puts a page in the view.
    btnPrint->setEnabled(false);
    btnFind = MakeButton("btnFind", "资料查找...", Panel2);
    btnFind->setEnabled(false);
    // Find is disabled and hidden, and AddKeys gives it no key.
    btnFind->hide();
    for (QPushButton *button : {btnBig, btnLittle})
        button->setFixedWidth(28);
    for (QPushButton *button : {btnBig, btnLittle, btnPrint, btnFind})
        barLayout->addWidget(button);
    barLayout->addStretch(1);
    treeLayout->addWidget(Panel2);

    Panel3 = new QFrame(Splitter1);
    Splitter1->SetContent(Panel3);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Box);
    Panel3->setFrameShadow(QFrame::Plain);
    Panel3->setLineWidth(1);
    auto *viewLayout = new QVBoxLayout(Panel3);
    viewLayout->setContentsMargins(1, 1, 1, 1);
    // Text selection stays on and, without a menu, a right click shows nothing.
    WebBrowser1 = new THtmlView(Panel3);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    viewLayout->addWidget(WebBrowser1);
}

// Ctrl+= and Ctrl+Plus both enlarge, so the key works with or without Shift. The tooltip shows
// only the first key of each list.
void TfrmTestInfo::AddKeys()
{
    // Each key works as its button does, and not while the button is disabled.
    const auto bind = [this](QPushButton *button, const QString &caption, const QList<QKeySequence> &keys) {
        button->setToolTip(ToolTipWithKeys(caption, keys.first()));
        for (const QKeySequence &key : keys) {
            // The shortcut checks the button at the moment of the key press, so a button enabled
            // later starts answering its key.
            AddShortcut(*this, key, [button] {
                if (button->isEnabled())
                    button->click();
            });
        }
    };
    bind(btnBig, QStringLiteral("字体放大"),
         {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    bind(btnLittle, QStringLiteral("字体缩小"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    bind(btnPrint, QStringLiteral("打印"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
}

void TfrmTestInfo::FillTree()
{
    // Too many materials is reported; the window still opens, with no tree.
    bool listed = true;
    try {
        AddMaterials();
    } catch (const EAbort &) {
        // An abort leaves no tree. The view then gets the blank page but not EmptyPage.
        ClearTreeView(TreeView1);
        listed = false;
    }
    // The view is given a blank page if it has never navigated anywhere.
    if (WebBrowser1->url().isEmpty())
        WebBrowser1->Navigate(QStringLiteral("about:blank"));
    // EmptyPage is shown only when listing succeeded but returned nothing.
    if (listed && TreeView1->topLevelItemCount() == 0)
        WebBrowser1->ShowHTMLPage(QString::fromUtf8(EmptyPage));
    // On an empty tree the iterator finds no leaf, so this does nothing.
    OpenFirstMaterial();
}

// The window opens on a material rather than a blank pane: the first node
// without children, opened as a click would.
void TfrmTestInfo::OpenFirstMaterial()
{
    // NoChildren visits only childless items, in tree order, so the first one is the first
    // material in display order.
    QTreeWidgetItemIterator it(TreeView1, QTreeWidgetItemIterator::NoChildren);
    QTreeWidgetItem *leaf = *it;
    if (!leaf)
        return;
    // Ancestors are expanded so the opened leaf is visible.
    for (QTreeWidgetItem *above = leaf->parent(); above; above = above->parent())
        above->setExpanded(true);
    // A page that cannot be read is reported; the window still opens.
    TErrorReport::Guard([this, leaf] { OpenNode(leaf); });
}

void TfrmTestInfo::AddMaterials()
{
    // Nesting depends on this order: a node's parent must come before it in the list.
    const TTestTestInfoArr materials = TTestTestInfo().ListMaterials();
    if (materials.size() > MaxMaterials)
        MsgAbort(QStringLiteral("考试资料数量超过1024，不能处理，请与作者联系。"));
    // The most recent node of each level; an id has three characters a level.
    std::vector<QTreeWidgetItem *> lastOfLevel;
    for (const TTestTestInfoRec &material : materials) {
        // Integer division, so "001002" (6 characters) is level 2; an id shorter than 3 characters
        // is level 0.
        const int level = int(material.InfoID.length()) / IDLevelLength;
        QTreeWidgetItem *parent = nullptr;
        // The parent is the latest node of the level above. Level 0 or 1 nodes, and nodes whose
        // level above has no entry yet, become top-level. For example, a first id of 9 characters
        // (level 3) finds lastOfLevel empty and goes to the top level.
        if (level > 1 && size_t(level - 1) < lastOfLevel.size())
            parent = lastOfLevel[size_t(level - 1)];
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        node->setText(0, material.Title);
        node->setData(0, InfoIDRole, material.InfoID);
        node->setData(0, TitleRole, material.Title);
        node->setIcon(0, TreePicture(2, 3));
        // Growing the vector fills skipped levels with nullptr, which the parent lookup treats as
        // "no parent".
        if (lastOfLevel.size() <= size_t(level))
            lastOfLevel.resize(size_t(level) + 1, nullptr);
        lastOfLevel[size_t(level)] = node;
    }
    // Only the first top-level node is expanded at start.
    if (QTreeWidgetItem *first = TreeView1->topLevelItem(0))
        first->setExpanded(true);
}

void TfrmTestInfo::OpenNode(QTreeWidgetItem *node)
{
    TreeView1->setCurrentItem(node);
    // Reopening the material already shown does not reload it, so its scroll and font step stay as
    // they are.
    if (node->data(0, InfoIDRole).toString() != m_shownID)
        ShowMaterial(node);
}

void TfrmTestInfo::ShowMaterial(QTreeWidgetItem *node)
{
    // Each new page starts at the default font step.
    m_fontStepper.Reset();
    m_shownID = node->data(0, InfoIDRole).toString();
    // Expanding the node also shows the children listed under a material that has its own page.
    node->setExpanded(true);
    WebBrowser1->ShowHTMLPage(TTestTestInfo().LoadMaterialPage(node->data(0, InfoIDRole).toString()));
    btnPrint->setEnabled(true);
}

bool TfrmTestInfo::BeforeNavigate(const QString &address)
{
    // Matching is case-insensitive: "[Back]" also steps back.
    const QString url = address.toLower();
    if (url.contains(QLatin1String("[back]"))) {
        SelectNeighbour(false);
        return true;
    }
    if (url.contains(QLatin1String("[forward]"))) {
        SelectNeighbour(true);
        return true;
    }
    // Any other bracketed address is still handled here, with an info message and no navigation.
    if (url.contains(u'[') && url.contains(u']')) {
        MsgInfo(FormatText(QStringLiteral("Url=%s，没有相应的操作"), {url}));
        return true;
    }
    // Addresses without brackets are left to the view.
    return false;
}

void TfrmTestInfo::SelectNeighbour(bool forward)
{
    // Pre-order over the whole tree, including collapsed branches, so stepping can reach hidden
    // nodes.
    QList<QTreeWidgetItem *> nodes;  // every node in tree order
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        nodes.append(*it);
    if (nodes.isEmpty())
        return;
    const qsizetype at = nodes.indexOf(TreeView1->currentItem());
    QTreeWidgetItem *target = nullptr;
    // The steps wrap around. Forward from the last node, or with nothing selected (at is -1), goes
    // to the first node; back from the first node, or with nothing selected, goes to the last.
    if (forward)
        target = at >= 0 && at + 1 < nodes.size() ? nodes.at(at + 1) : nodes.first();
    else
        target = at > 0 ? nodes.at(at - 1) : nodes.last();
    // Ancestors are expanded so the target is visible before it is scrolled to.
    for (QTreeWidgetItem *above = target->parent(); above; above = above->parent())
        above->setExpanded(true);
    TreeView1->setCurrentItem(target);
    TreeView1->scrollToItem(target);
    // ShowMaterial is called directly rather than through OpenNode, so the page reloads and the
    // font step resets even when the id is unchanged.
    ShowMaterial(target);
}

void TfrmTestInfo::PrintMaterial()
{
    // The page element with id "ToolBar" is hidden for printing and shown again afterwards.
    WebBrowser1->PrintPage([this] { WebBrowser1->SetDisplayById(QStringLiteral("ToolBar"), false); },
                           [this] { WebBrowser1->SetDisplayById(QStringLiteral("ToolBar"), true); });
}
