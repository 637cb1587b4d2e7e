// quizora-pictures TABLE.tsv OUTPUT_DIR: draws the window pictures listed
// in the table into OUTPUT_DIR, each also as NAME@2x.EXT at twice the size.
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

#include "Painters.h"

namespace {

// Exit code 1 marks a failed run, apart from 2 for wrong usage.
int Fail(const QString &message)
{
    std::fprintf(stderr, "quizora-pictures: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // Drawing needs no display; the build runs the tool headless.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program name, so two user arguments make three.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quizora-pictures TABLE.tsv OUTPUT_DIR\n");
        return 2;
    }

    QList<PictureRow> rows;
    QString error;
    // The whole table is checked before anything is drawn, so a bad row leaves no files written.
    if (!ReadTable(args[1], rows, error))
        return Fail(error);
    if (!QFontDatabase::families().contains(CaptionFamily))
        return Fail(QStringLiteral("the font \"%1\" is not installed (fonts-noto-cjk)").arg(CaptionFamily));

    const QDir out(args[2]);
    if (!out.mkpath(QStringLiteral(".")))
        return Fail(QStringLiteral("cannot create %1").arg(args[2]));
    for (const PictureRow &row : rows) {
        // Never null here, since ReadTable refused every row of unknown kind.
        const PictureKind *kind = FindKind(row.kind);
        // A stateful row yields six files (three states at two scales), a single picture two.
        const int states = kind->stateful ? 3 : 1;
        // Each picture also at twice its size, for 2x screens.
        for (int state = 1; state <= states; ++state) {
            for (int scale = 1; scale <= 2; ++scale) {
                const QString file = ScaledFileName(PictureFileName(row, kind->stateful, state), scale);
                // Names may hold subfolders, so each file's folder is created before saving.
                if (!out.mkpath(QFileInfo(out.filePath(file)).path()))
                    return Fail(QStringLiteral("cannot create the folder of %1").arg(out.filePath(file)));
                // The suffix picks the format: PNG at default compression, otherwise JPEG at
                // quality 92, as every button file ends in .jpg or .JPG.
                const bool png = file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
                const QImage image = kind->paint(row, state, scale);
                if (!image.save(out.filePath(file), png ? "PNG" : "JPEG", png ? -1 : 92))
                    return Fail(QStringLiteral("row \"%1\" (line %2): cannot write %3")
                                    .arg(row.name)
                                    .arg(row.line)
                                    .arg(out.filePath(file)));
            }
        }
    }
    return 0;
}
