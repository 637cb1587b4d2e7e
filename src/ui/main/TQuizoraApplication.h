#pragma once

#include <QApplication>

// The application object. Its notify guard keeps exceptions from unwinding
// through Qt's event loop: they go to the general error report
// (TErrorReport), and the program goes on.
class TQuizoraApplication : public QApplication
{
    Q_OBJECT
public:
    TQuizoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Qt's own Chinese texts for the application; false when they are not
    // installed on the system.
    static bool InstallQtTranslations();
};
