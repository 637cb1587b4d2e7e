#include "CreateGenerator.h"

#include "TCreateTest_A3TEST.h"
#include "TCreateTest_ATEST.h"
#include "TCreateTest_BTEST.h"
#include "TCreateTest_JDTEST.h"
#include "TCreateTest_PDTEST.h"
#include "TCreateTest_TKTEST.h"
#include "TCreateTest_XTEST.h"
#include "util/Messages.h"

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
    MsgAbortFmt(QStringLiteral("对题型ATestStyleType=%d不能进行判断，请检查"), {int(styleType)});
}
