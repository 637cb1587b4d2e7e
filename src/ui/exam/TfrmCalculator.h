#pragma once

#include <QWidget>

#include "ui/exam/TCalculator.h"

class QLineEdit;

// The exam's four-function calculator: a small window titled "计算器", kept
// on top of the others, one at a time.
class TfrmCalculator : public QWidget
{
    Q_OBJECT
public:
    // Shows the calculator over parent, or raises the one already open.
    static void ShowCalculator(QWidget *parent);
    // The open calculator, or nullptr.
    static TfrmCalculator *Current();

    QString Display() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit TfrmCalculator(QWidget *parent);
    void Press(QChar key);

    TCalculator m_calculator;
    QLineEdit *edtDisplay = nullptr;
};
