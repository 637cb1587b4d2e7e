#pragma once

#include <QString>
#include <functional>

class QWidget;

// The way into the computer-based exam from the main window: the login
// screen, then the candidate screen, which starts the exam (code 3), goes
// back to the login screen (code 2) or ends the way (anything else).
namespace TMachineTestFlow {

// Opens the exam for the admission number.
using TOpenExam = std::function<void(const QString &admissionNumber, QWidget *parent)>;

// Runs the screens over parent; the exam is TfrmMachineTest unless another
// opener is given.
void Run(QWidget *parent, const TOpenExam &openExam = {});

}  // namespace TMachineTestFlow
