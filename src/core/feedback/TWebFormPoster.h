#pragma once

#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

class IPostInfoConfirm;
class QNetworkAccessManager;
class QNetworkReply;

// Sends a text to the publisher's feedback form: fetches the form's page,
// fills its "Info" and "Version" fields and submits it as its "Add" button
// would. Each of the two requests waits at most the step time-out, in a local
// event loop: the caller disables whatever must not run again meanwhile.
class TWebFormPoster
{
public:
    static constexpr std::chrono::milliseconds DefaultStepTimeout{30000};

    explicit TWebFormPoster(std::chrono::milliseconds stepTimeout = DefaultStepTimeout);
    ~TWebFormPoster();
    TWebFormPoster(const TWebFormPoster &) = delete;
    TWebFormPoster &operator=(const TWebFormPoster &) = delete;

    // true when the form's page contains "信息" and the answer to the
    // submitted form contains "信息提交成功". Any other outcome, time-outs
    // and network errors included, is false; nothing raises.
    bool Post(const QString &address, const QString &info, const QString &version);

private:
    struct TPage
    {
        QUrl Url;  // after redirections
        QString Text;
    };

    std::optional<TPage> Fetch(const QUrl &url);
    std::optional<TPage> Submit(const TPage &formPage, const QString &info, const QString &version);
    // Takes the reply over and waits for it; nothing on a time-out or an error.
    std::optional<TPage> Await(QNetworkReply *reply);

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::chrono::milliseconds m_stepTimeout;
};

enum TPostInfoResult : int { PostInfoSent = 0, PostInfoCancelled = 1, PostInfoFailed = 255 };

// Sends info with the version text to the form at address. With confirm the
// text is shown first and declining gives PostInfoCancelled.
int PostInfoToWeb(const QString &address, const QString &info, const QString &version,
                  IPostInfoConfirm *confirm = nullptr,
                  std::chrono::milliseconds stepTimeout = TWebFormPoster::DefaultStepTimeout);
