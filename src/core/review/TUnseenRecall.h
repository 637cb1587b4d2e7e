#pragma once

// How likely a reply to a question never answered is right, before the
// memory model knows anything of it. With no reply of its style yet, it is
// the chance of a blind guess; each right or wrong first reply to a question
// of the style moves it towards the share of those that were right, and it
// never reaches full recall while the guess is less than certain.
class TUnseenRecall
{
public:
    enum TReplyKind {
        SingleChoice,    // one option of n: radio buttons, a drop-down list, true/false
        MultipleChoice,  // a set of options ticked
        TypedText,       // fill-in and short answer
    };

    // A blind guess: one option in n; for a multiple choice the exact set
    // among the 2^n - 1 non-empty ones (a guesser who ticks any non-empty set
    // with equal chance: the page does not say how many are right). A typed
    // reply is graded by exact match with the answer, so a reply written
    // without knowing the answer earns nothing: 0.
    static double GuessChance(TReplyKind kind, int options);

    // The guess counts as this many first replies: a handful of the user's
    // own replies outweigh it, a single right one does not make it certain.
    static constexpr double GuessWeight = 5;

    // (right first replies + GuessWeight * guess) / (first replies + GuessWeight).
    static double Recall(double guessChance, int firstReplies, int rightFirstReplies);
};
