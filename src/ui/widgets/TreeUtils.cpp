#include "TreeUtils.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "ui/widgets/TPictureButton.h"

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
    // Read from disk once; every node of every tree shares the icons.
    static QHash<QPair<int, int>, QIcon> icons;
    QIcon &icon = icons[qMakePair(normal, selected)];
    if (icon.isNull()) {
        const auto file = [](int index) {
            return TPictureButton::PicturePath(QStringLiteral("tree%1.png").arg(index));
        };
        icon.addPixmap(QPixmap(file(normal)));
        icon.addPixmap(QPixmap(file(selected)), QIcon::Selected);
    }
    return icon;
}
