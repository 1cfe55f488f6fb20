#pragma once

#include "IWizardPageModel.h"
#include "PageAction.h"

#include <QMap>
#include <QObject>
#include <QString>

class BaseDisplayController;
class DisplayBranchData;
class IBrondoDriver;
class IBrondoMeasureThread;
class IColorTransform;
class IDisplayControlBackend;
class IPreCalBrightness;
class IWindowPositionModel;
struct MonitorInfo;

// Automatic display control: picks a controller for the chosen monitor (the backlight controller for a
// built-in panel, the DDC controller for any other), runs it and records in ddcCalibrated whether the
// monitor was adjusted. The page moves on by itself; an instrument problem sends the user back.
class DisplayDDCPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    DisplayDDCPageModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                        IBrondoMeasureThread* measureThread, IColorTransform* colorTransform,
                        IWindowPositionModel* windowPositionModel, IPreCalBrightness* brightnessCalculator,
                        IDisplayControlBackend* displayControl = nullptr);
    // Ends a running controller cleanly before the page goes.
    ~DisplayDDCPageModel() override;

    bool shouldShowPage(PageAction action) override;

    void stopMeasurePatches();
    int getMonitorIndex() const;
    void logMessage(const QString& text);
    BaseDisplayController* currentController() const { return mCurrentController; }

    // A display whose backlight the program sets rather than its DDC/CI controls: one the display list
    // marks as such, or one the display control backend finds a backlight for.
    bool isBacklightDisplay(const MonitorInfo* monitor, int monitorIndex) const;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgNextPageClicked();
    void sgDisplayPatchForDDC(int red, int green, int blue);
    void sgFinishMeasurments(bool success);
    void sgShowWizardPage();
    void sgDDCError();
    void sgMeasurementError();
    void sgIsAppleDisplay(bool apple);

public slots:
    void onPageShown(PageAction pageAction) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onDisplayPatchForDDC(int red, int green, int blue);
    void onFinishDDC(bool success);

private slots:
    void onDeviceState();
    void onDeviceOffScreen();
    void onMeasurementError(int errorCode);

private:
    BaseDisplayController* initDisplayController();
    void startDDCCalibration();
    void registerDisplayControllers();
    void unregisterDisplayControllers();
    bool isBacklightMonitor() const;

    DisplayBranchData& mBranchData;
    IBrondoDriver* mDriver;
    IBrondoMeasureThread* mMeasureThread;
    IColorTransform* mColorTransform;
    IWindowPositionModel* mWindowPositionModel;
    IPreCalBrightness* mBrightnessCalculator;
    IDisplayControlBackend* mDisplayControl;
    QMap<int, BaseDisplayController*> mControllers;
    BaseDisplayController* mCurrentController = nullptr;
    bool mControllerReady = false;
    bool mConnected = false;
};
