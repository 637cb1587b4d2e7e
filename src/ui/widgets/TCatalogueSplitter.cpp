/*
 * A horizontal splitter with a captioned tree panel on the left and one content widget on the
 * right. The tree's width is held as a share of the splitter's width; resizing reapplies that
 * share, and dragging the handle records a new one.
 */
#include "TCatalogueSplitter.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Share = treeWidth / this, so 200 gives about 0.261.
constexpr int DesignWindowWidth = 766;

}  // namespace

TCatalogueSplitter::TCatalogueSplitter(const QString &caption, int treeWidth, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), m_treeShare(double(treeWidth) / DesignWindowWidth)
{
    setObjectName(QStringLiteral("Splitter1"));
    // Neither side can be dragged down to nothing.
    setChildrenCollapsible(false);

    m_treePanel = new QWidget(this);
    m_treePanel->setMinimumWidth(1);
    auto *layout = new QVBoxLayout(m_treePanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption = new QLabel(caption, m_treePanel);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFixedHeight(28);
    m_caption->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(70,88,128); background: rgb(226,236,244);"
                                            " border: 1px solid rgb(143,171,182);"));
    layout->addWidget(m_caption);
    m_tree = new QTreeWidget(m_treePanel);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_tree, 1);

    // The share is recomputed from the panel's new width; qMax avoids dividing by a zero width.
    connect(this, &QSplitter::splitterMoved, this,
            [this] { m_treeShare = double(m_treePanel->width()) / qMax(1, width()); });
}

void TCatalogueSplitter::SetContent(QWidget *content)
{
    addWidget(content);
    // Index 1 is the content, so extra space goes to it and not to the tree.
    setStretchFactor(1, 1);
}

void TCatalogueSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    // With the tree panel hidden, or with no content yet, the sizes are left alone.
    if (m_treePanel->isHidden() || count() < 2)  // full screen
        return;
    // For example, at width 1000 and share 0.261 the tree gets 261, and the content gets the rest
    // minus the handle.
    const int treeWidth = qMax(1, qRound(width() * m_treeShare));
    setSizes({treeWidth, qMax(0, width() - treeWidth - handleWidth())});
}
