#pragma once

#include <QByteArray>
#include <QString>

// Finds the first syntax fault of a JSON text and the character it lies at.
// The JSON parser's own error offsets often point past the fault (after the
// next token), which misleads whoever edits the file by hand.
namespace JsonSyntax {

struct Fault
{
    qsizetype offset = -1;  // byte offset of the offending character; -1: none found
    QString message;
};

Fault FirstFault(const QByteArray &data);

}  // namespace JsonSyntax
