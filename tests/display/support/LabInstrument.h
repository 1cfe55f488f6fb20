#pragma once

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "PatchWindow.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"
#include "VirtualLab.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QtTest>

#include <memory>

// The virtual lab without noise and its spectrophotometer behind the program's driver, calibrated and
// turned to the screen-measuring position, sitting in the middle of screen 0.
class LabInstrument
{
public:
    // `displays` replaces the lab's built-in display (a DDC/CI monitor, a panel with a backlight).
    explicit LabInstrument(int settleMs = 0, const QList<DisplayDescription>& displays = {})
    {
        QSettings().setValue(QStringLiteral("settleTime"), settleMs);
        LabDescription description = LabDescription::defaults();
        description.noise = 0.0;
        description.displays = displays;
        lab = std::make_unique<VirtualLab>(description);
        lab->setCalibrationTime(0);
        wrapper = new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance());
        driver = std::make_unique<BrondoDriver>(wrapper);
        driver->initializeDriver(DEVICE_TANDREL);
    }

    // False when the instrument did not calibrate.
    bool calibrate()
    {
        lab->setDial(2);
        if (!driver->startDeviceCalibration(DEVICE_TANDREL))
            return false;
        const bool calibrated =
            QTest::qWaitFor([this] { return driver->getCalibrationStatus(DEVICE_TANDREL) == 1; }, 10000);
        lab->setDial(1);
        driver->setDeviceToMeasureEmissivePatch(DEVICE_TANDREL);
        return calibrated && driver->getCalibrationStatus(DEVICE_TANDREL) == 1;
    }

    // While the returned guard lives, the instrument's state reports no longer reach the driver: the
    // driver answers for the instrument's true state, but a page hears of no change.
    std::shared_ptr<void> loseStateReports()
    {
        QObject::disconnect(wrapper, SIGNAL(sgDeviceState()), driver.get(), SLOT(onDeviceState()));
        BrondoSDKWrapper* adapter = wrapper;
        BrondoDriver* target = driver.get();
        return std::shared_ptr<void>(nullptr, [adapter, target](void*) {
            QObject::connect(adapter, SIGNAL(sgDeviceState()), target, SLOT(onDeviceState()));
        });
    }

    std::unique_ptr<VirtualLab> lab;
    std::unique_ptr<BrondoDriver> driver;
    // The driver's adapter (owned by the driver).
    BrondoSDKWrapper* wrapper = nullptr;
};
