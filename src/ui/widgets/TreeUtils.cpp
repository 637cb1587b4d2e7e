/*
 * Helpers for QTreeWidget. One opens nodes on a left press or a key through an item-pressed
 * handler and an event filter, and both run the callback under TErrorReport::Guard. Others
 * collapse subtrees depth first or clear a tree with its signals blocked. TreePicture builds one
 * icon per pair of tree pictures and keeps it.
 */
#include "TreeUtils.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <utility>

#include "ui/forms/TErrorReport.h"
#include "ui/widgets/TPictureButton.h"
#include "ui/widgets/TPictureFile.h"

namespace {

// Takes Enter and Space from the tree before its own handling (Space would
// only select) and opens the highlighted node with them.
class TNodeKeys : public QObject
{
public:
    TNodeKeys(QTreeWidget *tree, std::function<void(QTreeWidgetItem *)> open)
        : QObject(tree), m_tree(tree), m_open(std::move(open))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses on the watched tree are examined, and everything else passes on.
        if (watched != m_tree || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // The keypad modifier is masked, so the keypad's Enter counts. Any other modifier lets the
        // key through unchanged.
        if (!opens || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (QTreeWidgetItem *node = m_tree->currentItem())
            TErrorReport::Guard([this, node] { m_open(node); });
        // Consumed even without a current item, so Space never reaches the tree's own selection.
        return true;
    }

private:
    QTreeWidget *m_tree;
    std::function<void(QTreeWidgetItem *)> m_open;
};

}  // namespace

void OpenNodesByClickAndKeys(QTreeWidget *tree, std::function<void(QTreeWidgetItem *node)> open)
{
    // itemPressed fires for any mouse button, so only a press with exactly the left button down
    // opens the node.
    QObject::connect(tree, &QTreeWidget::itemPressed, tree, [open](QTreeWidgetItem *node) {
        if (QApplication::mouseButtons() == Qt::LeftButton)
            TErrorReport::Guard([&open, node] { open(node); });
    });
    // The filter's parent is the tree, so it is deleted with the tree.
    tree->installEventFilter(new TNodeKeys(tree, std::move(open)));
}

void CollapseWithDescendants(QTreeWidgetItem *node)
{
    // Children are collapsed first, so the whole subtree ends up closed.
    for (int i = 0; i < node->childCount(); ++i)
        CollapseWithDescendants(node->child(i));
    node->setExpanded(false);
}

void CollapseSiblings(QTreeWidgetItem *node)
{
    QTreeWidgetItem *parent = node->parent();
    QTreeWidget *tree = node->treeWidget();
    // A top-level node takes its siblings from the tree's top-level items.
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *sibling = parent ? parent->child(i) : tree->topLevelItem(i);
        if (sibling != node)
            CollapseWithDescendants(sibling);
    }
}

void ClearTreeView(QTreeWidget *tree)
{
    // Blocking signals keeps clear() from emitting current-item and selection changes.
    const QSignalBlocker blocker(tree);
    tree->clear();
}

QIcon TreePicture(int normal, int selected)
{
    // Read from disk once; every node of every tree shares the icons.
    static QHash<QPair<int, int>, QIcon> icons;
    // operator[] adds a null icon for a new pair, and that icon is filled once from the two files.
    QIcon &icon = icons[qMakePair(normal, selected)];
    if (icon.isNull()) {
        const auto file = [](int index) {
            return TPictureButton::PicturePath(QStringLiteral("tree%1.png").arg(index));
        };
        TPictureFile::AddToIcon(icon, file(normal));
        TPictureFile::AddToIcon(icon, file(selected), QIcon::Selected);
    }
    return icon;
}
