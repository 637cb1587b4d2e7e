/*
 * Helpers the exam's full-screen windows use to build their look. They make picture labels from
 * the menu folder's images subfolder, panels drawn from three pictures in a row, styled
 * transparent labels, window placement and a gradient fill. Each new widget is owned by the parent
 * it is given, and the helpers keep no state of their own.
 */
#include "TExamScreen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "core/context/TGlobe.h"
#include "ui/widgets/TPictureButton.h"

namespace ExamScreen {

QString ImagePath(const QString &folder)
{
    return Globe().MenuPath + QStringLiteral("images/") + folder + QLatin1Char('/');
}

QLabel *NewImage(QWidget *parent, const QString &name, const QString &imagePath)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    // The label takes the picture's device-independent size, so a high-density picture is laid out
    // at its logical size.
    const QPixmap picture = TPictureButton::RequiredPicture(imagePath + name + QStringLiteral(".jpg"));
    image->setPixmap(picture);
    image->resize(picture.deviceIndependentSize().toSize());
    return image;
}

QWidget *NewPanel(QWidget *parent, const QString &name, const QRect &geometry, const QString &imagePath, int first)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    // The edges keep their width, the middle takes the rest, at any size.
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        const bool middle = i == 1;
        // The three pictures are numbered from first: with first 4 they are Image4, Image5 and
        // Image6.
        QLabel *image = NewImage(panel, QStringLiteral("Image%1").arg(first + i), imagePath);
        image->setScaledContents(true);
        // The edges are Fixed at their picture's width. The middle is Ignored, so it may shrink
        // below its picture, and its stretch factor 1 gives it all the spare width. Ignored
        // vertically, every picture follows the panel's height.
        image->setSizePolicy(middle ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Ignored);
        row->addWidget(image, middle ? 1 : 0);
    }
    panel->setGeometry(geometry);
    return panel;
}

QLabel *NewLabel(QWidget *parent, const QString &name, const QString &text, int pixels, bool bold, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    // One family for ideographs and digits, so mixed lines share a baseline.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), font.family()});
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // This is called after the font and text are set, so the label is sized to them.
    label->adjustSize();
    return label;
}

void CentreIn(QLabel *label, int width, int top)
{
    label->adjustSize();
    // With width 800 and a label 200 wide, the left edge lands at 300.
    label->move((width - label->width()) / 2, top);
}

void CoverScreen(QWidget &window)
{
    window.setWindowFlag(Qt::FramelessWindowHint);
    // Any maximum size is cleared so the window can grow to the whole screen.
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Without a primary screen the geometry stays as it was, and the full-screen state alone
    // decides the size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.setWindowState(Qt::WindowFullScreen);
}

void PaintGradient(QWidget &widget, const QColor &top, const QColor &bottom)
{
    QPainter painter(&widget);
    QLinearGradient gradient(0, 0, 0, widget.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(widget.rect(), gradient);
}

int CentringShift(int windowWidth, int titleWidth, int titleLeft)
{
    // The result is negative when the title sits right of centre: window 1000, title 200 wide at x
    // 500 gives 800 / 2 - 500 = -100, a move of 100 pixels left.
    return (windowWidth - titleWidth) / 2 - titleLeft;
}

}  // namespace ExamScreen
