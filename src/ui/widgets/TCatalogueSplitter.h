#pragma once

#include <QSplitter>

class QLabel;
class QTreeWidget;

// A tree under its caption on the left and the window's content on the
// right. The tree keeps its share of the width when the window is resized;
// moving the handle sets a new share.
class TCatalogueSplitter : public QSplitter
{
    Q_OBJECT
public:
    // treeWidth: the tree's width in a window of the design width.
    TCatalogueSplitter(const QString &caption, int treeWidth, QWidget *parent);

    QWidget *TreePanel() const { return m_treePanel; }
    QLabel *Caption() const { return m_caption; }
    QTreeWidget *Tree() const { return m_tree; }
    // The right-hand side; it takes every pixel the tree leaves.
    void SetContent(QWidget *content);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_treePanel = nullptr;
    QLabel *m_caption = nullptr;
    QTreeWidget *m_tree = nullptr;
    double m_treeShare = 0;
};
