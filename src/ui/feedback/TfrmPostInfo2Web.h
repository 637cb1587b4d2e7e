#pragma once

#include <chrono>

#include "core/feedback/IPostInfoConfirm.h"
#include "core/feedback/TWebFormPoster.h"
#include "ui/forms/TfrmBaseModalForm.h"

class QPlainTextEdit;

// Shows the information about to be sent; "发送" sends it, "取消" keeps it.
// The sending itself is TWebFormPoster's: this window only asks.
class TfrmPostInfo2Web : public TfrmBaseModalForm, public IPostInfoConfirm
{
    Q_OBJECT
public:
    explicit TfrmPostInfo2Web(QWidget *parent = nullptr);

    bool ConfirmSend(const QString &info) override;

    // PostInfoToWeb with this window shown first when show is set.
    static int Post(const QString &address, const QString &info, const QString &version, bool show, QWidget *parent,
                    std::chrono::milliseconds stepTimeout = TWebFormPoster::DefaultStepTimeout);

    QString Info() const;

private:
    QPlainTextEdit *mmoInfo = nullptr;
};
