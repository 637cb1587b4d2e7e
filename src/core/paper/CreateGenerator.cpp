/*
 * Maps a style type to a new generator of that style, returned as an owned TCreateTest that the
 * caller keeps for one section.
 */
#include "CreateGenerator.h"

#include "core/paper/TCreateTest_A3TEST.h"
#include "core/paper/TCreateTest_ATEST.h"
#include "core/paper/TCreateTest_BTEST.h"
#include "core/paper/TCreateTest_JDTEST.h"
#include "core/paper/TCreateTest_PDTEST.h"
#include "core/paper/TCreateTest_TKTEST.h"
#include "core/paper/TCreateTest_XTEST.h"
#include "core/util/Messages.h"

std::unique_ptr<TCreateTest> CreateGenerator(TTestStyleType styleType)
{
    switch (styleType) {
    case TTestStyleType::ATEST:
        return std::make_unique<TCreateTest_ATEST>();
    case TTestStyleType::A3TEST:
        return std::make_unique<TCreateTest_A3TEST>();
    case TTestStyleType::BTEST:
        return std::make_unique<TCreateTest_BTEST>();
    case TTestStyleType::XTEST:
        return std::make_unique<TCreateTest_XTEST>();
    case TTestStyleType::JDTEST:
        return std::make_unique<TCreateTest_JDTEST>();
    case TTestStyleType::TKTEST:
        return std::make_unique<TCreateTest_TKTEST>();
    case TTestStyleType::PDTEST:
        return std::make_unique<TCreateTest_PDTEST>();
    }
    // Each of the seven enumerators returns inside the switch, which has no default, so only a
    // value cast from outside them, such as TTestStyleType(99), reaches this abort with its number
    // in the message.
    MsgAbortFmt(QStringLiteral("对题型ATestStyleType=%d不能进行判断，请检查"), {int(styleType)});
}
