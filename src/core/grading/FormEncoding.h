#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The page's form as posted: application/x-www-form-urlencoded, UTF-8.

struct TPostedField
{
    QString Name;
    QString Value;
};
using TPostedFieldArr = QList<TPostedField>;

// Splits the raw posted bytes at "&" into fields and each field at its first
// "=" into name and value, and only then decodes name and value ("+" is a
// space, "%XX" a byte, the bytes UTF-8), so a typed "&", "=", "%" or "+"
// stays in its value. Empty fields are skipped; a field without "=" has an
// empty value; bytes 0 are dropped. A "%" without two hexadecimal digits
// raises EConvertError "Invalid hex character " plus the offending character
// ("%" itself when the text ends too soon).
TPostedFieldArr FormDecode(const QByteArray &posted);

// The serialisation a browser's form gives (URLSearchParams): fields in
// order, joined by "&".
QByteArray FormEncode(const TPostedFieldArr &fields);
