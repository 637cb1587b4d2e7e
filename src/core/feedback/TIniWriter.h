#pragma once

#include <QString>

// Writes INI text: "[section]" lines, each followed by its "key=value" lines,
// a blank line between sections, CR LF line ends, UTF-8 on disk. A value keeps
// to its one line: a backslash is written as "\\", a carriage return as "\r",
// a line feed as "\n" and a double quote as "\"". A value holding "," or ";"
// or starting or ending with white space or a control character is written in
// double quotes, and a leading "@" is doubled, so that QSettings reads every
// text back as it was.
class TIniWriter
{
public:
    void BeginSection(const QString &name);
    void WriteValue(const QString &key, const QString &value);

    const QString &Text() const { return m_text; }
    // Replaces the file; raises EInOutError when it cannot be written.
    void SaveToFile(const QString &fileName) const;

    static QString EscapeValue(const QString &value);

private:
    void AddLine(const QString &line);

    QString m_text;
};
