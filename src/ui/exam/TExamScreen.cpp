#include "TExamScreen.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include "core/context/TGlobe.h"
#include "ui/widgets/TPictureButton.h"

namespace ExamScreen {

namespace {

constexpr int NarrowScreenWidth = 800;  // this screen width and less keeps the design positions

}  // namespace

QString ImagePath(const QString &folder)
{
    return Globe().MenuPath + QStringLiteral("images/") + folder + QLatin1Char('/');
}

QLabel *NewImage(QWidget *parent, const QString &name, const QString &imagePath)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    const QPixmap picture = TPictureButton::RequiredPicture(imagePath + name + QStringLiteral(".jpg"));
    image->setPixmap(picture);
    image->resize(picture.deviceIndependentSize().toSize());
    return image;
}

QWidget *NewPanel(QWidget *parent, const QString &name, const QRect &geometry, const QString &imagePath, int first)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    QLabel *left = NewImage(panel, QStringLiteral("Image%1").arg(first), imagePath);
    QLabel *middle = NewImage(panel, QStringLiteral("Image%1").arg(first + 1), imagePath);
    QLabel *right = NewImage(panel, QStringLiteral("Image%1").arg(first + 2), imagePath);
    const int height = geometry.height();
    left->setScaledContents(true);
    middle->setScaledContents(true);
    right->setScaledContents(true);
    left->setGeometry(0, 0, left->width(), height);
    right->setGeometry(geometry.width() - right->width(), 0, right->width(), height);
    middle->setGeometry(left->width(), 0, qMax(0, right->x() - left->width()), height);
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
    label->adjustSize();
    return label;
}

void CentreIn(QLabel *label, int width, int top)
{
    label->adjustSize();
    label->move((width - label->width()) / 2, top);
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
    return (windowWidth - titleWidth) / 2 - titleLeft;
}

TShift HalfWidthShift(int screenWidth, int rememberedWidth, int newWidth)
{
    if (screenWidth <= NarrowScreenWidth)
        return {};
    // Integer division in C++ truncates towards zero, as the rule asks.
    return {true, (newWidth - rememberedWidth) / 2};
}

}  // namespace ExamScreen
