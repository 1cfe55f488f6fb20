#pragma once

#include "IWizardPageModel.h"
#include "MeasurementDevice.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QObject>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IColorTransform;
class IDeviceDialModel;
class IMeasurementLogger;
class QWidget;

// Measures the room light the display's surface reflects: five readings with the instrument held in front
// of the screen, handed with the run's ambient illuminance to the display-profile object. Listens to the
// instrument only while the page is shown.
class DisplayMeasureFlarePageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static constexpr int READINGS = 5;

    // None owned. The colour transform gives readings that carry only a spectrum (the spectrophotometer's)
    // their XYZ, which is what the profile object takes.
    DisplayMeasureFlarePageModel(DisplayBranchData& branchData, IBrondoDriver& driver,
                                 IBrondoSettings* settings, IDeviceDialModel& dialModel,
                                 IMeasurementLogger* measurementLogger, IColorTransform* colorTransform);
    ~DisplayMeasureFlarePageModel() override;

    bool shouldShowPage(PageAction action) override;
    int getMonitorIndex() const;
    int readingsTaken() const { return measurementCount; }
    bool isListening() const { return listening; }
    bool isMeasuring() const { return measuring; }
    // The user stops the readings: the run ends as failed, the readings taken so far stay.
    void stopMeasuring();
    // Drops every connection made on showing; harmless when not listening.
    void stopListening();
    void logMeasurement(double lux);

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgFlareMeasurementCompleted(bool success);
    void sgReady();
    void sgDiffuserWrong();
    void sgNotConnected();
    void sgMeasuring();
    void sgMeasureInProgress(int done, int total);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onMeasureClicked();

private slots:
    void onDeviceState();
    void onColumnMeasurementComplete(QList<PatchMeasurementData> patchesMeasured,
                                     MeasurementDevice measurementDevice);
    void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);
    void onMeasurementError(int error);

private:
    MeasurementDevice device() const;
    void takeNextMeasurement();

    DisplayBranchData& branchData;
    IBrondoDriver& driver;
    IBrondoSettings* settings;
    IDeviceDialModel& dialModel;
    IMeasurementLogger* measurementLogger;
    IColorTransform* colorTransform;
    bool noDeviceIgnored = false;
    int measurementCount = 0;
    bool measuring = false;
    bool listening = false;
};
