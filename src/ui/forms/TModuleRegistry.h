#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// How a command shows its module.
enum class TModuleKind {
    Embedded,  // a window that fills the host panel, created once and kept
    Modal,     // a dialog created for one use and freed when it closes
    Command    // an action without a window of its own
};

// One command of the main window's table.
struct TModuleRec
{
    QString Name;     // the command button's object name
    QString Caption;  // the button's caption and hint
    TModuleKind Kind = TModuleKind::Embedded;
    // Embedded and modal modules: creates the window (a TfrmBaseForm or a
    // TfrmBaseModalForm) with the given parent. Empty: not open yet.
    std::function<QWidget *(QWidget *parent)> Create;
    // Commands: what the command does. Empty: not open yet.
    std::function<void()> Action;
};

// The commands of the main window and the module windows they open. Embedded
// windows are created on first use and owned by the host panel; a command
// without a factory or action tells the user its module is not open yet.
class TModuleRegistry : public QObject
{
    Q_OBJECT
public:
    // host is the panel embedded windows fill; modal windows are its window's.
    explicit TModuleRegistry(QWidget &host, QObject *parent = nullptr);
    ~TModuleRegistry() override;

    void Add(const TModuleRec &module);
    // In the order added.
    const QList<TModuleRec> &Modules() const { return m_modules; }
    // The module of a name; nullptr when there is none.
    const TModuleRec *Find(const QString &name) const;

    // Embedded: shows the module's window in the host panel. Modal: runs the
    // module's dialog and frees it. Command: runs it. Unknown names do nothing.
    void Run(const QString &name);
    // The embedded module's window, created (hidden) on first use.
    QWidget *Window(const QString &name);
    // The embedded module's window if it exists, else nullptr.
    QWidget *ExistingWindow(const QString &name) const;
    // Frees every embedded window now.
    void FreeWindows();

    // What a command whose module is not there yet says.
    static QString NotOpenMessage(const QString &caption);

signals:
    // A module window was created; the host connects the services it offers.
    void windowCreated(QWidget *window);

private:
    void RunModal(const TModuleRec &module);

    QWidget &m_host;
    QList<TModuleRec> m_modules;
    QHash<QString, QPointer<QWidget>> m_windows;
};
