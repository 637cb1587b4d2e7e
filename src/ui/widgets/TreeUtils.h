#pragma once

class QTreeWidget;
class QTreeWidgetItem;

void CollapseWithDescendants(QTreeWidgetItem *node);
// Collapses every sibling of the node, with all their descendants; the node
// keeps its state.
void CollapseSiblings(QTreeWidgetItem *node);
// Removes every node without announcing a change of the current node.
void ClearTreeView(QTreeWidget *tree);

class QIcon;
// The tree pictures (images/tree<index>.png): one for the node, one for the
// node while it is selected.
QIcon TreePicture(int normal, int selected);
