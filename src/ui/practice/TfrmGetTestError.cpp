/*
 * Builds a modal dialog with three plain-text boxes for reporting an error in a question: the
 * recorded answer shown read-only, the answer the user believes is right, and any other error. Ask
 * loads the caller's three strings, runs the dialog, and writes all three back only when OnOK
 * accepts. OnOK accepts only if at least one of the two editable boxes holds text.
 */
#include "TfrmGetTestError.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/util/Messages.h"

TfrmGetTestError::TfrmGetTestError(QWidget *parent) : TfrmBaseModalForm(parent)
{
    setWindowTitle(QStringLiteral("错误反馈"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 4);

    auto *note = new QLabel(QStringLiteral("感谢您及时发现试题中的错误，我们收到您的错误反馈后，会及时更新到软件中"),
                            ClientArea());
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(note);

    // Each box gets a caption label above it and stretch factor 1, so the three boxes share the
    // extra height equally.
    const auto addMemo = [&](const QString &caption, const char *name) {
        layout->addWidget(new QLabel(caption, ClientArea()));
        auto *memo = new QPlainTextEdit(ClientArea());
        memo->setObjectName(QLatin1String(name));
        layout->addWidget(memo, 1);
        return memo;
    };
    mmoAnswer = addMemo(QStringLiteral("原答案"), "mmoAnswer");
    // Because this box is read-only, Answer() hands back exactly the text Ask passed in.
    mmoAnswer->setReadOnly(true);
    mmoRightAnswer = addMemo(QStringLiteral("正确答案"), "mmoRightAnswer");
    mmoOtherError = addMemo(QStringLiteral("其它错误"), "mmoOtherError");

    connect(btnOK, &QPushButton::clicked, this, &TfrmGetTestError::OnOK);
    resize(420, 400);
}

bool TfrmGetTestError::Ask(QString &answer, QString &rightAnswer, QString &otherError, QWidget *parent)
{
    TfrmGetTestError dialog(parent);
    dialog.SetTexts(answer, rightAnswer, otherError);
    // On cancel, all three strings keep their input values.
    if (dialog.Run() != QDialog::Accepted)
        return false;
    answer = dialog.Answer();
    rightAnswer = dialog.RightAnswer();
    otherError = dialog.OtherError();
    return true;
}

void TfrmGetTestError::SetTexts(const QString &answer, const QString &rightAnswer, const QString &otherError)
{
    mmoAnswer->setPlainText(answer);
    mmoRightAnswer->setPlainText(rightAnswer);
    mmoOtherError->setPlainText(otherError);
}

QString TfrmGetTestError::Answer() const
{
    return mmoAnswer->toPlainText();
}

QString TfrmGetTestError::RightAnswer() const
{
    return mmoRightAnswer->toPlainText();
}

QString TfrmGetTestError::OtherError() const
{
    return mmoOtherError->toPlainText();
}

// Only the two editable boxes are checked, so the read-only answer never satisfies the rule; the
// dialog stays open until one of them holds text.
void TfrmGetTestError::OnOK()
{
    // Blank but not empty text counts as filled in.
    if (RightAnswer().isEmpty() && OtherError().isEmpty()) {
        MsgInfo(QStringLiteral("请填写\"正确答案\"或\"其它错误\""));
        return;
    }
    accept();
}
