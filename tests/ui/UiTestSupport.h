#pragma once

#include <QString>
#include <QVariant>

class THtmlView;

namespace UiTestSupport {

// Runs the script in the view's script world and waits for its result. Scripts
// run in call order, so this also waits for every operation started before.
QVariant Evaluate(THtmlView &view, const QString &script);
// Waits until the view reports a loaded document; false after 20 s.
bool WaitForDocument(THtmlView &view);

} // namespace UiTestSupport
