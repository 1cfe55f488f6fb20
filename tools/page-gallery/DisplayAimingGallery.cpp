/*
 * Renders two full-screen measuring views outside any wizard tree. Each view is built on stack
 * objects, shown at a fixed size, fed model signals directly and grabbed after them. The aiming
 * view is grabbed four times under one name as its signals move it from the top-edge bar to
 * relocation advice and then a failed white patch. The white view is grabbed once.
 */
#include "DisplayAimingGallery.h"

#include "BaseWizardPageModel.h"
#include "DisplayBranchData.h"
#include "DisplayMeasureWhiteModel.h"
#include "DisplayMeasureWhiteView.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "DisplayProjectorAngleFinderPageView.h"
#include "ModelConfiguration.h"
#include "ScreenPatchesPainter.h"
#include "ScriptedDriver.h"
#include "Utilities.h"
#include "WizardTestDriver.h"

#include <QCoreApplication>
#include <QLayout>

#include <memory>

namespace {

// Both views are given this geometry, so every picture is 980 by 620.
const QSize PICTURE_SIZE(980, 620);

std::unique_ptr<DisplayBranchData> makeProjectorBranch()
{
    auto branch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    branch->branchName = QStringLiteral("Profile My Display");
    branch->deviceName = QStringLiteral("Lab Projector");
    branch->deviceSupported = DEVICE_TANDREL;
    branch->monitorType = MONITOR_TYPE_PROJECTOR;
    branch->setMonitorIndex(0);
    return branch;
}

// Posted events are delivered and the layout activated before grabbing, so the picture shows the
// effect of the signals just emitted.
QImage grabView(QWidget& view)
{
    QCoreApplication::sendPostedEvents();
    if (view.layout())
        view.layout()->activate();
    return view.grab().toImage();
}

void renderAiming(const std::function<bool(const QImage&, const QString&)>& save)
{
    WizardTestDriver wizard;
    auto branch = makeProjectorBranch();
    ScriptedDriver driver;
    BaseWizardPageModel base(*branch);
    DisplayProjectorAngleFinderPageModel model(*branch, &driver, nullptr, nullptr, nullptr, nullptr,
                                               Utilities::getInstance(), new ModelConfiguration, nullptr);
    DisplayProjectorAngleFinderPageView view(&base, &model, wizard.areas());
    view.setGeometry(QRect(QPoint(0, 0), PICTURE_SIZE));
    view.show();
    const QString name = QStringLiteral("DisplayProjectorAngleFinderPage");
    // White fills the view first, then the bar is shown at the top edge.
    emit model.sgDisplayColor(QColor(255, 255, 255));
    emit model.sgShowNextBarState(DisplayProjectorAngleFinderPageModel::TopEdge);
    save(grabView(view), name);
    // The same name is passed for all four pictures; save() receives them in order.
    emit model.sgRelocateDevice(DisplayProjectorAngleFinderPageModel::TopEdge);
    save(grabView(view), name);
    emit model.sgRelocateDevice(DisplayProjectorAngleFinderPageModel::RightEdge);
    save(grabView(view), name);
    emit model.sgWhitePatchFailed();
    save(grabView(view), name);
    view.hide();
}

void renderWhite(const std::function<bool(const QImage&, const QString&)>& save)
{
    WizardTestDriver wizard;
    auto branch = makeProjectorBranch();
    // The white view keeps the projector branch's names but switches it to an LCD.
    branch->monitorType = MONITOR_TYPE_LCD;
    ScriptedDriver driver;
    std::unique_ptr<ScreenPatchesPainter> painter(ScreenPatchesPainter::factory(nullptr));
    BaseWizardPageModel base(*branch);
    DisplayMeasureWhiteModel model(branch.get(), &driver, nullptr);
    DisplayMeasureWhiteView view(&base, &model, painter.get(), wizard.areas());
    view.setGeometry(QRect(QPoint(0, 0), PICTURE_SIZE));
    view.show();
    emit model.sgDisplayColor(QColor(255, 255, 255));
    save(grabView(view), QStringLiteral("DisplayMeasureWhitePage"));
    view.hide();
}

} // namespace

void renderAimingAndWhitePages(const std::function<bool(const QImage&, const QString&)>& save)
{
    renderAiming(save);
    renderWhite(save);
}
