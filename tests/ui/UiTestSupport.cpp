/*
 * Waits on a THtmlView with fixed 20-second limits: Evaluate polls until the script's callback has
 * stored its result, and WaitForDocument uses a QSignalSpy to await the next DocumentComplete.
 */
#include "UiTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include "html/THtmlView.h"

namespace UiTestSupport {

QVariant Evaluate(THtmlView &view, const QString &script)
{
    QVariant result;
    bool finished = false;
    view.RunScript(script, [&](const QVariant &value) {
        result = value;
        finished = true;
    });
    if (!QTest::qWaitFor([&] { return finished; }, 20000))
        qWarning("script did not finish: %s", qPrintable(script));
    return result;
}

bool WaitForDocument(THtmlView &view)
{
    QSignalSpy loaded(&view, &THtmlView::DocumentComplete);
    return loaded.wait(20000);
}

} // namespace UiTestSupport
