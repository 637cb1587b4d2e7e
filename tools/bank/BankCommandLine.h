#pragma once

#include <QStringList>
#include <QTextStream>

// The commands of quizora-bank: build, dump, synth and paper. Exit status 0 on
// success, 1 when the command fails (the reason on the error stream), 2 with
// the usage text for arguments it cannot use.
class BankCommandLine
{
public:
    BankCommandLine(QTextStream &out, QTextStream &err);
    // arguments: without the program name.
    int Run(const QStringList &arguments);

    static QString Usage();

private:
    int Build(const QStringList &arguments);
    int Dump(const QStringList &arguments);
    int Synth(const QStringList &arguments);
    int Paper(const QStringList &arguments);
    int BadArguments(const QString &problem);

    QTextStream &m_out;
    QTextStream &m_err;
};
