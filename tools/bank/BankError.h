#pragma once

#include "core/util/Errors.h"

// A fault in a bank's source or in a bank the tool reads: bad input, reported
// to the user as it is, not a failure of the tool.
class BankError : public QuizoraError
{
public:
    using QuizoraError::QuizoraError;
};
