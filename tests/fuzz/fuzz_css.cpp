// The style sheet reader and writer on a file: read the bytes, write the
// rules, read again. Unless the sheet is malformed in one of the ways listed
// below, the rules read back are the rules written, and a second write gives
// the same bytes as the first.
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

// The reader follows the original program's splitting, which malformed
// sheets defeat in three ways: after "}}" the second brace starts the next
// selector; a comment taken from text before a "*/" without its "/*" may
// start with "/", which written back as "/*/" closes at once; and removing
// line breaks can join "*" and "/" into a "*/" inside a selector or a
// declaration. Anything else the reader gives, it reads back from what it
// wrote.
bool WriterCarries(const TRuleCollection &rules)
{
    const QString commentEnd = QStringLiteral("*/");
    for (const TRuleRec &rule : rules) {
        if (rule.Selector.contains(u'}') || rule.Comment.contains(u'}') || rule.Comment.startsWith(u'/')
            || rule.Selector.contains(commentEnd))
            return false;
        for (const TStyleRec &style : rule.Declarations) {
            if (style.Name.contains(commentEnd) || style.Value.contains(commentEnd))
                return false;
        }
    }
    return true;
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
    if (!WriterCarries(first.Rules))
        return 0;
    FuzzSupport::Check(second.Rules == first.Rules, "rules read back are the rules written",
                       RulesText(first.Rules) + u"--\n"_s + RulesText(second.Rules));
    second.Save();
    FuzzSupport::Check(FuzzSupport::ReadFile(g_file) == written, "a second write gives the same bytes",
                       QString::fromUtf8(written));
    return 0;
}
