#pragma once

#include "ui/forms/TfrmBaseModalForm.h"

class QPlainTextEdit;

// Collects the user's report of an error in a question: the recorded answer
// (read-only), the answer the user thinks is right and any other error.
class TfrmGetTestError : public TfrmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfrmGetTestError(QWidget *parent = nullptr);

    // All three texts in and out; true when confirmed.
    static bool Ask(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent);

    void SetTexts(const QString &answer, const QString &rightAnswer, const QString &otherError);
    QString Answer() const;
    QString RightAnswer() const;
    QString OtherError() const;

private:
    void OnOK();

    QPlainTextEdit *mmoAnswer = nullptr;
    QPlainTextEdit *mmoRightAnswer = nullptr;
    QPlainTextEdit *mmoOtherError = nullptr;
};
