#pragma once

#include "IWizardPageModel.h"
#include "MeasurementDevice.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IColorTransform;
class QTimer;

// The measuring half that the full-screen pre-adjustment pages share: the instrument's readiness test on
// entry and on every device change, one patch shown per step, a 200 ms settle timer, one reading, and the
// next step from the reading's answer. Back and Next during a step only ask for a stop, honoured when the
// reading in flight answers; a failed reading (an error of the driver, a reading that cannot be started,
// the instrument lost) ends the step there and then, the way a device that is not ready does. The driver
// is listened to only while the page is on screen. GUI thread only.
class PreCalMeasuringModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    // Stop actions.
    static constexpr int STOP_BACK = 0;
    static constexpr int STOP_FORWARD = 1;
    static constexpr int STOP_NONE = 4;
    // The wait between showing a patch and measuring it.
    static constexpr int SETTLE_MS = 200;

    // None is owned.
    PreCalMeasuringModel(DisplayBranchData& branchData, IBrondoDriver* driver, IBrondoSettings* settings,
                         IColorTransform* colorTransform);
    ~PreCalMeasuringModel() override;

    void stopMeasurePatches(bool forward);
    int getMonitorType() const;
    int getMonitorIndex() const;

    bool isListening() const { return listening; }
    bool isReadingInFlight() const { return readingInFlight; }
    bool isStopRequested() const { return stopRequested; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgDisplayColor(QColor color);

public slots:
    void onDeviceState();
    void onMeasurementRecieved(QList<PatchMeasurementData> measurements, MeasurementDevice device);
    void onMeasurementError(int error);
    void takeMeasurement();
    virtual void onMeasurementThreadFinished() = 0;
    // Leave the page: the driver is no longer listened to and the full-screen view goes.
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

protected:
    // Listens to the driver's device state, readings and errors; with lightPhase, the instrument's light
    // shows its measuring phase until disconnectDriver().
    void connectDriver(bool lightPhase);
    void disconnectDriver();
    // Shows the colour and measures it after the settle wait.
    void measureColor(const QColor& color);
    // Measures the patch at the index of the list; nothing past its end.
    void measurePatch(const QList<PatchInfo>& patches, int at);
    // Keeps the reading as the measured colour of the patch at the index; nothing past the list's end.
    static void keepReading(QList<PatchInfo>& patches, int at, const PatchMeasurementData& reading);
    // A visit begins: no stop pending, a new white reference when coming forward, the driver listened
    // to (lightPhase as connectDriver()) and the instrument's readiness tested.
    void beginVisit(PageAction action, bool lightPhase);
    // XYZ and Lab of a reading: from its spectrum for the target white point; for an XYZ-only reading, Lab
    // against the preset's white value, the first XYZ reading of the visit becoming that white.
    void completeReading(PatchMeasurementData& reading, bool logMissingWhite);
    void clearStop();
    // The instrument was not ready or a reading failed: back one page, unless the user already chose.
    void failStep();
    // The reading in flight is back after Back or Next: the page leaves the way the user asked.
    void completeStop();

    // The page keeps the reading and goes on with onMeasurementThreadFinished().
    virtual void storeReading(const PatchMeasurementData& reading) = 0;
    // The instrument is not ready: the page's indices go back to the start.
    virtual void resetIndices() = 0;

    DisplayBranchData& branchData;
    IBrondoDriver* driver;
    IBrondoSettings* settings;
    IColorTransform* colorTransform;
    bool stopRequested = false;
    int stopAction = STOP_NONE;
    bool whiteStored = false;

private:
    QTimer* settleTimer;
    bool listening = false;
    bool lightPhase = false;
    bool readingInFlight = false;
};
