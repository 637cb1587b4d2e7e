/*
 * Builds every dialog's frame: the shared window set-up, a client area that takes the stretch, and
 * a fixed 34-pixel bar with OK and Cancel at its right. Cancel and Ctrl+W reject, while OK is left
 * for each dialog to connect. Run goes through one process-wide answer hook, so a test that
 * installs it answers every later dialog without a modal loop.
 */
#include "TfrmBaseModalForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "ui/forms/TfrmBaseForm.h"

namespace {

TfrmBaseModalForm::TAnswerHook &AnswerHook()
{
    static TfrmBaseModalForm::TAnswerHook hook;
    return hook;
}

}  // namespace

TfrmBaseModalForm::TfrmBaseModalForm(QWidget *parent) : QDialog(parent)
{
    TfrmBaseForm::SetUpWindow(*this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new QWidget(this);
    layout->addWidget(m_client, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(8, 4, 8, 4);
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), Panel1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addWidget(Panel1);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBaseModalForm::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+W closes as Esc does (QDialog), as "取消" would.
    if (event->key() == Qt::Key_W && event->modifiers() == Qt::ControlModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TfrmBaseModalForm::Run()
{
    // The hook is copied out of the static first, so the running callable survives even if it
    // installs another hook while answering.
    if (const TAnswerHook hook = AnswerHook())
        return hook(*this);
    return exec();
}

TfrmBaseModalForm::TAnswerHook TfrmBaseModalForm::SetAnswerHook(TAnswerHook hook)
{
    // std::exchange hands back the old hook, so a test can restore it afterwards.
    return std::exchange(AnswerHook(), std::move(hook));
}

QTabWidget *TfrmBaseModalForm::AddPageControl(const QString &name, const QMargins &margins)
{
    // The layout goes on the client area, so the pages fill everything above the button bar.
    auto *layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(margins);
    auto *pages = new QTabWidget(m_client);
    pages->setObjectName(name);
    layout->addWidget(pages);
    return pages;
}
