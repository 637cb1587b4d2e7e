#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class TPagedListModel;

// The page buttons under a paged list: 首页 上页 下页 尾页 and "当前第n/m页".
// It follows its model whatever changed the page (its buttons, the window,
// a reload) and disables the buttons that cannot move.
class TPageBar : public QWidget
{
    Q_OBJECT
public:
    explicit TPageBar(QWidget *parent = nullptr);
    explicit TPageBar(TPagedListModel *model, QWidget *parent = nullptr);

    // Binds the bar to the model (nullptr: unbound, every button disabled).
    void SetModel(TPagedListModel *model);
    TPagedListModel *Model() const { return m_model; }

signals:
    // After one of the buttons moved the model to another page (from 0).
    void PageChanged(int page);

private:
    QPushButton *AddButton(const QString &caption, const QString &name);
    void GoTo(int page);
    void UpdateState();

    QPointer<TPagedListModel> m_model;
    QPushButton *m_first = nullptr;
    QPushButton *m_prior = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QLabel *m_label = nullptr;
};
