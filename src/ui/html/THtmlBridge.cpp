#include "THtmlBridge.h"

#include "ui/html/THtmlView.h"

THtmlBridge::THtmlBridge(THtmlView &view) : QObject(&view), m_view(view)
{
}

// Messages arrive inside the browser engine's own task; handlers open
// dialogs with pages of their own, which load only once that task is over.
void THtmlBridge::linkClicked(const QString &href)
{
    QMetaObject::invokeMethod(
        &m_view, [this, href] { m_view.HandleLink(href); }, Qt::QueuedConnection);
}

void THtmlBridge::formSubmitted(const QString &action, const QString &encoded)
{
    QMetaObject::invokeMethod(
        &m_view, [this, action, encoded] { m_view.HandleForm(action, encoded); }, Qt::QueuedConnection);
}

void THtmlBridge::inputClicked(const QString &selectedValues)
{
    QMetaObject::invokeMethod(
        &m_view, [this, selectedValues] { emit m_view.InputClicked(selectedValues); }, Qt::QueuedConnection);
}
