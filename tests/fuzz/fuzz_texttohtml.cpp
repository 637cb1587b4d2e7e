// Stored question text shown as HTML: whatever the text holds, the result has
// no markup of its own but the line breaks.
#include <cstring>

#include "FuzzSupport.h"
#include "core/paper/PageFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString References[] = {QStringLiteral("&amp;"),  QStringLiteral("&lt;"),   QStringLiteral("&gt;"),
                              QStringLiteral("&quot;"), QStringLiteral("&nbsp;"), QStringLiteral("&#39;")};

qsizetype LineBreaks(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n' || (text.at(i) == u'\r' && !(i + 1 < text.size() && text.at(i + 1) == u'\n')))
            ++count;
    }
    return count;
}

void CheckHtml(const QString &text)
{
    const QString html = TextToHTML(text);
    const bool markup = text.contains(u'&') || text.contains(u'<') || text.contains(u'>') || text.contains(u'"')
                        || text.contains(u'\'');
    FuzzSupport::Check(HasHTMLChars(text) == markup, "HasHTMLChars", text);
    FuzzSupport::Check(html.count(QStringLiteral("<br>")) == LineBreaks(text), "one <br> per line break", text);

    QString rest = html;
    rest.remove(QStringLiteral("<br>"));
    for (const QChar ch : {u'<', u'>', u'"', u'\'', u'\r', u'\n', u'\t', u' '})
        FuzzSupport::Check(!rest.contains(ch), "no raw markup, line break, tab or space", text + u"\n"_s + html);
    for (qsizetype at = rest.indexOf(u'&'); at >= 0; at = rest.indexOf(u'&', at + 1)) {
        bool known = false;
        for (const QString &reference : References)
            known = known || QStringView(rest).mid(at).startsWith(reference);
        FuzzSupport::Check(known, "every & starts a reference", text + u"\n"_s + html);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The text as the bank's UTF-8 gives it, and as raw UTF-16 (lone
    // surrogates included), which a text of the program can hold too.
    CheckHtml(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, size / 2 * sizeof(char16_t));
    CheckHtml(utf16);
    return 0;
}
