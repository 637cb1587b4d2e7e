#include <QCoreApplication>
#include <QTextStream>

#include "BankCommandLine.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return BankCommandLine(out, err).Run(QCoreApplication::arguments().mid(1));
}
