/*
 * Builds one calibration page inside a three-page branch, over a virtual lab and an instrument
 * driver, and keeps all of them alive for one test. The constructor makes the lab and the driver
 * and loads the checklist images. start() then builds the pages over the rig's own branch data and
 * dial model. The waiting helpers poll the driver until it agrees with the lab, each for at most 5
 * s, and markOf() compares a label's picture with the loaded images.
 */
#include "CalibrationPageRig.h"

#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "ControlResourceHelper.h"
#include "DeviceCalibrationPageBuilder.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"
#include "q9D3Driver.h"
#include "q9D3SDKWrapper.h"

#include <QLabel>
#include <QTest>

CalibrationPageRig::CalibrationPageRig(MeasurementDevice device, BrondoDriver* driver) : mDevice(device)
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    mLab = std::make_unique<VirtualLab>(description);
    // A driver passed in is taken over and deleted with the rig; the caller keeps only a raw
    // pointer to it.
    if (driver) {
        mDriver.reset(driver);
    } else if (device == DEVICE_Q9D3) {
        // DEVICE_Q9D3 gets its own driver class; every other device uses the base driver over the
        // general SDK wrapper.
        mDriver = std::make_unique<q9D3Driver>(
            new q9D3SDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance(), nullptr));
    } else {
        mDriver = std::make_unique<BrondoDriver>(
            new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    }
    mDriver->initializeDriver(device);
    mWizard = std::make_unique<WizardTestDriver>();
    QPixmap check;
    QPixmap pending;
    ControlResourceHelper::loadImagePixmapFromFile(check, QStringLiteral("GreenCheck"));
    ControlResourceHelper::loadImagePixmapFromFile(pending, QStringLiteral("PendingMark"));
    mCheck = check.toImage();
    mPending = pending.toImage();
}

// The pages built in start() hold the driver and refer to mData and mDialModel. So the wizard goes
// first, and all three resets run before those members are destroyed.
CalibrationPageRig::~CalibrationPageRig()
{
    mWizard.reset();
    mDriver.reset();
    mLab.reset();
}

QString CalibrationPageRig::instrumentName(MeasurementDevice device)
{
    switch (device) {
    case DEVICE_TANDREL:
        return VirtualLab::Spectrophotometer;
    case DEVICE_Q9_PRO:
        return VirtualLab::ProSpectrophotometer;
    case DEVICE_Q9D3:
        return VirtualLab::DisplayColorimeter3;
    default:
        return VirtualLab::DisplayColorimeter;
    }
}

void CalibrationPageRig::start(IDeviceCalibrationPageModelImpl* strategy, IDeviceDialModel* dialModel)
{
    mData.branchName = QStringLiteral("Profile My Display");
    mData.selected = true;
    mData.firstBranch = true;
    mData.lastBranch = true;
    BaseWizardPageComponentAreas& areas = mWizard->areas();
    WizardPageLauncher* root = makeBranchRoot(areas, mData);
    root->addChildAfter(
        makeTestPage(areas, mData, QStringLiteral("Before"), QStringLiteral("BeforePage")).node);
    mView = new DeviceCalibrationPageView(areas);
    // Without a dial model from the caller, the rig's own one is used, which allows only the
    // measure position as calibration exit.
    WizardPageLauncher* page = DeviceCalibrationPageBuilder::build(
        areas, mData, *mDriver, BrondoSettings::getInstance(), Utilities::getInstance(), strategy,
        dialModel ? dialModel : &mDialModel, mView);
    // Null when the built page's model is of another type; model() then returns null.
    mModel = dynamic_cast<DeviceCalibrationPageModel*>(page->model());
    root->addChildAfter(page);
    root->addChildAfter(
        makeTestPage(areas, mData, QStringLiteral("After"), QStringLiteral("AfterPage")).node);
    mWizard->start(root, mData, DisplayBranch);
}

bool CalibrationPageRig::onCalibrationPage() const
{
    return mView && mWizard->pageOnScreen() == mView;
}

bool CalibrationPageRig::settleInstrument()
{
    const QString name = instrumentName(mDevice);
    // Compares for equality, so the same call waits for an unplug as well as for a plug; it gives
    // false after 5 s.
    return QTest::qWaitFor(
        [this, name] { return mDriver->isDeviceConnected(mDevice) == mLab->isPlugged(name); }, 5000);
}

bool CalibrationPageRig::calibrate()
{
    // The dial is turned in the lab only. The calibration goes straight to the driver for the
    // spectrophotometer device, and the wait ends when the driver reports status 1.
    mLab->setDial(DIAL_POSITION_CALIBRATION);
    if (!mDriver->startDeviceCalibration(DEVICE_TANDREL))
        return false;
    return QTest::qWaitFor([this] { return mDriver->getCalibrationStatus(DEVICE_TANDREL) == 1; }, 5000);
}

bool CalibrationPageRig::turnDial(int position)
{
    mLab->setDial(position);
    return QTest::qWaitFor(
        [this, position] {
            // The driver is asked about modes, not positions, so the calibration position counts
            // as reached when none of the measure, projector and ambient modes is reported.
            if (position == DIAL_POSITION_CALIBRATION)
                return !mDriver->isDeviceInOneOfAllowedModes(DEVICE_TANDREL, DIAL_POSITION_MEASURE) &&
                       !mDriver->isDeviceInOneOfAllowedModes(DEVICE_TANDREL, DIAL_POSITION_PROJECTOR) &&
                       !mDriver->isDeviceInOneOfAllowedModes(DEVICE_TANDREL, DIAL_POSITION_AMBIENT);
            return mDriver->isDeviceInOneOfAllowedModes(DEVICE_TANDREL, DeviceDialPosition(position));
        },
        5000);
}

QString CalibrationPageRig::markOf(const QLabel* label) const
{
    const QImage shown = label->pixmap().toImage();
    // A label without a picture gives a null image and so the empty string.
    if (!shown.isNull() && shown == mCheck)
        return QStringLiteral("check");
    if (!shown.isNull() && shown == mPending)
        return QStringLiteral("pending");
    return QString();
}
