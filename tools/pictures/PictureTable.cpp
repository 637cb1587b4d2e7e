/*
 * Reads a tab-separated pictures table, checks each row against the PictureKind its kind column
 * names, and turns good rows into PictureRow values. ReadTable splits the file into lines, trims
 * every field, passes each row to CheckRow, then rejects a name already used and stops at the
 * first bad row. CheckRow fills the row as it checks, so a rejected row may be partly filled.
 * PictureFileName and ScaledFileName then derive, per state and scale, the file a picture is
 * written to.
 */
#include "PictureTable.h"

#include <QFile>
#include <QSet>

#include "Glyphs.h"
#include "Painters.h"

namespace {

constexpr int ColumnCount = 7;
constexpr int MaxSide = 1024;

// A lone "-" marks an empty optional column; any other text is kept unchanged.
QString Optional(const QString &field)
{
    return field == QLatin1String("-") ? QString() : field;
}

// Only whole numbers from 1 to MaxSide pass: "0", "1025" and "12px" fail. side is written even
// when the check fails.
bool ParseSide(const QString &text, int &side)
{
    bool ok = false;
    side = text.toInt(&ok);
    return ok && side > 0 && side <= MaxSide;
}

// Names may lead into subfolders of the output folder, never out of it.
QString CheckPath(const QString &name)
{
    // A backslash or a leading slash is refused; "a//b.jpg" or "a/" split into an empty part,
    // which the loop refuses like "." and "..", so no name climbs out of the output folder.
    if (name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        return QStringLiteral("a name uses forward slashes and starts inside the output folder");
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("a name's folders must not be empty, \".\" or \"..\"");
    }
    return {};
}

// Compared lower-cased, so "X.JPG" counts; with png false only .jpg passes, as button patterns
// need.
bool EndsInPictureSuffix(const QString &name, bool png)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".jpg")) || (png && lower.endsWith(QLatin1String(".png")));
}

// Checks one row; returns an empty string when it is good.
QString CheckRow(const QStringList &fields, PictureRow &row)
{
    if (fields.size() != ColumnCount)
        return QStringLiteral("expected %1 tab-separated columns, found %2").arg(ColumnCount).arg(fields.size());
    row.name = fields[0];
    row.kind = fields[1];
    if (row.name.isEmpty())
        return QStringLiteral("the name is empty");
    // The kind must be known before the size, path and kind-specific rules below can be checked.
    const PictureKind *kind = FindKind(row.kind);
    if (!kind)
        return QStringLiteral("unknown kind \"%1\"").arg(row.kind);
    int width = 0;
    int height = 0;
    if (!ParseSide(fields[2], width) || !ParseSide(fields[3], height))
        return QStringLiteral("width and height must be whole numbers from 1 to %1").arg(MaxSide);
    row.size = QSize(width, height);

    if (const QString problem = CheckPath(row.name); !problem.isEmpty())
        return problem;
    // Only the last path part is checked for its suffix: "a/b/ok.png" gives "ok.png".
    const QString fileName = row.name.section(QLatin1Char('/'), -1);
    if (!kind->stateful) {
        const bool png = fileName.toLower().endsWith(QLatin1String(".png"));
        if (!EndsInPictureSuffix(fileName, true))
            return QStringLiteral("a single picture's name must end in .jpg or .png");
        if (kind->icon == IconUse::Tree && !png)
            return QStringLiteral("tree pictures need .png for their transparency");
    } else if (fileName.contains(QLatin1Char('#'))) {
        // For "syt#.jpg" the '#' is at 3 and the last '.' at 4, so it passes; a second '#' or a
        // '#' after the last dot is refused.
        if (fileName.count(QLatin1Char('#')) != 1 || !EndsInPictureSuffix(fileName, false)
            || fileName.indexOf(QLatin1Char('#')) > fileName.lastIndexOf(QLatin1Char('.')))
            return QStringLiteral("a button's pattern has one \"#\" before its .jpg extension");
    } else if (fileName.contains(QLatin1Char('.'))) {
        // A plain stem such as "ok" passes; a dot without '#' is refused because the state number
        // and ".JPG" are appended to the stem.
        return QStringLiteral("a button's name is the stem of its three files, without extension, or a pattern");
    }

    row.caption = Optional(fields[4]);
    if (kind->caption && row.caption.isEmpty())
        return QStringLiteral("kind \"%1\" needs a caption").arg(row.kind);

    row.icon = Optional(fields[5]);
    switch (kind->icon) {
    case IconUse::None:
        if (!row.icon.isEmpty())
            return QStringLiteral("kind \"%1\" takes no icon").arg(row.kind);
        break;
    case IconUse::Required:
    case IconUse::Optional:
        // An empty icon fails only for Required kinds; a given icon must be a known glyph for both
        // Required and Optional.
        if (row.icon.isEmpty() ? kind->icon == IconUse::Required : !HasGlyph(row.icon))
            return QStringLiteral("unknown or missing icon \"%1\"").arg(fields[5]);
        break;
    case IconUse::Tree:
        if (!HasTreeGlyph(row.icon))
            return QStringLiteral("unknown tree icon \"%1\"").arg(fields[5]);
        break;
    }

    // SkipEmptyParts makes "a,,b" count as two colours and an empty column as none at all.
    const QStringList colours = fields[6].split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (colours.size() != kind->colours)
        return QStringLiteral("kind \"%1\" takes %2 colours, found %3")
            .arg(row.kind)
            .arg(kind->colours)
            .arg(colours.size());
    row.colours.clear();
    for (const QString &text : colours) {
        const QString colour = text.trimmed();
        if (colour == QLatin1String("none")) {
            row.colours.append(QColor());
            continue;
        }
        // The '#' prefix is required, so colour names such as "red" that Qt accepts are refused
        // here.
        if (!colour.startsWith(QLatin1Char('#')) || !QColor::isValidColorName(colour))
            return QStringLiteral("bad colour \"%1\" (use #RRGGBB, #AARRGGBB or none)").arg(colour);
        row.colours.append(QColor::fromString(colour));
    }
    return {};
}

}  // namespace

