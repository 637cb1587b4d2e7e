#include "TfrmBaseForm.h"

#include <QGuiApplication>
#include <QScreen>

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
