/*
 * Parses the import and export command lines and passes the work to BankImport::Import and
 * BankExport::ExportFolder. Their warnings go to err and a one-line summary goes to out. Unusable
 * arguments return status 2 with the reason in badArguments. Faults in the files come back from
 * the called functions as exceptions, so the summary is printed only after the work has returned
 * normally.
 */
#include "BankImportCommand.h"

#include "BankImport.h"

namespace BankImportCommand {

int Import(const QStringList &arguments, QTextStream &out, QTextStream &err, QString &badArguments)
{
    QStringList rest = arguments;
    QString name;
    // --name is recognised only as the first argument. It and its value are stripped before the
    // positional arguments are counted, so "--name X csv a.csv out" leaves three.
    if (rest.value(0) == u"--name") {
        if (rest.size() < 2) {
            badArguments = QStringLiteral("--name needs the program's name");
            return 2;
        }
        name = rest.at(1);
        rest = rest.mid(2);
    }
    // At least FORMAT, one file and OUT_DIR must remain.
    if (rest.size() < 3) {
        badArguments = QStringLiteral("import takes FORMAT, one or more files and OUT_DIR");
        return 2;
    }
    if (!BankImport::Formats().contains(rest.at(0))) {
        badArguments = QStringLiteral("import: unknown format \"%1\" (use csv, aiken or gift)").arg(rest.at(0));
        return 2;
    }
    // The last argument is the folder, and everything between the format and it is a file: "csv
    // a.csv b.csv out" gives files {a.csv, b.csv}.
    const QString outDir = rest.last();
    const QStringList files = rest.mid(1, rest.size() - 2);
    const BankImport::Result result = BankImport::Import(rest.at(0), files, outDir, BankImport::DefaultAppInfo(name));
    for (const QString &warning : result.warnings)
        err << QStringLiteral("quizora-bank import: warning: ") << warning << Qt::endl;
    // A single file is named in the summary; several are reported as "N files".
    out << QStringLiteral("imported %1 questions from %2 to %3")
               .arg(result.questions)
               .arg(files.size() == 1 ? files.first() : QStringLiteral("%1 files").arg(files.size()), outDir)
        << Qt::endl;
    return 0;
}

int Export(const QStringList &arguments, QTextStream &out, QTextStream &err, QString &badArguments)
{
    // Export takes exactly three positional arguments and no options.
    if (arguments.size() != 3) {
        badArguments = QStringLiteral("export takes FORMAT, SOURCE_DIR and OUT_FILE");
        return 2;
    }
    if (!BankImport::Formats().contains(arguments.at(0))) {
        badArguments = QStringLiteral("export: unknown format \"%1\" (use csv, aiken or gift)").arg(arguments.at(0));
        return 2;
    }
    const QStringList warnings = BankExport::ExportFolder(arguments.at(0), arguments.at(1), arguments.at(2));
    for (const QString &warning : warnings)
        err << QStringLiteral("quizora-bank export: warning: ") << warning << Qt::endl;
    out << QStringLiteral("exported %1 to %2").arg(arguments.at(1), arguments.at(2)) << Qt::endl;
    return 0;
}

}  // namespace BankImportCommand
