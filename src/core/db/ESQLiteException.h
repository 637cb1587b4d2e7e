#pragma once

#include "core/util/Errors.h"

// Every database failure; messages are in English, as SQLite's own.
class ESQLiteException : public QuizoraError
{
public:
    using QuizoraError::QuizoraError;
};
