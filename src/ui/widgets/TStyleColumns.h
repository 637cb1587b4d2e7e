#pragma once

#include <QList>
#include <QSize>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// One editor per question style in columns of 7: the style name, the editor
// after the widest name of its column, and a unit label ("题", "分") after
// it. The dialogs that set a number per style share this layout.
class TStyleColumns
{
public:
    static constexpr int RowsPerColumn = 7;
    static constexpr int FirstLeft = 16;
    static constexpr int FirstTop = 12;
    static constexpr int Gap = 4;         // name to editor, editor to unit, editor to the next row
    static constexpr int ColumnGap = 16;  // unit to the next column

    // Lays the editors out on area, measuring the names with the hidden label
    // measure; editors are wide enough for widest. newEditor makes the editor of a style (index into names).
    // Returns the editors in creation order (column by column, row by row)
    // and sets right to the right edge of the last unit label; sets area's
    // fixed height.
    static QList<QLineEdit *> Build(QWidget &area, QLabel &measure, const QStringList &names, const QString &unit,
                                    const QString &widest,
                                    const std::function<QLineEdit *(int index, int row, int column)> &newEditor,
                                    int &right);

    // The design's 30 x 16, grown where the font needs more.
    static QSize EditorSize(const QWidget &area, const QString &widest);
};
