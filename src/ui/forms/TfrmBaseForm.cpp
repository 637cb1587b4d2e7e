/*
 * Gives module windows the common size, font and size cap, and embeds one window at a time in a
 * host panel.
 */
#include "TfrmBaseForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TfrmBaseForm::TfrmBaseForm(QWidget *parent) : QWidget(parent)
{
    SetUpWindow(*this);
}

void TfrmBaseForm::SetUpWindow(QWidget &window)
{
    window.resize(766, 442);
    QFont font = window.font();
    font.setPixelSize(12);
    window.setFont(font);
    // The task bar is already left out of the available geometry.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setMaximumSize(screen->availableGeometry().size());
}

void TfrmBaseForm::Embed(QWidget &window, QWidget &panel)
{
    // Reparenting with Qt::Widget also turns a top-level window into a child; the call is skipped
    // when the window is already a child of the panel.
    if (window.parentWidget() != &panel || window.isWindow())
        window.setParent(&panel, Qt::Widget);
    QLayout *layout = panel.layout();
    // A panel without a layout gets a vertical one with no margins or spacing, so the window fills
    // the panel.
    if (!layout) {
        layout = new QVBoxLayout(&panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (layout->indexOf(&window) < 0)
        layout->addWidget(&window);
    for (QWidget *child : panel.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != &window)
            child->hide();
    }
    window.show();
}
