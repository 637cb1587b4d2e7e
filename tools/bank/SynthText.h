#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Chinese filler text of a wanted length for synthetic banks: words of a
// project-management vocabulary strung into clauses with Chinese punctuation.
// The content means nothing; the lengths and the character mix are realistic.
class SynthText
{
public:
    explicit SynthText(QRandomGenerator &random);

    int Between(int low, int high);  // inclusive
    bool Chance(int percent);

    // A text of minChars to maxChars characters ending in "。".
    QString Sentence(int minChars, int maxChars);
    // A clause of minChars to maxChars characters without final punctuation.
    QString Phrase(int minChars, int maxChars);
    // A question stem ending in the answer brackets "（　）。".
    QString Stem(int minChars, int maxChars);
    // A short name of two to four words.
    QString Name(int words);

private:
    void AppendWords(QString &text, int length, bool punctuate);

    QRandomGenerator &m_random;
    QStringList m_words;
};
