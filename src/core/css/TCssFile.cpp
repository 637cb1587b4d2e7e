#include "TCssFile.h"

#include <QFileInfo>
#include <algorithm>

#include "core/util/Errors.h"
#include "core/util/FileUtils.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Trims every character up to the space: control characters and the
// character 0 too.
QString TrimControls(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= u' ')
        ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

// Cleaning: every CR LF pair removed, also one that a removal brings
// together, then trimmed. A line break between "*" and "/" (either way)
// leaves a space, so that no comment mark appears that the text did not hold:
// written back, it would start or end a comment.
QString Clean(QString text)
{
    const auto isMark = [](QChar c) { return c == u'*' || c == u'/'; };
    for (qsizetype at = text.indexOf(kLineEnd); at >= 0; at = text.indexOf(kLineEnd, std::max<qsizetype>(0, at - 1))) {
        const qsizetype after = at + kLineEnd.size();
        const bool joinsMarks = at > 0 && after < text.size() && isMark(text.at(at - 1)) && isMark(text.at(after))
                                && text.at(at - 1) != text.at(after);
        text.replace(at, kLineEnd.size(), joinsMarks ? QStringLiteral(" ") : QString());
    }
    return TrimControls(text);
}

TStyleCollection ParseDeclarations(const QString &text)
{
    TStyleCollection declarations;
    for (const QString &part : SplitByText(text, QStringLiteral(";"))) {
        if (!part.contains(u':'))
            continue;
        const TArrString nameValue = SplitByText(part, QStringLiteral(":"));
        // Text after a second ":" is dropped; nothing after the ":" is an empty value.
        declarations.append({Clean(nameValue.value(0)), Clean(nameValue.value(1))});
    }
    return declarations;
}

}  // namespace

TCssFile::TCssFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        MsgAbortFmt(QStringLiteral("错误：文件：%s不存在！"), {fileName});
    FileName = fileName;
    Load();
}

void TCssFile::Load()
{
    Rules = Parse(LoadTextFile(FileName));
}

void TCssFile::Save() const
{
    SaveTextFile(Format(Rules), FileName);
}

bool TCssFile::FindRule(const QString &selector, TRuleRec &rule) const
{
    const QString wanted = selector.toLower();
    for (const TRuleRec &candidate : Rules) {
        if (candidate.Selector.toLower() == wanted) {
            rule = candidate;
            return true;
        }
    }
    return false;
}

bool TCssFile::ReplaceRule(const TRuleRec &rule)
{
    const QString wanted = rule.Selector.toLower();
    for (TRuleRec &candidate : Rules) {
        if (candidate.Selector.toLower() == wanted) {
            candidate = rule;
            return true;
        }
    }
    return false;
}

TRuleCollection TCssFile::Parse(const QString &text)
{
    TRuleCollection rules;
    // Every "}" ends a rule, also one right after another "}".
    for (const QString &rawPiece : text.split(u'}')) {
        QString piece = TrimControls(rawPiece);
        if (!piece.contains(u'{'))
            continue;  // text after the last rule, a final "}"

        TRuleRec rule;
        const QString commentStart = QStringLiteral("/*");
        const QString commentEnd = QStringLiteral("*/");
        qsizetype end = piece.indexOf(commentEnd);
        if (end >= 0) {
            // In "/*/x*/" the comment ends at the second "*/", not inside its own "/*".
            const qsizetype start = piece.indexOf(commentStart);
            if (start >= 0 && end == start + 1)
                end = piece.indexOf(commentEnd, start + commentStart.size());
        }
        if (end >= 0) {
            const QString candidate = piece.left(end);
            piece = SplitByText(piece.mid(end + commentEnd.size()), commentEnd).value(0);
            if (candidate.contains(commentStart))
                rule.Comment = SplitByText(candidate, commentStart).value(1);
            else
                rule.Comment = candidate;
        }

        const TArrString selectorBody = SplitByText(piece, QStringLiteral("{"));
        rule.Selector = Clean(selectorBody.value(0));
        rule.Declarations = ParseDeclarations(selectorBody.value(1));
        rules.append(rule);
    }
    return rules;
}

QString TCssFile::Format(const TRuleCollection &rules)
{
    QStringList written;
    written.reserve(rules.size());
    for (const TRuleRec &rule : rules) {
        QStringList declarations;
        declarations.reserve(rule.Declarations.size());
        for (const TStyleRec &declaration : rule.Declarations)
            declarations.append(QStringLiteral("  ") + declaration.Name + u':' + declaration.Value + u';');
        QString text;
        if (!rule.Comment.isEmpty())
            text = QStringLiteral("/*") + rule.Comment + QStringLiteral("*/") + kLineEnd;
        text += rule.Selector + kLineEnd + u'{' + kLineEnd + declarations.join(kLineEnd) + kLineEnd + u'}';
        written.append(text);
    }
    return written.join(kLineEnd);
}
