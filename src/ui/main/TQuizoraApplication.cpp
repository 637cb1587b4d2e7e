#include "TQuizoraApplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <utility>

#include "core/util/ErrorExplanation.h"
#include "core/util/Errors.h"

namespace {

TQuizoraApplication::TErrorReporter g_reporter;

}  // namespace

TQuizoraApplication::TQuizoraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallQtTranslations();
}

bool TQuizoraApplication::InstallQtTranslations()
{
    // The program speaks Chinese whatever the desktop's language, Qt's own
    // texts included: standard buttons, file and colour dialogs.
    auto *translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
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
    // A failure of the engine or the file system reads as what it means to
    // the user; the technical text stays under the details.
    const QString explained = ExplainError(text);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("提示"), explained.isEmpty() ? text : explained,
                    QMessageBox::Ok, QApplication::activeWindow());
    if (!explained.isEmpty())
        box.setDetailedText(text);
    box.exec();
}

TQuizoraApplication::TErrorReporter TQuizoraApplication::SetErrorReporter(TErrorReporter reporter)
{
    return std::exchange(g_reporter, std::move(reporter));
}
