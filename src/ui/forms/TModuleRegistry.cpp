/*
 * Keeps the main window's command table and opens each module by its kind. Embedded windows are
 * built once, cached by name and shown in the host panel. Modal dialogs are built for one run and
 * deleted after it, and commands call their action. Every new window is announced through
 * windowCreated before it is shown, so the host can connect its services first.
 */
#include "TModuleRegistry.h"

#include <QWidget>
#include <memory>

#include "core/util/Errors.h"
#include "core/util/Messages.h"
#include "ui/forms/TfrmBaseForm.h"
#include "ui/forms/TfrmBaseModalForm.h"

TModuleRegistry::TModuleRegistry(QWidget &host, QObject *parent) : QObject(parent), m_host(host)
{
}

TModuleRegistry::~TModuleRegistry()
{
    FreeWindows();
}

void TModuleRegistry::Add(const TModuleRec &module)
{
    m_modules.append(module);
}

const TModuleRec *TModuleRegistry::Find(const QString &name) const
{
    for (const TModuleRec &module : m_modules) {
        if (module.Name == name)
            return &module;
    }
    return nullptr;
}

void TModuleRegistry::Run(const QString &name)
{
    const TModuleRec *module = Find(name);
    if (!module)
        return;
    // Commands need Action, while embedded and modal modules need Create; a record missing the one
    // its kind uses only produces the not-open message.
    const bool available = module->Kind == TModuleKind::Command ? bool(module->Action) : bool(module->Create);
    if (!available) {
        MsgInfo(NotOpenMessage(module->Caption));
        return;
    }
    switch (module->Kind) {
    case TModuleKind::Embedded:
        TfrmBaseForm::Embed(*Window(module->Name), m_host);
        break;
    case TModuleKind::Modal:
        RunModal(*module);
        break;
    case TModuleKind::Command:
        module->Action();
        break;
    }
}

void TModuleRegistry::RunModal(const TModuleRec &module)
{
    // The unique_ptr deletes the dialog when this method returns or throws, including when the
    // cast below fails.
    std::unique_ptr<QWidget> window(module.Create(m_host.window()));
    auto *dialog = qobject_cast<TfrmBaseModalForm *>(window.get());
    if (!dialog)
        throw QuizoraError(QStringLiteral("“%1”不是对话框").arg(module.Caption));
    emit windowCreated(dialog);
    dialog->Run();
}

QWidget *TModuleRegistry::Window(const QString &name)
{
    const TModuleRec *module = Find(name);
    if (!module || module->Kind != TModuleKind::Embedded || !module->Create)
        return nullptr;
    // operator[] inserts a null guarded pointer on a first lookup. A window deleted elsewhere also
    // reads as null, so either case creates the window anew.
    QPointer<QWidget> &window = m_windows[module->Name];
    if (!window) {
        window = module->Create(&m_host);
        window->hide();
        emit windowCreated(window);
    }
    return window;
}

QWidget *TModuleRegistry::ExistingWindow(const QString &name) const
{
    const TModuleRec *module = Find(name);
    return module ? m_windows.value(module->Name).data() : nullptr;
}

void TModuleRegistry::FreeWindows()
{
    // QPointer makes windows already deleted by their parent read as null, and deleting a null
    // pointer does nothing.
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
    m_windows.clear();
}

QString TModuleRegistry::NotOpenMessage(const QString &caption)
{
    return QStringLiteral("“%1”功能尚未开放，敬请期待。").arg(caption);
}
