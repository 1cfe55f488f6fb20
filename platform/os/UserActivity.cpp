#include "UserActivity.h"

#include "ScreenSaverService.h"

PowerAssertion::Status UserActivity::simulate()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const PowerAssertion::Status status = ScreenSaverService::check(bus);
    if (status != PowerAssertion::Success)
        return status;
    // Nothing to wait for: the method has no result, and a repeating caller must never block.
    QDBusMessage call = ScreenSaverService::methodCall(QStringLiteral("SimulateUserActivity"));
    call.setAutoStartService(false);
    return bus.send(call) ? PowerAssertion::Success : PowerAssertion::CallFailed;
}
