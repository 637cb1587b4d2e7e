#include "TQuizoraApplication.h"

#include <QMessageBox>
#include <exception>
#include <utility>

#include "core/util/Errors.h"

namespace {

TQuizoraApplication::TErrorReporter g_reporter;

}  // namespace

TQuizoraApplication::TQuizoraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool TQuizoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

bool TQuizoraApplication::Guard(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

void TQuizoraApplication::ReportCurrentException()
{
    try {
        throw;
    } catch (const EAbort &) {
    } catch (const QuizoraError &error) {
        ReportError(error.message());
    } catch (const std::exception &error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("发生未知错误。"));
    }
}

void TQuizoraApplication::ReportError(const QString &text)
{
    if (g_reporter) {
        g_reporter(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("提示"), text);
}

TQuizoraApplication::TErrorReporter TQuizoraApplication::SetErrorReporter(TErrorReporter reporter)
{
    return std::exchange(g_reporter, std::move(reporter));
}
