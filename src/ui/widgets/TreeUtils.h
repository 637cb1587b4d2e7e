#pragma once

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// Opens nodes as the user asks: a press of the left button on a node, or
// Enter or Space on the highlighted node. Arrow keys only move the highlight.
// open runs under the application's guard.
void OpenNodesByClickAndKeys(QTreeWidget *tree, std::function<void(QTreeWidgetItem *node)> open);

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
