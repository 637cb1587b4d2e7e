#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every exception the program raises itself. The application object's
// notify guard shows any of these in the general error report, except EAbort.
class QuizoraError : public std::exception
{
public:
    explicit QuizoraError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Silent abort: ends the current operation after its message was shown.
class EAbort : public QuizoraError
{
public:
    EAbort();
};

// A text that cannot be converted (dates, hexadecimal colours, cipher text).
class EConvertError : public QuizoraError
{
public:
    using QuizoraError::QuizoraError;
};

// A file that cannot be read or written.
class EInOutError : public QuizoraError
{
public:
    using QuizoraError::QuizoraError;
};
