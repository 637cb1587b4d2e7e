#include "TreeUtils.h"

#include "TPictureButton.h"

#include <QIcon>
#include <QSignalBlocker>
#include <QTreeWidget>

void CollapseWithDescendants(QTreeWidgetItem *node)
{
    for (int i = 0; i < node->childCount(); ++i)
        CollapseWithDescendants(node->child(i));
    node->setExpanded(false);
}

void CollapseSiblings(QTreeWidgetItem *node)
{
    QTreeWidgetItem *parent = node->parent();
    QTreeWidget *tree = node->treeWidget();
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *sibling = parent ? parent->child(i) : tree->topLevelItem(i);
        if (sibling != node)
            CollapseWithDescendants(sibling);
    }
}

void ClearTreeView(QTreeWidget *tree)
{
    const QSignalBlocker blocker(tree);
    tree->clear();
}

QIcon TreePicture(int normal, int selected)
{
    const auto file = [](int index) {
        return TPictureButton::PicturePath(QStringLiteral("tree%1.png").arg(index));
    };
    QIcon icon(file(normal));
    icon.addFile(file(selected), QSize(), QIcon::Selected);
    return icon;
}
