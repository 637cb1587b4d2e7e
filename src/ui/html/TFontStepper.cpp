/*
 * Counts font-size steps for a view and scales its page one step at a time, refusing with a
 * message past five steps up or three down.
 */
#include "TFontStepper.h"

#include "core/util/Messages.h"
#include "ui/forms/TErrorReport.h"
#include "ui/html/THtmlView.h"

namespace {

constexpr int LargestStep = 5;
constexpr int SmallestStep = -3;

void Scale(THtmlView &view, double factor)
{
    // Only a non-empty error text is reported; an empty one means every size was scaled.
    view.ScaleFontSizes(factor, [](const QString &error) {
        if (!error.isEmpty())
            TErrorReport::ReportError(error);
    });
}

}  // namespace

void TFontStepper::Enlarge(THtmlView &view)
{
    if (m_step >= LargestStep) {
        MsgInfo(QStringLiteral("不能将字体设置得过大。"));
        return;
    }
    ++m_step;
    Scale(view, 1.25);
}

void TFontStepper::Reduce(THtmlView &view)
{
    if (m_step <= SmallestStep) {
        MsgInfo(QStringLiteral("不能将字体设置得过小。"));
        return;
    }
    --m_step;
    Scale(view, 0.8);
}
