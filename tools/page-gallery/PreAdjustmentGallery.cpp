/*
 * Builds each pre-adjustment page from stack locals: a fresh LCD display branch with the advanced
 * preset and a 120 target luminance, the common page model, the page's own model and its view on
 * the test driver's component areas. The view is shown, then its model's signals are emitted
 * directly to set each state, and each state is grabbed once pending events are done. Pages render
 * one after another, each hidden before its locals go, and one test driver and one screen-patch
 * painter serve all of them.
 */
#include "PreAdjustmentGallery.h"

#include "BaseWizardPageModel.h"
#include "DisplayBranchData.h"
#include "DisplayContrastClipTestModel.h"
#include "DisplayContrastClipTestView.h"
#include "DisplayMaxContrastPageModel.h"
#include "DisplayMaxContrastPageView.h"
#include "DisplayMeasurePreCalBrightnessModel.h"
#include "DisplayMeasurePreCalBrightnessView.h"
#include "DisplayMeasurePreCalContrastModel.h"
#include "DisplayMeasurePreCalContrastView.h"
#include "IDisplayUtility.h"
#include "PathHandler.h"
#include "PreCalBrightnessModel.h"
#include "PreCalConstrastModel.h"
#include "PretendDisplayUtility.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"
#include "WizardTestDriver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace {

// Settings are null and the first monitor is chosen; the preset list is loaded, its result
// dropped, before the advanced preset is picked by its key name.
std::unique_ptr<DisplayBranchData> makeBranch()
{
    auto branch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    branch->deviceName = QStringLiteral("Lab LCD");
    branch->deviceSupported = DEVICE_TANDREL;
    branch->monitorType = MONITOR_TYPE_LCD;
    branch->setMonitorIndex(0);
    branch->getDisplayPresetList();
    branch->setDisplayPreset(QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED));
    branch->setTargetLuminance(120.0);
    return branch;
}

// The view as it shows itself on its page, the posted layout work done.
QImage shot(QWidget& view)
{
    // settle runs first, then sendPostedEvents delivers any events still queued, such as deferred
    // layout requests, so the grab shows the final geometry.
    WizardTestDriver::settle();
    QCoreApplication::sendPostedEvents();
    return view.grab().toImage();
}

void renderClipTest(WizardTestDriver& wizard, ScreenPatchesPainter& painter,
                    const std::function<bool(const QImage&, const QString&)>& save)
{
    auto branch = makeBranch();
    PreCalConstrastModel meter;
    BaseWizardPageModel base(*branch);
    DisplayContrastClipTestModel model(*branch, nullptr, nullptr, nullptr, &meter);
    DisplayContrastClipTestView view(&base, &model, &painter, wizard.areas());
    view.showPage(PageNext);
    emit model.sgDisplayColor(QColor(242, 242, 242));
    save(shot(view), QStringLiteral("DisplayContrastClipTestPage"));
    // Hidden so it leaves the screen before the next page shows; at scope end the view, declared
    // last, is destroyed first, ahead of the models it points to.
    view.hide();
}

void renderMaxContrast(WizardTestDriver& wizard,
                       const std::function<bool(const QImage&, const QString&)>& save)
{
    auto branch = makeBranch();
    BaseWizardPageModel base(*branch);
    DisplayMaxContrastPageModel model(*branch, nullptr);
    DisplayMaxContrastPageView view(&base, &model, wizard.areas());
    view.showPage(PageNext);
    save(shot(view), QStringLiteral("DisplayMaxContrastPage"));
    // The same view is grabbed a second time with the box ticked; nothing is rebuilt.
    view.noContrastControlBox()->setChecked(true);
    save(shot(view), QStringLiteral("DisplayMaxContrastPage-noContrastControl"));
    view.hide();
}

void renderContrast(WizardTestDriver& wizard, ScreenPatchesPainter& painter,
                    const std::function<bool(const QImage&, const QString&)>& save)
{
    auto branch = makeBranch();
    PreCalConstrastModel meter;
    BaseWizardPageModel base(*branch);
    DisplayMeasurePreCalContrastModel model(*branch, nullptr, nullptr, nullptr, &meter);
    DisplayMeasurePreCalContrastView view(&base, &model, &painter, wizard.areas());
    view.showPage(PageNext);
    emit model.sgDisplayColor(QColor(255, 255, 255));
    save(shot(view), QStringLiteral("DisplayMeasurePreCalContrastPage-measuring"));
    const struct
    {
        double value;
        const char* state;
    } states[] = {{0.6, "lower"}, {-0.45, "raise"}, {0.02, "right"}};
    for (const auto& state : states) {
        emit model.sgUpdateContrastIndicator(state.value);
        save(shot(view), QStringLiteral("DisplayMeasurePreCalContrastPage-") + QLatin1String(state.state));
    }
    view.hide();
}

void renderBrightness(WizardTestDriver& wizard, ScreenPatchesPainter& painter,
                      const std::function<bool(const QImage&, const QString&)>& save)
{
    auto branch = makeBranch();
    PretendDisplayUtility display;
    PreCalBrightnessModel meter(branch.get(), display);
    BaseWizardPageModel base(*branch);
    // The meter here is a PreCalBrightnessModel on the pretend display utility, so no display
    // table is touched.
    DisplayMeasurePreCalBrightnessModel model(*branch, nullptr, nullptr, nullptr, nullptr, &meter);
    DisplayMeasurePreCalBrightnessView view(&base, &model, &painter, wizard.areas());
    view.showPage(PageNext);
    emit model.sgDisplayColor(QColor(255, 0, 0));
    save(shot(view), QStringLiteral("DisplayMeasurePreCalBrightnessPage-measuring"));
    // Back to white with the target at 120, matching makeBranch, and Next enabled before the meter
    // states are shown.
    emit model.sgDisplayColor(QColor(255, 255, 255));
    emit model.sgUpdateTargetLuminance(120);
    emit model.sgEnableNextButton(true);
    const struct
    {
        int luminance;
        double value;
        const char* state;
    } states[] = {{163, 2.15, "lower"}, {61, -2.95, "raise"}, {119, -0.05, "right"}};
    for (const auto& state : states) {
        emit model.sgUpdateCurrentLuminance(state.luminance);
        emit model.sgUpdateBrightnessIndicator(state.value);
        save(shot(view), QStringLiteral("DisplayMeasurePreCalBrightnessPage-") + QLatin1String(state.state));
    }
    view.hide();
}

} // namespace

// The images path is set only when none is registered, so a path set earlier is kept.
void renderPreAdjustmentPages(const std::function<bool(const QImage&, const QString&)>& save)
{
    // The meters' pictures come from the pictures folder, registered as start-up does.
    if (PathHandler::getPath("IMAGES").isEmpty())
        PathHandler::setPath("IMAGES", QCoreApplication::applicationDirPath() + QStringLiteral("/Images"));
    WizardTestDriver wizard;
    // One painter from the factory serves the three full-screen pages; it is declared after the
    // driver, so it is released first.
    std::unique_ptr<ScreenPatchesPainter> painter(ScreenPatchesPainter::factory(nullptr));
    renderClipTest(wizard, *painter, save);
    renderMaxContrast(wizard, save);
    renderContrast(wizard, *painter, save);
    renderBrightness(wizard, *painter, save);
}
