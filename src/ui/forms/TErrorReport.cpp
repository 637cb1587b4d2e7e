/*
 * Turns exceptions into messages for the user. Guard runs an action and sends anything it throws
 * to ReportCurrentException, which rethrows it to sort it by type. ReportError passes the text
 * either to the reporter installed with SetErrorReporter or, when none is installed, to a critical
 * message box.
 */
#include "TErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <utility>

#include "core/util/ErrorExplanation.h"
#include "core/util/Errors.h"

namespace {

// Empty until SetErrorReporter installs one, so by default every report shows the box.
TErrorReport::TErrorReporter g_reporter;

}  // namespace

bool TErrorReport::Guard(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

void TErrorReport::ReportCurrentException()
{
    try {
        // Rethrows the exception being handled; EAbort is caught and ignored, as its message was
        // already shown.
        throw;
    } catch (const EAbort &) {
    } catch (const QuizoraError &error) {
        ReportError(error.message());
    } catch (const std::exception &error) {
        // The bytes of what() are read in the local 8-bit encoding.
        ReportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("发生未知错误。"));
    }
}

void TErrorReport::ReportError(const QString &text)
{
    if (g_reporter) {
        g_reporter(text);
        return;
    }
    // A failure of the engine or the file system reads as what it means to
    // the user; the technical text stays under the details.
    const QString explained = ExplainError(text);
    // When ExplainError returns nothing, the raw text is shown as the message itself.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("提示"), explained.isEmpty() ? text : explained,
                    QMessageBox::Ok, QApplication::activeWindow());
    if (!explained.isEmpty())
        box.setDetailedText(text);
    box.exec();
}

TErrorReport::TErrorReporter TErrorReport::SetErrorReporter(TErrorReporter reporter)
{
    // Returns the previous reporter, so a test can install its own and later restore the old one.
    return std::exchange(g_reporter, std::move(reporter));
}
