/*
 * Posts a text to a web form in two requests. Post fetches the form's page and checks it. Submit
 * finds the form holding an Info control, fills Info and Version, adds the Add button and posts
 * the fields URL-encoded to the form's action. Await blocks on each request in a local event loop,
 * bounded by the step time-out and by MaxPageBytes, and decodes the answer by its charset.
 * PostInfoToWeb adds an optional confirmation, uses a fresh poster and QNetworkAccessManager per
 * call, and turns every outcome into a TPostInfoResult code.
 */
#include "TWebFormPoster.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <utility>

#include "core/feedback/IPostInfoConfirm.h"
#include "core/feedback/THtmlForm.h"

namespace {

using TFormFields = QList<std::pair<QString, QString>>;

// A feedback form is a few kilobytes; a larger page is refused like one
// without the form, and its download is cut off as soon as it grows past this.
constexpr qint64 MaxPageBytes = qint64(2) * 1024 * 1024;

// application/x-www-form-urlencoded over UTF-8, as a browser sends a form:
// a space becomes "+", every byte outside A-Z a-z 0-9 - . _ ~ * becomes %XX.
QByteArray EncodeFormComponent(const QString &text)
{
    // toPercentEncoding leaves A-Z a-z 0-9 - . _ ~ unescaped. The include list also keeps space
    // and star, and the spaces then become "+". A typed "+" was already escaped to %2B, so it is
    // not mistaken for a space; "a b&c" gives "a+b%26c".
    return text.toUtf8().toPercentEncoding(QByteArrayLiteral(" *")).replace(' ', '+');
}

QByteArray EncodeForm(const TFormFields &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // For example, {("Info","x y"),("Version","v")} gives "Info=x+y&Version=v".
        if (!body.isEmpty())
            body += '&';
        body += EncodeFormComponent(name) + '=' + EncodeFormComponent(value);
    }
    return body;
}

// The charset named by the answer's Content-Type, else by the page itself,
// else UTF-8.
QString DecodePage(const QByteArray &body, const QString &contentType)
{
    // The pattern takes the token after "charset=" up to a quote, semicolon or blank, so
    // "text/html; charset=\"gb2312\"" yields gb2312. It is static so that it is compiled once.
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*[\"']?([^\"';\\s]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charsetPattern.match(contentType);
    if (match.hasMatch()) {
        // A charset name QStringDecoder does not know gives an invalid decoder, and decoding falls
        // through to what the page declares.
        QStringDecoder declared(match.captured(1).toLatin1().constData());
        if (declared.isValid())
            return declared(body);
    }
    // decoderForHtml looks at a byte order mark or a meta charset inside the bytes.
    QStringDecoder fromPage = QStringDecoder::decoderForHtml(body);
    if (fromPage.isValid())
        return fromPage(body);
    return QString::fromUtf8(body);
}

}  // namespace

TWebFormPoster::TWebFormPoster(std::chrono::milliseconds stepTimeout)
    : m_network(std::make_unique<QNetworkAccessManager>()), m_stepTimeout(stepTimeout)
{
}

TWebFormPoster::~TWebFormPoster() = default;

bool TWebFormPoster::Post(const QString &address, const QString &info, const QString &version)
{
    // fromUserInput also accepts an address typed without a scheme.
    const std::optional<TPage> formPage = Fetch(QUrl::fromUserInput(address));
    // A page without this word is treated as not being the form (an error page, for instance), and
    // nothing is submitted.
    if (!formPage || !formPage->Text.contains(QStringLiteral("信息")))
        return false;
    const std::optional<TPage> answer = Submit(*formPage, info, version);
    return answer && answer->Text.contains(QStringLiteral("信息提交成功"));
}

std::optional<TWebFormPoster::TPage> TWebFormPoster::Fetch(const QUrl &url)
{
    return Await(m_network->get(QNetworkRequest(url)));
}

std::optional<TWebFormPoster::TPage> TWebFormPoster::Submit(const TPage &formPage, const QString &info,
                                                            const QString &version)
{
    const std::optional<THtmlForm> form = THtmlForm::FindHolding(formPage.Text, QStringLiteral("Info"));
    if (!form)
        return std::nullopt;
    const THtmlControl *infoField = form->Control(QStringLiteral("Info"));
    const THtmlControl *versionField = form->Control(QStringLiteral("Version"));
    if (!versionField)
        return std::nullopt;

    TFormFields fields = {{infoField->Name, info}, {versionField->Name, version}};
    // Pressing the button sends its own name and value too.
    const THtmlControl *addButton = form->Control(QStringLiteral("Add"));
    if (addButton && addButton->Type == u"submit")
        fields.append({addButton->Name, addButton->Value});

    // The action is resolved against the page's final URL, so a relative action lands beside the
    // page that was actually served, and an empty action posts back to that page.
    QNetworkRequest request(formPage.Url.resolved(QUrl(form->Action())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    return Await(m_network->post(request, EncodeForm(fields)));
}

std::optional<TWebFormPoster::TPage> TWebFormPoster::Await(QNetworkReply *pendingReply)
{
    // Taking ownership here deletes the reply on every return path, including after the aborts
    // below.
    const std::unique_ptr<QNetworkReply> reply(pendingReply);
    // A reply that is already finished will not emit finished again, so the loop is entered only
    // while the reply is still running.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        // total is -1 while the size is unknown, and then only received can trip the limit. An
        // abort ends the reply with an error, which emits finished, leaves the loop and is refused
        // by the error check below.
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&reply](qint64 received, qint64 total) {
            if (received > MaxPageBytes || total > MaxPageBytes)
                reply->abort();
        });
        // A new timer is started for each request, so with the default a whole Post can take up to
        // two times 30 s.
        timeout.start(m_stepTimeout);
        loop.exec();
    }
    // Still unfinished here means the timer, not the reply, ended the loop.
    if (!reply->isFinished()) {
        reply->abort();
        return std::nullopt;
    }
    // The size check also catches a body that arrived before the progress handler was connected.
    if (reply->error() != QNetworkReply::NoError || reply->bytesAvailable() > MaxPageBytes)
        return std::nullopt;
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    return TPage{reply->url(), DecodePage(reply->readAll(), contentType)};
}

int PostInfoToWeb(const QString &address, const QString &info, const QString &version, IPostInfoConfirm *confirm,
                  std::chrono::milliseconds stepTimeout)
{
    // The confirmation comes before any network access; declining gives 1.
    if (confirm && !confirm->ConfirmSend(info))
        return PostInfoCancelled;
    // Sending never raises: whatever goes wrong on the way is a failure.
    try {
        TWebFormPoster poster(stepTimeout);
        return poster.Post(address, info, version) ? PostInfoSent : PostInfoFailed;
    } catch (const std::exception &) {
        return PostInfoFailed;
    }
}
