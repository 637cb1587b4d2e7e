#pragma once

#include <QStringList>
#include <QTextStream>

// The import and export commands of quizora-bank. Each returns the exit status;
// arguments it cannot use leave the reason in `badArguments` for the usage
// text. Faults of the input raise BankError.
namespace BankImportCommand {

// import [--name NAME] FORMAT FILE... OUT_DIR
int Import(const QStringList &arguments, QTextStream &out, QTextStream &err, QString &badArguments);
// export FORMAT SOURCE_DIR OUT_FILE
int Export(const QStringList &arguments, QTextStream &out, QTextStream &err, QString &badArguments);

}  // namespace BankImportCommand
