#include "TSearchIndex.h"

namespace {

// No character encodes to this token, so no phrase runs across it.
const QString FieldSeparator = QStringLiteral("sep");

// LIKE folds the case of ASCII letters only, so only those are folded here.
char32_t FoldedAsLikeDoes(char32_t codePoint)
{
    return codePoint >= U'A' && codePoint <= U'Z' ? codePoint - U'A' + U'a' : codePoint;
}

// Appends one token: "x" and the lower-case hex of the code point. Written
// digit by digit, as a bank of 100,000 questions has tens of millions of them.
void AppendToken(QString &out, char32_t codePoint)
{
    static constexpr char16_t HexDigits[] = u"0123456789abcdef";
    char16_t digits[8];
    int count = 0;
    codePoint = FoldedAsLikeDoes(codePoint);
    do {
        digits[count++] = HexDigits[codePoint & 0xF];
        codePoint >>= 4;
    } while (codePoint != 0);
    out += u'x';
    while (count > 0)
        out += QChar(digits[--count]);
}

bool IsLikeWildcard(QChar c)
{
    return c == u'%' || c == u'_';
}

}  // namespace

void TSearchIndex::AppendTokens(QString &out, QStringView text)
{
    // By code point of the UTF-8 that the bank and the statement hold, as
    // LIKE reads it: a character outside the BMP is one token, and a lone
    // surrogate is what the conversion to UTF-8 made of it.
    const QList<uint> codePoints = QString::fromUtf8(text.toUtf8()).toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        if (i > 0)
            out += u' ';
        AppendToken(out, char32_t(codePoints.at(i)));
    }
}

QString TSearchIndex::BodyFor(const QStringList &fields)
{
    QString body;
    qsizetype length = 0;
    for (const QString &field : fields)
        length += field.size() * 7 + 5;
    body.reserve(length);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            body += u' ' + FieldSeparator + u' ';
        AppendTokens(body, fields.at(i));
    }
    return body;
}

QString TSearchIndex::MatchQuery(const QString &keyword)
{
    QString query;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= keyword.size(); ++i) {
        if (i < keyword.size() && !IsLikeWildcard(keyword.at(i)))
            continue;
        if (i > start) {
            if (!query.isEmpty())
                query += u' ';
            query += u'"';
            AppendTokens(query, QStringView(keyword).mid(start, i - start));
            query += u'"';
        }
        start = i + 1;
    }
    return query;
}
