#pragma once

#include <QObject>

class THtmlView;

// The object the injected page script talks to over the web channel.
class THtmlBridge : public QObject
{
    Q_OBJECT
public:
    explicit THtmlBridge(THtmlView &view);

    Q_INVOKABLE void linkClicked(const QString &href);
    Q_INVOKABLE void formSubmitted(const QString &action, const QString &encoded);
    Q_INVOKABLE void inputClicked(const QString &selectedValues);

private:
    THtmlView &m_view;
};
