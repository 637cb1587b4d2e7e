#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class QLabel;
class QWidget;

// The hint balloon: a tool-tip window shown under a control for a short
// while. Module windows show their notes through the main window's balloon.
class THintControl : public QObject
{
    Q_OBJECT
public:
    explicit THintControl(QObject *parent = nullptr);
    ~THintControl() override;

    // Shows text under control's bottom-left corner; an empty text hides the
    // balloon, the text already shown leaves it (and its timer) alone.
    void ShowHint(const QString &text, QWidget *control);
    void HideHint();

    QLabel *HintWindow() const { return m_window.get(); }

    static constexpr int ShowMilliseconds = 2500;

private:
    std::unique_ptr<QLabel> m_window;
    QTimer m_timer;
};
