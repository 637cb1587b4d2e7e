/*
 * Builds the program's exceptions, keeping a UTF-8 copy for what().
 */
#include "Errors.h"

QuizoraError::QuizoraError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

EAbort::EAbort() : QuizoraError(QStringLiteral("Operation aborted"))
{
}
