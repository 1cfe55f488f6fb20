#pragma once

#include <QObject>
#include <QString>

class DisplayBranchData;
class IBrondoDriver;

// The base of the automatic display controllers: one run sets the monitor's own controls and ends
// with exactly one sgFinished(bool) or one sgMeasurementError(int); sgDisplayPatchForDDC asks the page
// to paint a full-screen patch; sgDeviceOffScreen reports an instrument that left or lost calibration.
class BaseDisplayController : public QObject
{
    Q_OBJECT

public:
    BaseDisplayController(DisplayBranchData& branchData, IBrondoDriver* driver);
    ~BaseDisplayController() override = default;

    virtual bool initializeController() = 0;
    virtual void startCalibration() = 0;
    // Ends a run early; it then ends with sgFinished(false). Nothing happens without a run.
    virtual void cancelCalibration() = 0;
    // Why the last run failed, when the user should be told (a control the monitor refused); empty
    // otherwise.
    QString failureText() const { return mFailureText; }

    void registerListeners();
    void unregisterListeners();

signals:
    void sgDeviceOffScreen();
    void sgFinished(bool success);
    void sgDisplayPatchForDDC(int red, int green, int blue);
    void sgMeasurementError(int err);

public slots:
    void onDeviceState();

protected:
    DisplayBranchData& mBranchData;
    IBrondoDriver* mDriver;
    QString mFailureText;
};
