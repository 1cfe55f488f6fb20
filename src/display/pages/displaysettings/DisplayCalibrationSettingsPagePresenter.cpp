/*
 * Links the settings page's model and view. The constructor connects model signals to slots here,
 * and each slot passes its arguments to one view method. It connects view signals to slots that
 * pass them on to the model. The two screen readings skip the presenter and run straight from the
 * view to the model. The connections use SIGNAL/SLOT strings, which Qt matches at run time. A
 * renamed signal or a changed parameter type therefore only makes connect return false and print a
 * warning. The presenter keeps both pointers but owns neither.
 */
#include "DisplayCalibrationSettingsPagePresenter.h"

#include "IDisplayCalibrationSettingsPageModel.h"
#include "IDisplayCalibrationSettingsPageView.h"

DisplayCalibrationSettingsPagePresenter::DisplayCalibrationSettingsPagePresenter(
    IDisplayCalibrationSettingsPageModel* model, IDisplayCalibrationSettingsPageView* view)
    : mModel(model), mView(view)
{
    // The interfaces carry no signals: reach the QObject sides to connect.
    auto* m = dynamic_cast<QObject*>(model);
    // dynamic_cast yields null for an object that is not a QObject; every connection needing that
    // side is then skipped, and the slots for it never run.
    auto* v = dynamic_cast<QObject*>(view);
    // Model to view: each model signal lands in the slot of matching name, which calls one view
    // method with the same arguments.
    if (m) {
        connect(m, SIGNAL(sgSetBranchName(QString)), this, SLOT(onSetBranchName(QString)));
        connect(m, SIGNAL(sgSetDeviceTypePixmap(QString)), this, SLOT(onSetDevicePixmap(QString)));
        connect(m, SIGNAL(sgSetWhitePointList(QList<QString>)), this,
                SLOT(onSetWhitePointList(QList<QString>)));
        connect(m, SIGNAL(sgSetDefaultAdvCalibration(bool)), this, SLOT(onSetDefaultAdvCalibration(bool)));
        connect(m, SIGNAL(sgSetDefaultDisplayPreset(QString)), this,
                SLOT(onSetDefaultDisplayPreset(QString)));
        // Custom types such as AmbientMode and MonitorType are matched by their spelled name, so
        // the signal and the slot must write the type the same way.
        connect(m, SIGNAL(sgSetDefaultOptLuminance(AmbientMode)), this,
                SLOT(onSetDefaultOptLuminance(AmbientMode)));
        connect(m, SIGNAL(sgSetDefaultManualLuminance(bool, double, bool)), this,
                SLOT(onSetDefaultManualLuminance(bool, double, bool)));
        connect(m, SIGNAL(sgSetDefaultWhitePoint(QString)), this, SLOT(onSetDefaultWhitePoint(QString)));
        connect(m, SIGNAL(sgSetDefaultWhitePointForProjector(QString)), this,
                SLOT(onSetDefaultWhitePointForProjector(QString)));
        connect(m, SIGNAL(sgEnableLuminanceAndExpertOptions(bool)), this,
                SLOT(onEnableLuminanceAndExpertOptions(bool)));
        connect(m, SIGNAL(sgSetMonitorType(MonitorType)), this, SLOT(onSetMonitorType(MonitorType)));
        connect(m, SIGNAL(sgSetProjectorEnable(bool)), this, SLOT(onSetProjectorEnable(bool)));
        connect(m, SIGNAL(sgSetPellanMonitorEnable(bool)), this, SLOT(onSetPellanMonitorEnable(bool)));
        connect(m, SIGNAL(sgPellanMonitorName(QString)), this, SLOT(onPellanMonitorName(QString)));
    }
    // These two need both objects because they join the view directly to the model's slots; the
    // presenter never sees the resolution or colour depth.
    if (m && v) {
        connect(v, SIGNAL(sgShownColorDepth(int)), m, SLOT(onShownColorDepth(int)));
        connect(v, SIGNAL(sgShownResolution(int, int)), m, SLOT(onShownResolution(int, int)));
    }
    // View to presenter: page shown, display kind chosen and the two forms of the choices made
    // when the page is left.
    if (v) {
        connect(v, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
        connect(v, SIGNAL(sgMonitorTypeSelected(MonitorType)), this,
                SLOT(onMonitorTypeSelected(MonitorType)));
        connect(v, SIGNAL(sgCalibrationSettings()), this, SLOT(onCalibrationSettings()));
        connect(v, SIGNAL(sgCalibrationSettingsData(bool, bool, QString, QString, QString)), this,
                SLOT(onCalibrationSettingsData(bool, bool, QString, QString, QString)));
    }
}

// The defaulted destructor deletes neither model nor view; QObject's destructor drops the
// connections made in the constructor.
DisplayCalibrationSettingsPagePresenter::~DisplayCalibrationSettingsPagePresenter() = default;

void DisplayCalibrationSettingsPagePresenter::onSetBranchName(QString branchName)
{
    mView->setBranchName(branchName);
}

void DisplayCalibrationSettingsPagePresenter::onSetDevicePixmap(QString imageName)
{
    mView->setDevicePixmap(imageName);
}

void DisplayCalibrationSettingsPagePresenter::onSetWhitePointList(QList<QString> whitePointList)
{
    mView->setWhitePointItems(whitePointList);
}

void DisplayCalibrationSettingsPagePresenter::onSetDefaultDisplayPreset(QString key)
{
    mView->onSetDefaultDisplayPreset(key);
}

void DisplayCalibrationSettingsPagePresenter::onSetDefaultAdvCalibration(bool advCalibration)
{
    mView->onSetDefaultAdvCalibration(advCalibration);
}

void DisplayCalibrationSettingsPagePresenter::onSetDefaultOptLuminance(AmbientMode optLuminance)
{
    mView->onSetDefaultOptLuminance(optLuminance);
}

// The order is kept, so performPreCal arrives at the view as its first flag, the one that checks
// the fixed-luminance button.
void DisplayCalibrationSettingsPagePresenter::onSetDefaultManualLuminance(bool performPreCal,
                                                                          double targetLum, bool isNative)
{
    mView->onSetDefaultManualLuminance(performPreCal, targetLum, isNative);
}

void DisplayCalibrationSettingsPagePresenter::onSetDefaultWhitePoint(QString defaultWhitePoint)
{
    mView->setDefaultWhitepoint(defaultWhitePoint);
}

void DisplayCalibrationSettingsPagePresenter::onSetDefaultWhitePointForProjector(QString defaultWhitePoint)
{
    mView->setDefaultWhitepointForProjector(defaultWhitePoint);
}

void DisplayCalibrationSettingsPagePresenter::onEnableLuminanceAndExpertOptions(bool status)
{
    mView->onEnableLuminanceAndExpertOptions(status);
}

void DisplayCalibrationSettingsPagePresenter::onSetMonitorType(MonitorType displayType)
{
    mView->setMonitorTypeSelection(displayType);
}

// The view emits this in showPage after filling its preset list and before it reads the chosen
// display kind back from its model.
void DisplayCalibrationSettingsPagePresenter::onPageShown(PageAction pageAction)
{
    mModel->onPageShown(pageAction);
}

void DisplayCalibrationSettingsPagePresenter::onSetProjectorEnable(bool enabled)
{
    mView->onSetProjectorEnable(enabled);
}

void DisplayCalibrationSettingsPagePresenter::onSetPellanMonitorEnable(bool enabled)
{
    mView->onSetPellanMonitorEnable(enabled);
}

void DisplayCalibrationSettingsPagePresenter::onPellanMonitorName(QString name)
{
    mView->onPellanMonitorName(name);
}

// The argument-free form is sent when the page is left outside advanced calibration or without a
// model.
void DisplayCalibrationSettingsPagePresenter::onCalibrationSettings()
{
    mModel->onCalibrationSettings();
}

void DisplayCalibrationSettingsPagePresenter::onMonitorTypeSelected(MonitorType monitorType)
{
    mModel->onMonitorTypeSelected(monitorType);
}

// The advanced form carries the two luminance radio states and the texts of the three lists, in
// that order.
void DisplayCalibrationSettingsPagePresenter::onCalibrationSettingsData(
    bool isPreCal, bool isLum, QString ambientLevelSelected, QString whitePointSelected,
    QString whitePointSelectedForProjector)
{
    mModel->onCalibrationSettingsData(isPreCal, isLum, ambientLevelSelected, whitePointSelected,
                                      whitePointSelectedForProjector);
}
