#pragma once

#include "IWizardPageModel.h"
#include "MeasurementDevice.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QObject>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IDeviceDialModel;
class IMeasurementLogger;
class QWidget;

// Measures the room's light through the instrument's ambient diffuser and turns the illuminance into the
// display's target luminance. Listens to the instrument only while the page is shown.
class DisplayMeasureAmbientPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static constexpr double LOWEST_TARGET = 80.0;
    static constexpr double HIGHEST_TARGET = 300.0;

    // None owned.
    DisplayMeasureAmbientPageModel(DisplayBranchData& branchData, IBrondoDriver& driver,
                                   IBrondoSettings* settings, IDeviceDialModel& dialModel,
                                   IMeasurementLogger* measurementLogger);
    ~DisplayMeasureAmbientPageModel() override;

    bool shouldShowPage(PageAction action) override;
    bool isMeasuring() const { return measuring; }
    bool isListening() const { return listening; }
    // Ends the ambient phase and drops every connection made on showing; harmless when not listening.
    void stopListening();
    // The target luminance (cd/m^2) the instrument kind gives for an illuminance, before clamping.
    static double targetForLux(int device, double lux);

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction action);
    void sgAmbientLevel(double lux, double targetLuminance);
    void sgAmbientLevel(double lux);
    void sgAmbientLevelHigh(double lux);
    void sgAmbientLevelLow(double lux);
    void sgReady();
    void sgDiffuserWrong();
    void sgAmbientMeasuredDiffuserWrong();
    void sgNotConnected();
    void sgMeasuring();
    void sgManualLuminance(bool manual);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onMeasureClicked();
    void onDeviceState();
    void onColumnMeasurementComplete(QList<PatchMeasurementData> measurements, MeasurementDevice device);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onMeasurementError(int error);

private:
    MeasurementDevice device() const;
    void updateTargetLuminance(double lux);
    void logAmbient();

    DisplayBranchData& branchData;
    IBrondoDriver& driver;
    IBrondoSettings* settings;
    IDeviceDialModel& dialModel;
    IMeasurementLogger* measurementLogger;
    bool measuring = false;
    bool listening = false;
};
