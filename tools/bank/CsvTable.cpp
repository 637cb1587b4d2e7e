/*
 * Reads and writes comma-separated text. Parse walks the text once, character by character,
 * switching between quoted and unquoted states and counting physical lines so that each record
 * knows the line it starts on. Each finished field loses its formula guard, and FormatRecord adds
 * the guard back before quoting. DecodeText tries UTF-8 first and falls back to GB18030.
 */
#include "CsvTable.h"

#include <QStringDecoder>

namespace {

bool StartsFormula(QStringView text)
{
    qsizetype start = 0;
    // Leading apostrophes are skipped, so "''=x" is tested at '=' and counts as a formula; text
    // made only of apostrophes does not.
    while (start < text.size() && text.at(start) == u'\'')
        ++start;
    return start < text.size() && QStringView(u"=+-@\t\r").contains(text.at(start));
}

QString GuardedCell(const QString &text)
{
    // "=SUM" becomes "'=SUM", and "'=x" becomes "''=x".
    return StartsFormula(text) ? u'\'' + text : text;
}

QString UnguardedCell(const QString &text)
{
    // "''=x" loses one apostrophe and becomes "'=x", while "'tis" is left as typed because "tis"
    // does not start a formula.
    return text.startsWith(u'\'') && StartsFormula(QStringView(text).mid(1)) ? text.mid(1) : text;
}

}  // namespace

namespace CsvTable {

std::vector<Record> Parse(const QString &text, QString *problem)
{
    std::vector<Record> records;
    Record record;
    QString field;
    int line = 1;
    int quoteLine = 0;
    bool quoted = false;
    bool recordOpen = false;  // something of the current record was read
    record.line = 1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                // A CRLF inside a quoted field is one line break, as typed.
                if (!(c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n'))
                    field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the start of a field; a quote anywhere else is kept
        // as an ordinary character.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
            recordOpen = true;
        } else if (c == u',') {
            record.fields.append(UnguardedCell(field));
            field.clear();
            recordOpen = true;
        } else if (c == u'\n' || c == u'\r') {
            // A CRLF pair ends one record, and so does a lone CR or LF. A blank line therefore
            // gives a record with one empty field.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            record.fields.append(UnguardedCell(field));
            field.clear();
            records.push_back(std::move(record));
            record = Record();
            record.line = ++line;
            recordOpen = false;
        } else {
            field += c;
            recordOpen = true;
        }
    }
    // The problem is reported, but the records are still returned, with the unclosed field's text
    // kept as the last field.
    if (quoted && problem)
        *problem = QStringLiteral("line %1: a quoted field is not closed").arg(quoteLine);
    // recordOpen is cleared at every line end, so text that ends in a line break adds no empty
    // trailing record.
    if (recordOpen || !field.isEmpty()) {
        record.fields.append(UnguardedCell(field));
        records.push_back(std::move(record));
    }
    return records;
}

QString FormatRecord(const QStringList &fields)
{
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += u',';
        const QString field = GuardedCell(fields.at(i));
        // The quoting test runs after the guard is added, so the apostrophe ends up inside the
        // quotes.
        if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
            QString escaped = field;
            escaped.replace(u'"', QStringLiteral("\"\""));
            text += u'"' + escaped + u'"';
        } else {
            text += field;
        }
    }
    return text + QStringLiteral("\r\n");
}

QString DecodeText(const QByteArray &bytes, QString *encoding)
{
    // hasError is read after the whole buffer is decoded. The byte-order mark is removed only on
    // the UTF-8 path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        if (encoding)
            *encoding = QStringLiteral("UTF-8");
        return text;
    }
    QStringDecoder gb18030("GB18030");
    if (encoding)
        *encoding = QStringLiteral("GB18030");
    // When GB18030 is not available, the UTF-8 decoding with its errors is returned instead.
    return gb18030.isValid() ? gb18030.decode(bytes) : text;
}

}  // namespace CsvTable
