#pragma once

#include <QByteArray>
#include <QJsonValue>

// JSON text of the source form for people to read: two-space indentation, the
// keys of an object in the order a person writes them (id and type first, items
// and questions last) rather than QJsonDocument's alphabetical order, and short
// lists of texts on one line.
namespace BankJsonWriter {

QByteArray ToText(const QJsonValue &value);

}  // namespace BankJsonWriter
