#pragma once

#include <memory>

#include "core/catalog/TTestStyleType.h"
#include "core/paper/TCreateTest.h"

// The style dispatch of every paper assembler: the generator of a style type.
// A value outside the seven types stops with
// MsgAbortFmt "对题型ATestStyleType=%d不能进行判断，请检查".
std::unique_ptr<TCreateTest> CreateGenerator(TTestStyleType styleType);
