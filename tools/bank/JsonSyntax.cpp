/*
 * Checks a JSON byte text against the grammar by recursive descent and returns the first fault
 * with the byte offset where it lies, or offset -1 and an empty message when the text is well
 * formed. FirstFault builds one Scanner per call. Run reads a single top-level value and then
 * requires that only white space follows. Each grammar method moves the shared cursor m_pos
 * forward and returns false once Fail has recorded a fault; every caller then returns false at
 * once, so the first fault found is the one kept.
 */
#include "JsonSyntax.h"

#include <cctype>

namespace JsonSyntax {

namespace {

// A recursive-descent pass over the text that only checks the grammar; it
// stops at the first fault.
class Scanner
{
public:
    explicit Scanner(const QByteArray &data) : m_data(data) {}

    Fault Run()
    {
        if (Value(0)) {
            SkipSpace();
            if (m_pos < m_data.size())
                Fail(m_pos, QStringLiteral("unexpected text after the end of the document"));
        }
        return m_fault;
    }

private:
    // Depth counts the objects and arrays a value sits inside; past 1000 levels the nesting is
    // reported and the recursion goes no deeper.
    static constexpr int MaxDepth = 1000;

    bool AtEnd() const { return m_pos >= m_data.size(); }
    // Past the end Peek gives '\0', which matches none of the characters the methods test for, so
    // such tests fail and fall into the error branches.
    char Peek() const { return AtEnd() ? '\0' : m_data.at(m_pos); }

    // Always returns false, so callers can write "return Fail(...)". A fault at or past the end
    // gets the "ends too early" prefix unless its message already says the file ends. Example: for
    // {"a" the missing ':' is found at offset 4, which equals the size, so the message becomes
    // "the file ends too early; expected ":" after the field name".
    bool Fail(qsizetype offset, const QString &message)
    {
        const bool cutShort = offset >= m_data.size() && !message.startsWith(QStringLiteral("the file ends"));
        m_fault = {offset, cutShort ? QStringLiteral("the file ends too early; ") + message : message};
        return false;
    }

    void SkipSpace()
    {
        // Only the four JSON white-space characters are skipped; any other control character
        // reaches Value and is reported there.
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_pos;
    }

    bool Value(int depth)
    {
        SkipSpace();
        if (AtEnd())
            return Fail(m_pos, QStringLiteral("the file ends where a value is expected"));
        if (depth > MaxDepth)
            return Fail(m_pos, QStringLiteral("nested too deeply"));
        const char c = Peek();
        if (c == '{')
            return Object(depth);
        if (c == '[')
            return Array(depth);
        if (c == '"')
            return String();
        if (c == '-' || (c >= '0' && c <= '9'))
            return Number();
        // Any other character, including stray punctuation, goes to Word, which reports it.
        return Word();
    }

    bool Object(int depth)
    {
        ++m_pos;  // {
        SkipSpace();
        if (Peek() == '}') {
            ++m_pos;
            return true;
        }
        // Each round reads one "name": value pair and then needs either '}' or ',' followed by
        // another pair.
        for (;;) {
            SkipSpace();
            if (AtEnd())
                return Fail(m_pos, QStringLiteral("the file ends inside an object (missing \"}\")"));
            if (Peek() != '"')
                return Fail(m_pos, QStringLiteral("expected a field name in double quotes"));
            if (!String())
                return false;
            SkipSpace();
            if (Peek() != ':')
                return Fail(m_pos, QStringLiteral("expected \":\" after the field name"));
            ++m_pos;
            if (!Value(depth + 1))
                return false;
            SkipSpace();
            if (AtEnd())
                return Fail(m_pos, QStringLiteral("the file ends inside an object (missing \"}\")"));
            if (Peek() == '}') {
                ++m_pos;
                return true;
            }
            if (Peek() != ',')
                return Fail(m_pos, QStringLiteral("expected \",\" or \"}\" after the value"));
            // The comma's own position is kept so that a trailing comma is reported at the comma
            // rather than at the closing brace.
            const qsizetype comma = m_pos++;
            SkipSpace();
            if (Peek() == '}')
                return Fail(comma, QStringLiteral("a comma before \"}\" is not allowed"));
        }
    }

    bool Array(int depth)
    {
        ++m_pos;  // [
        SkipSpace();
        if (Peek() == ']') {
            ++m_pos;
            return true;
        }
        // An empty slot such as "[1,,2]" reaches Value, which sends the ',' to Word, and Word
        // reports "expected a value".
        for (;;) {
            if (!Value(depth + 1))
                return false;
            SkipSpace();
            if (AtEnd())
                return Fail(m_pos, QStringLiteral("the file ends inside a list (missing \"]\")"));
            if (Peek() == ']') {
                ++m_pos;
                return true;
            }
            if (Peek() != ',')
                return Fail(m_pos, QStringLiteral("expected \",\" or \"]\" after the value"));
            const qsizetype comma = m_pos++;
            SkipSpace();
            if (Peek() == ']')
                return Fail(comma, QStringLiteral("a comma before \"]\" is not allowed"));
        }
    }

    // Raw control characters and unknown escapes are let through, as the
    // parser lets them through.
    bool String()
    {
        // A backslash skips the byte after it, whatever that byte is, so \" does not end the text.
        // An unclosed text is reported at its opening quote, not at the end of the file.
        const qsizetype start = m_pos++;  // "
        while (!AtEnd()) {
            const char c = m_data.at(m_pos);
            if (c == '"') {
                ++m_pos;
                return true;
            }
            m_pos += c == '\\' ? 2 : 1;
        }
        return Fail(start, QStringLiteral("the text is never closed (missing \")"));
    }

    bool Digits()
    {
        const qsizetype start = m_pos;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            ++m_pos;
        return m_pos > start;
    }

    bool Number()
    {
        const qsizetype start = m_pos;
        if (Peek() == '-')
            ++m_pos;
        const qsizetype integer = m_pos;
        if (!Digits())
            return Fail(start, QStringLiteral("malformed number"));
        // A leading zero is allowed only when it is the whole integer part. In "-012" the digits
        // start with '0' and there are three of them, so the number fails at the '-'. A fraction
        // or exponent must have at least one digit, so "1." and "1e+" fail. Trailing junk such as
        // "1x" is left for the caller to report.
        bool ok = !(m_data.at(integer) == '0' && m_pos - integer > 1);
        if (ok && Peek() == '.') {
            ++m_pos;
            ok = Digits();
        }
        if (ok && (Peek() == 'e' || Peek() == 'E')) {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-')
                ++m_pos;
            ok = Digits();
        }
        return ok ? true : Fail(start, QStringLiteral("malformed number"));
    }

    bool Word()
    {
        const qsizetype start = m_pos;
        // Reads a run of letters and digits so that a bare word such as yes is quoted whole in the
        // message. An empty run means the value starts with punctuation, as with the '}' in {"a":
        // }.
        while (!AtEnd() && std::isalnum(static_cast<unsigned char>(Peek())))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        if (word == "true" || word == "false" || word == "null")
            return true;
        if (word.isEmpty())
            return Fail(start, QStringLiteral("expected a value"));
        return Fail(start, QStringLiteral("expected a value, not \"%1\" (texts are written in double quotes)")
                               .arg(QString::fromUtf8(word)));
    }

    // The reference is kept, not a copy, so the scanned bytes must outlive the Scanner;
    // FirstFault's temporary Scanner satisfies that.
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    Fault m_fault;
};

}  // namespace

Fault FirstFault(const QByteArray &data)
{
    return Scanner(data).Run();
}

}  // namespace JsonSyntax
