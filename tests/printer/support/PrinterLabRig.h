#pragma once

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "LabPrinterSource.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardTestDriver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QtTest>

#include <memory>

// Presses a message box's button by its text.
inline void pressButton(QWidget* modal, const QString& text)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
    }
}

// Clicks a check box on its box, as a user does.
inline void tick(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The virtual lab without noise, its spectrophotometer behind the program's driver, and the main window's
// regions driven like a user.
struct PrinterLabRig
{
    explicit PrinterLabRig(LabDescription description = quietLab())
    {
        lab = std::make_unique<VirtualLab>(description);
        driver = std::make_unique<BrondoDriver>(
            new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
        driver->initializeDriver(DEVICE_TANDREL);
        wizard = std::make_unique<WizardTestDriver>();
    }

    // The lab without noise, its instrument calibrating at once.
    static LabDescription quietLab()
    {
        LabDescription description = LabDescription::defaults();
        description.noise = 0.0;
        description.calibrationMs = 1;
        return description;
    }

    ~PrinterLabRig()
    {
        WizardTestDriver::settle();
        wizard.reset();
        driver.reset();
        lab.reset();
    }

    QString labPrinterName() const
    {
        return lab->description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    }

    QString page() const
    {
        const QObject* view = wizard->pageOnScreen();
        return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
    }

    // Calibrates the instrument on the instrument-calibration page on screen, the way a user turns the
    // dial and clicks Calibrate, and leaves the dial at the measure position. False when that fails.
    bool calibrateOnThePage()
    {
        auto* view = qobject_cast<DeviceCalibrationPageView*>(wizard->pageOnScreen());
        if (!view)
            return false;
        const Ui_DeviceCalibrationPage& form = view->form();
        lab->setDial(DIAL_POSITION_CALIBRATION);
        if (!QTest::qWaitFor(
                [&form] { return form.btnCalibrate->isVisible() && form.btnCalibrate->isEnabled(); },
                10000)) {
            qWarning("no Calibrate button: %s", qPrintable(form.lblInstructions->text()));
            return false;
        }
        QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return lab->calibrationStatus() == 1; }, 10000))
            return false;
        lab->setDial(DIAL_POSITION_MEASURE);
        return QTest::qWaitFor([this] { return wizard->footer() && wizard->next(); }, 10000);
    }

    std::unique_ptr<VirtualLab> lab;
    std::unique_ptr<BrondoDriver> driver;
    std::unique_ptr<WizardTestDriver> wizard;
};
