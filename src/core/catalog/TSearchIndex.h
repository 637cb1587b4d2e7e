#pragma once

#include <QString>
#include <QStringList>

// The bank's full-text side index SearchText: one row per AllTest row, docid =
// AllTestID, whose Body holds the texts that the question's search template
// reads. Every character becomes one token of its own, so an FTS phrase is
// found exactly where the same characters stand side by side in one text, as
// LIKE finds them; a separator token between the texts keeps a phrase from
// spanning two of them. The index only narrows the rows LIKE is run on, so a
// bank without it searches the same, only slower. The encoding is part of the
// bank format: banks written with another one would miss questions.
class TSearchIndex
{
public:
    // The Body of one question from the texts its search reads, in any order.
    static QString BodyFor(const QStringList &fields);
    // The MATCH text for a LIKE keyword: every literal run between the
    // wildcards "%" and "_" as a quoted phrase, all of them required. Empty
    // when no literal is left, for then the index cannot narrow anything.
    // Tokens are only [a-z0-9], so no keyword can break the MATCH text.
    static QString MatchQuery(const QString &keyword);

private:
    static void AppendTokens(QString &out, QStringView text);
};
