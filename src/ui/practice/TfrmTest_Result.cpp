/*
 * A modal dialog that shows a result page in a framed HTML view. Each time a page finishes
 * loading, the dialog asks the page for its scroll size and resizes and moves itself to fit,
 * clamped to the screen's free area. The review button stays hidden until EnableReview is called,
 * and that button is the only one that accepts. The static helpers build the dialog on the stack,
 * load the page, then run the dialog, so EnableReview takes effect before it is shown.
 */
#include "TfrmTest_Result.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtMath>

#include "ui/html/THtmlView.h"

TfrmTest_Result::TfrmTest_Result(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("测试结果"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 0);

    Panel3 = new QWidget(ClientArea());
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *panelLayout = new QVBoxLayout(Panel3);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel3);

    // The frame's 1-pixel line is the margin between the panel and the page.
    shpLine = new QFrame(Panel3);
    shpLine->setObjectName(QStringLiteral("shpLine"));
    shpLine->setFrameStyle(QFrame::Box | QFrame::Plain);
    shpLine->setLineWidth(1);
    auto *lineLayout = new QVBoxLayout(shpLine);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(shpLine);

    WebBrowser1 = new THtmlView(shpLine);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->SetContextMenu(nullptr);
    lineLayout->addWidget(WebBrowser1);

    btnOK->setText(QStringLiteral("查看答题情况"));
    btnOK->setDefault(false);
    // Shown only by EnableReview.
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    btnCancel->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // This runs on every completed load, so each later ShowPage refits the dialog.
    connect(WebBrowser1, &THtmlView::DocumentComplete, this, [this] { FitToPage(); });

    resize(640, 420);
}

void TfrmTest_Result::FitToPage()
{
    // The page's own size, as laid out at the view's width, in the view's pixels.
    const QString script =
        QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]");
    // The script's answer arrives later. The QPointer check lets the callback drop it if the view
    // is gone by then, or if the answer is not a two-number list.
    WebBrowser1->RunScript(script, [this, view = QPointer<THtmlView>(WebBrowser1)](const QVariant &result) {
        const QVariantList sizes = result.toList();
        if (!view || sizes.size() != 2)
            return;
        const double zoom = view->zoomFactor();
        // Page sizes are scaled by the zoom factor. For example, a 500 x 300 page at zoom 1.25
        // needs 625 x 375 view pixels.
        const QSize page(qCeil(sizes[0].toDouble() * zoom), qCeil(sizes[1].toDouble() * zoom));
        // The dialog's chrome (its size minus the view's) is added to the view size it needs, and
        // the view never narrows. For example, a 640 x 420 dialog with a 620 x 360 view and a 700
        // x 900 page wants 720 x 960.
        const QSize wanted = size() - view->size() + QSize(qMax(view->width(), page.width()), page.height());
        // No larger than the screen's free area, frame included.
        const QRect area = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        // Each dimension is clamped separately, after subtracting the window frame, so the title
        // bar fits as well.
        const QSize fitted = wanted.boundedTo(area.size() - frame);
        QRect place(frameGeometry().topLeft(), fitted + frame);
        // The window keeps its old centre and is then pushed back inside the area; the +1 is there
        // because QRect's right() and bottom() are inclusive.
        place.moveCenter(frameGeometry().center());
        place.moveLeft(qBound(area.left(), place.left(), area.right() + 1 - place.width()));
        place.moveTop(qBound(area.top(), place.top(), area.bottom() + 1 - place.height()));
        resize(fitted);
        move(place.topLeft());
    });
}

void TfrmTest_Result::Show(const QString &pageHtml, QWidget *parent)
{
    TfrmTest_Result dialog(parent);
    dialog.ShowPage(pageHtml);
    dialog.Run();
}

bool TfrmTest_Result::ShowWithReview(const QString &pageHtml, QWidget *parent)
{
    TfrmTest_Result dialog(parent);
    dialog.EnableReview();
    dialog.ShowPage(pageHtml);
    // Only the review button accepts.
    return dialog.Run() == QDialog::Accepted;
}

void TfrmTest_Result::ShowPage(const QString &html)
{
    WebBrowser1->ShowHTMLPage(html);
}

void TfrmTest_Result::EnableReview()
{
    btnCancel->setDefault(false);
    btnOK->setDefault(true);
    btnOK->show();
}
