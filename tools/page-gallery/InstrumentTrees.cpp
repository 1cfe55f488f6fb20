// The instrument-calibration page in each of its states, on the virtual lab: not connected, connected
// and ready to calibrate, dial away from the calibration position, calibrating, calibrated in the wrong
// position, in the right position; and the colorimeter's layout with its diffuser in the way.
#include "GalleryTrees.h"

#include "GalleryLab.h"

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceCalibrationPageBuilder.h"
#include "DeviceCalibrationPageView.h"
#include "PrintCalibrationPageModel.h"
#include "PrinterBranchData.h"
#include "PrinterDialModel.h"
#include "TestPages.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardPageLauncher.h"
#include "q9D3Driver.h"
#include "q9D3SDKWrapper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// The printer's strategy, except that the instrument counts as turned only once the page is on screen:
// the wizard passes over the page of a ready instrument, and the gallery shows the page the moment the
// dial reaches the position.
class ArrivingStrategy : public PrintCalibrationPageModel
{
public:
    explicit ArrivingStrategy(PrinterBranchData& data) : PrintCalibrationPageModel(data, false) {}
    QString getBranchTitle() override
    {
        mShown = true;
        return PrintCalibrationPageModel::getBranchTitle();
    }
    DeviceDialPosition getCalibrationAllowedExitPositions() override
    {
        return mShown ? DIAL_POSITION_MEASURE : DIAL_POSITION_PROJECTOR;
    }

private:
    bool mShown = false;
};

// The strategy of a display page in front of a measurement with the colorimeter.
class ColorimeterStrategy : public IDeviceCalibrationPageModelImpl
{
public:
    bool shouldShowPage(PageAction) override { return true; }
    QString getBranchTitle() override { return QStringLiteral("Profile My Display"); }
    MeasurementDevice getMeasurementDevice() override { return DEVICE_Q9D3; }
    DeviceDialPosition getCalibrationAllowedExitPositions() override { return DIAL_POSITION_MEASURE; }
};

WizardPageLauncher* pageTree(GalleryContext& context, InstrumentRig* rig,
                             IDeviceCalibrationPageModelImpl* strategy, const QString& state)
{
    BaseWizardBranchData& data = context.printer;
    data.branchName = QStringLiteral("Profile My Printer");
    data.deviceName = QStringLiteral("Lab Inkjet");
    data.selected = true;
    data.firstBranch = true;
    data.lastBranch = true;
    WizardPageLauncher* root = makeBranchRoot(context.areas, data);
    auto* view = new DeviceCalibrationPageView(context.areas);
    view->setObjectName(QStringLiteral("DeviceCalibrationPage-") + state);
    root->addChildAfter(
        DeviceCalibrationPageBuilder::build(context.areas, data, *rig->driver, BrondoSettings::getInstance(),
                                            Utilities::getInstance(), strategy, &rig->dialModel, view));
    root->addChildAfter(
        makeTestPage(context.areas, data, QStringLiteral("Measure Chart"), QStringLiteral("TestMeasurePage"))
            .node);
    // Children go before the root's own objects: the lab outlives the page.
    root->keepWithPage(rig);
    return root;
}

GalleryTree spectrophotometerTree(const QString& state, std::function<void(InstrumentRig&)> prepare,
                                  bool arriving = false)
{
    GalleryTree tree;
    tree.name = QStringLiteral("instrument-calibration-") + state;
    tree.branch = PrinterBranch;
    tree.build = [state, prepare, arriving](GalleryContext& context) {
        InstrumentRig* rig = makeSpectrophotometerRig();
        prepare(*rig);
        IDeviceCalibrationPageModelImpl* strategy =
            arriving ? static_cast<IDeviceCalibrationPageModelImpl*>(new ArrivingStrategy(rig->printerData))
                     : new PrintCalibrationPageModel(rig->printerData, false);
        return pageTree(context, rig, strategy, state);
    };
    return tree;
}

} // namespace

void addInstrumentTrees(QList<GalleryTree>& trees)
{
    trees.append(spectrophotometerTree(QStringLiteral("NotConnected"), [](InstrumentRig& rig) {
        rig.lab->unplug();
        waitUntil([&rig] { return !rig.driver->isDeviceConnected(DEVICE_TANDREL); });
    }));
    trees.append(spectrophotometerTree(QStringLiteral("Connected"),
                                       [](InstrumentRig& rig) { turnDial(rig, DIAL_POSITION_CALIBRATION); }));
    trees.append(spectrophotometerTree(QStringLiteral("DialAway"),
                                       [](InstrumentRig& rig) { turnDial(rig, DIAL_POSITION_MEASURE); }));
    trees.append(spectrophotometerTree(QStringLiteral("Calibrating"), [](InstrumentRig& rig) {
        // Long enough to still run when the page is drawn; the lab ends it when it goes.
        rig.lab->setCalibrationTime(60000);
        rig.lab->setDial(DIAL_POSITION_CALIBRATION);
        rig.driver->startDeviceCalibration(DEVICE_TANDREL);
        waitUntil([&rig] { return rig.driver->getCalibrationStatus(DEVICE_TANDREL) == -1; });
    }));
    trees.append(spectrophotometerTree(QStringLiteral("WrongPosition"), [](InstrumentRig& rig) {
        calibrate(rig);
        turnDial(rig, DIAL_POSITION_AMBIENT);
    }));
    trees.append(spectrophotometerTree(
        QStringLiteral("RightPosition"),
        [](InstrumentRig& rig) {
            calibrate(rig);
            turnDial(rig, DIAL_POSITION_MEASURE);
        },
        true));

    GalleryTree colorimeter;
    colorimeter.name = QStringLiteral("instrument-calibration-colorimeter");
    colorimeter.branch = PrinterBranch;
    colorimeter.build = [](GalleryContext& context) {
        auto* rig = new InstrumentRig;
        rig->lab = makeLab();
        rig->lab->plug(VirtualLab::DisplayColorimeter3);
        // The diffuser over the lens, where a display measurement cannot be made.
        rig->lab->setDial(DIAL_POSITION_AMBIENT, VirtualLab::DisplayColorimeter3);
        rig->driver = std::make_unique<q9D3Driver>(
            new q9D3SDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance(), nullptr));
        rig->driver->initializeDriver(DEVICE_Q9D3);
        waitUntil([rig] { return rig->driver->isDeviceInAmbientMode(DEVICE_Q9D3); });
        return pageTree(context, rig, new ColorimeterStrategy, QStringLiteral("ColorimeterDiffuser"));
    };
    trees.append(colorimeter);
}
