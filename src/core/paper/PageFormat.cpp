/*
 * Converts text between the forms a question page needs. Stored text becomes HTML through
 * TextToHTML, or through CaptionToHTML only when markup characters appear. Posted form bytes
 * become text through the chain PostDataToText, URLDecode and HexToInt64. FillTemplate fills
 * bracketed placeholders in one scan, and FillPageTemplate reads the page template from disk on
 * every call before filling it.
 */
#include "PageFormat.h"

#include "core/context/TGlobe.h"
#include "core/util/Errors.h"
#include "core/util/FileUtils.h"

using namespace Qt::Literals::StringLiterals;

QString TextToHTML(const QString &text)
{
    // One pass gives what the ten replace-alls in their order give: no
    // reference written by one of them holds a character a later one replaces.
    QString html;
    // A quarter more than the input is reserved, since most characters copy through unchanged and
    // only the escapes make the text grow.
    html.reserve(text.size() + text.size() / 4);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        switch (ch.unicode()) {
        case u'&':
            html += u"&amp;";
            break;
        case u'<':
            html += u"&lt;";
            break;
        case u'>':
            html += u"&gt;";
            break;
        case u'\r':
            // CR LF gives a single "<br>" because the LF is skipped here, so "a\r\nb" becomes
            // "a<br>b"; a lone CR or a lone LF gives one each.
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            html += u"<br>";
            break;
        case u'\n':
            html += u"<br>";
            break;
        case u'"':
            html += u"&quot;";
            break;
        case u'\t':
            html += u"&nbsp;&nbsp;&nbsp;&nbsp;";
            break;
        case u' ':
            html += u"&nbsp;";
            break;
        case u'\'':
            html += u"&#39;";
            break;
        default:
            html += ch;
            break;
        }
    }
    return html;
}

bool HasHTMLChars(const QString &text)
{
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'&':
        case u'>':
        case u'<':
        case u'"':
        case u'\'':
            return true;
        default:
            break;
        }
    }
    return false;
}

QString CaptionToHTML(const QString &text)
{
    return HasHTMLChars(text) ? TextToHTML(text) : text;
}

qint64 HexToInt64(const QString &text)
{
    static const QString digits = u"0123456789ABCDEF"_s;
    quint64 value = 0;
    quint64 weight = 1;
    // Digits are read from the right while the weight grows by 16: "1F" gives 15*1 + 1*16 = 31,
    // and an empty text skips the loop and gives 0.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const qsizetype digit = digits.indexOf(text.at(i), 0, Qt::CaseInsensitive);
        if (digit < 0)
            throw EConvertError(u"Invalid hex character "_s + text.at(i));
        value += quint64(digit) * weight;
        weight *= 16;
    }
    return qint64(value);
}

QString URLDecode(const QString &text)
{
    QString decoded;
    decoded.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text.at(i++);
        if (ch != u'%') {
            decoded += ch;
            continue;
        }
        // At most two characters are taken, so a "%" at the very end yields an empty hex text and
        // thus a character 0, and a final "%4" yields character 4; i moves on by however many were
        // taken.
        const QString hex = text.mid(i, 2);
        // Each escape becomes one character holding a byte value: "%C3%A9" gives two characters of
        // codes 0xC3 and 0xA9, which PostDataToText later reads together as UTF-8.
        decoded += QChar(char16_t(HexToInt64(hex) & 0xFF));
        i += hex.size();
    }
    return decoded;
}

QString PostDataToText(const QByteArray &postedData)
{
    if (postedData.isEmpty())
        return QString();
    QString bytes = URLDecode(QString::fromLatin1(postedData));
    // Characters of code 0 are removed before the UTF-8 read, including those made by "%00" or by
    // a trailing "%".
    bytes.remove(QChar(u'\0'));
    // The form posts UTF-8; every character now stands for one byte.
    return QString::fromUtf8(bytes.toLatin1());
}

namespace {

// The first of the values whose placeholder starts the text, or nullptr.
const TPlaceholderValue *PlaceholderAt(QStringView text, std::initializer_list<TPlaceholderValue> values,
                                       Qt::CaseSensitivity letterCase)
{
    for (const TPlaceholderValue &value : values) {
        const qsizetype length = value.Placeholder.size();
        // The cheap test that the placeholder's closing "]" sits at the right offset runs before
        // the prefix comparison; entries are tried in list order, so the first one that matches
        // wins.
        if (text.size() >= length && text.at(length - 1) == u']' && text.startsWith(value.Placeholder, letterCase))
            return &value;
    }
    return nullptr;
}

}  // namespace

QString FillTemplate(const QString &templateText, std::initializer_list<TPlaceholderValue> values,
                     Qt::CaseSensitivity letterCase)
{
    qsizetype valuesSize = 0;
    for (const TPlaceholderValue &value : values)
        valuesSize += value.Value.size();
    QString text;
    // Room for each value twice spares a copy when a placeholder repeats.
    text.reserve(templateText.size() + 2 * valuesSize);

    const QStringView source(templateText);
    qsizetype done = 0;  // the template is copied up to here
    qsizetype open = source.indexOf(u'[');
    while (open >= 0) {
        if (const TPlaceholderValue *match = PlaceholderAt(source.mid(open), values, letterCase)) {
            text += source.mid(done, open - done);
            text += match->Value;
            // The scan resumes after the placeholder and never inside the inserted value, so a
            // value that contains "[TestCaption]" is not replaced a second time.
            done = open + match->Placeholder.size();
            open = source.indexOf(u'[', done);
        } else {
            open = source.indexOf(u'[', open + 1);
        }
    }
    text += source.mid(done);
    return text;
}

QString FillPageTemplate(const QString &body, const QString &caption)
{
    return FillTemplate(
        LoadTextFile(Globe().MenuPath + u"Model/Test.html"_s),
        {{u"[LocalPath]", Globe().StylePath}, {u"[TestCaption]", CaptionToHTML(caption)}, {u"[AllTestHTML]", body}});
}
