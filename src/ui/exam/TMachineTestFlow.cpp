/*
 * Loops over the login screen and the candidate screen with one admission number, which Login
 * fills in. Leaving either screen without going on ends the way with no exam opened.
 */
#include "TMachineTestFlow.h"

#include "ui/exam/TfrmMachineTest.h"
#include "ui/exam/TfrmMachineTest_login.h"
#include "ui/exam/TfrmMachineTest_login2.h"

namespace TMachineTestFlow {

void Run(QWidget *parent, const TOpenExam &openExam)
{
    QString admissionNumber;
    if (!TfrmMachineTest_login::Login(admissionNumber, parent))
        return;
    // Each BackToLogin answer logs in again, which may replace the admission number, and then asks
    // once more.
    for (;;) {
        const int code = TfrmMachineTest_login2::Ask(admissionNumber, parent);
        if (code == TfrmMachineTest_login2::StartExam) {
            if (openExam)
                openExam(admissionNumber, parent);
            else
                TfrmMachineTest::Open(admissionNumber, parent);
            return;
        }
        if (code != TfrmMachineTest_login2::BackToLogin)
            return;
        if (!TfrmMachineTest_login::Login(admissionNumber, parent))
            return;
    }
}

}  // namespace TMachineTestFlow
