#include "TCssFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include "core/util/Errors.h"
#include "core/util/FileUtils.h"
#include "core/util/Messages.h"
#include "core/util/TextUtils.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Trims like the Delphi original: every character up to the space, so also
// the character 0 that SplitByChar leaves after a final separator.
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

// Cleaning: every CR LF pair removed, then trimmed.
QString Clean(QString text)
{
    return TrimControls(text.remove(kLineEnd));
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
    // Written beside and renamed: a failed write leaves the old sheet whole.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("无法打开文件“%1”写入：%2").arg(FileName, file.errorString()));
    const QByteArray bytes = Format(Rules).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EInOutError(QStringLiteral("写入文件“%1”失败：%2").arg(FileName, file.errorString()));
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
    for (const QString &rawPiece : SplitByChar(text, u'}')) {
        QString piece = TrimControls(rawPiece);
        if (!piece.contains(u'{'))
            continue;  // text after the last rule, a final "}"

        TRuleRec rule;
        if (piece.contains(QStringLiteral("*/"))) {
            const TArrString parts = SplitByText(piece, QStringLiteral("*/"));
            const QString candidate = parts.value(0);
            piece = parts.value(1);
            if (candidate.contains(QStringLiteral("/*")))
                rule.Comment = SplitByText(candidate, QStringLiteral("/*")).value(1);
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
