/*
 * Keeps the display-sleep assertion in step with two flags: mAssertionHeld records what was last
 * asked, and mAssertionTaken records whether the platform granted it. disableSleep and enableSleep
 * may be called repeatedly, and only a granted assertion is released. The destructor releases one
 * still held. Creation and release failures are logged at most once per run.
 */
#include "PowerAwareApplication.h"

#include "Logger.h"
#include "PowerAssertion.h"

const char* const PowerAwareApplication::NO_DISPLAY_SLEEP_ASSERTION = "NoDisplaySleepAssertion";

namespace {

// A missing screen-saver service is normal on headless machines: say so once per run.
void logUnavailableOnce(PowerAssertion::Status status)
{
    // Creation and release failures share this flag, so only the first failure of either kind is
    // logged.
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    Logger::getInstance(DISPLAY_LOGGER)
        ->message(
            QStringLiteral("Display sleep cannot be held off: %1").arg(PowerAssertion::describe(status)));
}

} // namespace

PowerAwareApplication::PowerAwareApplication(int& argc, char** argv) : QApplication(argc, argv) {}

PowerAwareApplication::~PowerAwareApplication()
{
    enableSleep();
}

void PowerAwareApplication::disableSleep()
{
    mAssertionHeld = true;
    // A repeated disableSleep while an assertion is taken creates no second one, so a single
    // enableSleep releases it.
    if (mAssertionTaken)
        return;
    const PowerAssertion::Status status = PowerAssertion::create(
        applicationName(), QString::fromLatin1(NO_DISPLAY_SLEEP_ASSERTION), &mAssertionId);
    if (status == PowerAssertion::Success)
        mAssertionTaken = true;
    else
        logUnavailableOnce(status);
}

void PowerAwareApplication::enableSleep()
{
    mAssertionHeld = false;
    if (!mAssertionTaken)
        return;
    // Cleared before the release so that a failed release is not tried again, for example by the
    // destructor after an explicit enableSleep.
    mAssertionTaken = false;
    const PowerAssertion::Status status = PowerAssertion::release(mAssertionId);
    if (status != PowerAssertion::Success)
        logUnavailableOnce(status);
}
