/*
 * Runs the bank command-line tool, handing the arguments after the program name to
 * BankCommandLine, whose result becomes the exit status.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "BankCommandLine.h"
#include "core/util/MemoryTuning.h"

int main(int argc, char *argv[])
{
    KeepLargeBlocksInHeap();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return BankCommandLine(out, err).Run(QCoreApplication::arguments().mid(1));
}
