// The style sheet reader and writer on a file: read the bytes, write the
// rules (beside the file, renamed into place), read again. Whatever the sheet,
// the rules read back are the rules written, and a second write gives the same
// bytes as the first.
#include "FuzzSupport.h"
#include "core/css/TCssFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_file;

QString RulesText(const TRuleCollection &rules)
{
    QString text;
    for (const TRuleRec &rule : rules) {
        text += u"["_s + rule.Comment + u"] <"_s + rule.Selector + u">"_s;
        for (const TStyleRec &style : rule.Declarations)
            text += u" <"_s + style.Name + u"> : <"_s + style.Value + u">"_s;
        text += u'\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    g_file = FuzzSupport::ScratchDir() + QStringLiteral("main.css");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::WriteFile(g_file, FuzzSupport::Bytes(data, size));
    const TCssFile first(g_file);
    first.Save();
    const QByteArray written = FuzzSupport::ReadFile(g_file);

    const TCssFile second(g_file);
    FuzzSupport::Check(second.Rules == first.Rules, "rules read back are the rules written",
                       RulesText(first.Rules) + u"--\n"_s + RulesText(second.Rules));
    second.Save();
    FuzzSupport::Check(FuzzSupport::ReadFile(g_file) == written, "a second write gives the same bytes",
                       QString::fromUtf8(written));
    return 0;
}
