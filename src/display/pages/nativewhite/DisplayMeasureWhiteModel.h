#pragma once

#include "IWizardPageModel.h"
#include "MeasurementDevice.h"
#include "PatchMeasurementData.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QTimer>

class DisplayBranchData;
class IBrondoDriver;
class IColorTransform;

// Measures full-screen white once, a second after it is shown, before the adjustment pages: its Y becomes
// the target luminance (native luminance), its chromaticity the target white (native white point). Goes
// on by itself. Listens to the instrument only while the page is shown.
class DisplayMeasureWhiteModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static constexpr int SETTLE_MS = 1000;

    // None owned.
    DisplayMeasureWhiteModel(DisplayBranchData* branchData, IBrondoDriver* driver,
                             IColorTransform* colorTransform);
    ~DisplayMeasureWhiteModel() override;

    bool shouldShowPage(PageAction action) override;
    int getMonitorIndex() const;
    void startMeasure();
    bool isDDCEnabled() const;
    bool isListening() const { return listening; }
    void handleDeviceConnectionLost();
    // Drops the connections made on showing, stops the wait before the measurement and ends the measuring
    // phase; harmless when not listening.
    void unregisterPageShownListeners();

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgDisplayColor(QColor color);
    // The reading failed or could not start; the page has already gone back.
    void sgMeasurementFailed();

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private slots:
    void onMeasurementRecieved(QList<PatchMeasurementData> patchMeasurements,
                               MeasurementDevice measurementDevice);
    void onDeviceState();
    void onMeasure();
    void onMeasurementError(int error);

private:
    MeasurementDevice device() const;
    // Ends the visit on a failed reading: back to the page before, then the error.
    void failMeasurement();

    DisplayBranchData* branchData;
    IBrondoDriver* driver;
    IColorTransform* colorTransform;
    QColor whiteColor;
    // One wait per visit: leaving stops it, so an earlier visit's wait never measures in a later one.
    QTimer settleTimer;
    bool listening = false;
    // A reading was asked for and has not answered yet.
    bool measurementPending = false;
};
