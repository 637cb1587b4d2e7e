#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// What the entry screens of the computer-based exam share: their pictures
// folders, panels drawn from three pictures, labels, the background and the
// rules by which they keep their controls centred.
namespace ExamScreen {

// MenuPath + "images/" + folder + "/".
QString ImagePath(const QString &folder);

// An image control named name showing imagePath + name + ".jpg"; raises
// EInOutError when the picture is missing.
QLabel *NewImage(QWidget *parent, const QString &name, const QString &imagePath);

// A panel whose background is three pictures: Image<first> its left edge,
// Image<first + 1> its stretched middle and Image<first + 2> its right edge,
// at whatever size the panel is given later.
QWidget *NewPanel(QWidget *parent, const QString &name, const QRect &geometry, const QString &imagePath, int first);

// A transparent label of the given pixel size in the given colour, sized to its text.
QLabel *NewLabel(QWidget *parent, const QString &name, const QString &text, int pixels, bool bold,
                 const QColor &colour = Qt::white);

// Centres the label horizontally in its parent's width.
void CentreIn(QLabel *label, int width, int top);

// Frameless and full screen, as an examination centre's screens are: no
// title bar, no task bar. Call before the window is shown.
void CoverScreen(QWidget &window);

// Fills the widget with a vertical gradient.
void PaintGradient(QWidget &widget, const QColor &top, const QColor &bottom);

// The login screen centres its title: how far the title and the panels
// beside it move sideways.
int CentringShift(int windowWidth, int titleWidth, int titleLeft);

}  // namespace ExamScreen
