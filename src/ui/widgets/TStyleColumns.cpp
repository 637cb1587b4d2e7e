/*
 * Lays style names, editors and unit labels out at fixed positions on an area, in columns of
 * RowsPerColumn. Each column is measured before it is placed: its widest name sets where its
 * editors start, and the end of its unit labels sets where the next column begins.
 */
#include "TStyleColumns.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int DesignEditorWidth = 30;
constexpr int DesignEditorHeight = 16;

}  // namespace

QSize TStyleColumns::EditorSize(const QWidget &area, const QString &widest)
{
    const QFontMetrics metrics(area.font());
    // Text width plus 12 and line height plus 4, never smaller than 30 by 16.
    return {qMax(DesignEditorWidth, metrics.horizontalAdvance(widest) + 12),
            qMax(DesignEditorHeight, metrics.height() + 4)};
}

QList<QLineEdit *> TStyleColumns::Build(QWidget &area, QLabel &measure, const QStringList &names, const QString &unit,
                                        const QString &widest,
                                        const std::function<QLineEdit *(int index, int row, int column)> &newEditor,
                                        int &right)
{
    QList<QLineEdit *> editors;
    const QSize editorSize = EditorSize(area, widest);
    const int rowPitch = editorSize.height() + Gap;
    const int count = int(names.size());
    // Rounds up: 9 names give 2 columns, one of 7 rows and one of 2.
    const int columns = (count + RowsPerColumn - 1) / RowsPerColumn;

    int left = FirstLeft;
    right = left;
    for (int column = 1; column <= columns; ++column) {
        const int first = RowsPerColumn * (column - 1);
        const int last = qMin(count, RowsPerColumn * column);
        // The hidden label measures each name of the column, so all its editors line up after the
        // widest one.
        int labelWidth = 0;
        for (int index = first; index < last; ++index) {
            measure.setText(names.at(index));
            measure.adjustSize();
            labelWidth = qMax(labelWidth, measure.width());
        }
        for (int index = first; index < last; ++index) {
            const int row = index - first + 1;
            const int top = FirstTop + (row - 1) * rowPitch;
            auto *name = new QLabel(names.at(index), &area);
            name->adjustSize();
            name->move(left, top);
            // row and column passed to newEditor count from 1, while index counts from 0 into
            // names.
            QLineEdit *editor = newEditor(index, row, column);
            editor->setParent(&area);
            // Centres the editor vertically on its name label.
            editor->setGeometry(left + labelWidth + Gap, top + (name->height() - editorSize.height()) / 2,
                                editorSize.width(), editorSize.height());
            editors.append(editor);
            auto *unitLabel = new QLabel(unit, &area);
            unitLabel->adjustSize();
            unitLabel->move(editor->x() + editor->width() + Gap, top);
            // Overwritten on each row, so after a column it holds that column's last unit edge,
            // which fixes the next column's left.
            right = unitLabel->x() + unitLabel->width();
        }
        left = right + ColumnGap;
    }
    // Height for the tallest column: 9 names give 7 rows, and no names leave only FirstTop.
    area.setFixedHeight(FirstTop + qMin(count, int(RowsPerColumn)) * rowPitch);
    return editors;
}
