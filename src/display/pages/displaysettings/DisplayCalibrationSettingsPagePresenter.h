/*
 * Declares the presenter, a QObject implementing IWizardPagePresenter, that joins the settings
 * page's model and view interfaces. Forward declarations keep those interfaces out of this header.
 * Its slots are private: they are reached only through the connections the constructor makes,
 * since Qt's string-based connect can still call private slots.
 */
#pragma once

#include "AmbientMode.h"
#include "IWizardPagePresenter.h"
#include "MonitorType.h"
#include "PageAction.h"

#include <QList>
#include <QObject>
#include <QString>

class IDisplayCalibrationSettingsPageModel;
class IDisplayCalibrationSettingsPageView;

// Joins the display settings page's model and view; Next, Back, device name and step text are the
// common presenter's.
class DisplayCalibrationSettingsPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    // Either pointer may point at an object that is not a QObject; that object's connections are
    // then left out.
    DisplayCalibrationSettingsPagePresenter(IDisplayCalibrationSettingsPageModel* model,
                                            IDisplayCalibrationSettingsPageView* view);
    ~DisplayCalibrationSettingsPagePresenter() override;

private slots:
    void onSetBranchName(QString branchName);
    void onSetDevicePixmap(QString imageName);
    void onSetWhitePointList(QList<QString> whitePointList);
    void onSetDefaultDisplayPreset(QString key);
    void onSetDefaultAdvCalibration(bool advCalibration);
    void onSetDefaultOptLuminance(AmbientMode optLuminance);
    void onSetDefaultManualLuminance(bool performPreCal, double targetLum, bool isNative);
    void onSetDefaultWhitePoint(QString defaultWhitePoint);
    void onSetDefaultWhitePointForProjector(QString defaultWhitePoint);
    void onEnableLuminanceAndExpertOptions(bool status);
    void onSetMonitorType(MonitorType displayType);
    // The one slot here that carries a view event to the model rather than model data to the view.
    void onPageShown(PageAction pageAction);
    void onSetProjectorEnable(bool enabled);
    void onSetPellanMonitorEnable(bool enabled);
    void onPellanMonitorName(QString name);
    void onCalibrationSettings();
    void onMonitorTypeSelected(MonitorType monitorType);
    void onCalibrationSettingsData(bool isPreCal, bool isLum, QString ambientLevelSelected,
                                   QString whitePointSelected, QString whitePointSelectedForProjector);

private:
    // Not owned, and used without checks in the slots, so each must outlive the connections that
    // can reach it.
    IDisplayCalibrationSettingsPageModel* mModel;
    IDisplayCalibrationSettingsPageView* mView;
};