// Pattern "folder/syt#.jpg" at state 2 gives "folder/syt2.jpg"; stem "ok" at state 3 gives
// "ok3.JPG".
QString PictureFileName(const PictureRow &row, bool stateful, int state)
{
    if (!stateful)
        return row.name;
    if (row.name.contains(QLatin1Char('#')))
        return QString(row.name).replace(QLatin1Char('#'), QString::number(state));
    return row.name + QString::number(state) + QStringLiteral(".JPG");
}

bool ReadTable(const QString &path, QList<PictureRow> &rows, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QSet<QString> names;
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also drops a trailing '\r'. row.line counts every line, blank and comment lines
        // included, so it matches the file.
        const QString line = lines[i].trimmed();
        // Because of this test, a row whose name begins with '#' is read as a comment and skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        PictureRow row;
        row.line = i + 1;
        QStringList fields = line.split(QLatin1Char('\t'));
        for (QString &field : fields)
            field = field.trimmed();
        QString problem = CheckRow(fields, row);
        // Names are compared lower-cased, so "A.jpg" and "a.jpg" clash.
        if (problem.isEmpty() && names.contains(row.name.toLower()))
            problem = QStringLiteral("the name is used twice");
        if (!problem.isEmpty()) {
            // The raw first column names the row, since row.name is unset when the column count is
            // wrong.
            error = QStringLiteral("%1:%2: row \"%3\": %4").arg(path).arg(row.line).arg(fields.value(0), problem);
            return false;
        }
        names.insert(row.name.toLower());
        rows.append(row);
    }
    // A table holding only blank and comment lines is an error.
    if (rows.isEmpty()) {
        error = QStringLiteral("%1: the table has no rows").arg(path);
        return false;
    }
    return true;
}

QString ScaledFileName(const QString &fileName, int scale)
{
    if (scale == 1)
        return fileName;
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        dot = fileName.size();
    return QString(fileName).insert(dot, QStringLiteral("@%1x").arg(scale));
}
