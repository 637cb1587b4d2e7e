/*
 * Installs Qt's own Chinese texts when the application starts, whatever the desktop language. It
 * also catches every exception thrown while an event is delivered and passes it to the error
 * report instead of letting it unwind out of the event loop.
 */
#include "TQuizoraApplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/forms/TErrorReport.h"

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
        // The translator is deleted here because it was never installed.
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
        TErrorReport::ReportCurrentException();
    }
    // Reached only after an exception, so the event counts as not handled.
    return false;
}
