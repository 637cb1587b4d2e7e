#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

// One row of the pictures table; see data/pictures/pictures.tsv for the columns.
struct PictureRow
{
    int line = 0;
    QString name;
    QString kind;
    QSize size;
    QString caption;        // empty for "-"
    QString icon;           // empty for "-"
    QList<QColor> colours;  // an invalid colour stands for "none"
};

// The file a picture is written to, relative to the output folder. A button
// (stateful) named by a stem writes STEM1.JPG, STEM2.JPG, STEM3.JPG; one
// named by a pattern such as "folder/syt#.jpg" puts the state at the "#".
QString PictureFileName(const PictureRow &row, bool stateful, int state);

// The file of a picture drawn at scale: "@2x" goes before the suffix
// (good3.JPG: good3@2x.JPG), the name Qt looks for on a 2x screen.
QString ScaledFileName(const QString &fileName, int scale);

// Reads and checks the whole table. On the first bad row it returns false
// and error names the file, the line and the row.
bool ReadTable(const QString &path, QList<PictureRow> &rows, QString &error);
