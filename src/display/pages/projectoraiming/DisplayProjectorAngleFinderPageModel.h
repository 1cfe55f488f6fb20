#pragma once

#include "IWizardPageModel.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>

#include <memory>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IColorTransform;
class IMeasurementLogger;
class IPatchesMeasurementModel;
class IProfileTargetGeneration;
class IUtilities;
struct ModelConfiguration;

// Checks that the instrument standing in front of a projection looks at its middle: white is measured, then
// each edge is darkened by a bar in turn; an edge whose bar changes the reading clearly is where the
// instrument points too far. Measures through the shared patch loop and listens only while shown.
class DisplayProjectorAngleFinderPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    enum Position
    {
        NoEdge = 0,
        TopEdge = 1,
        RightEdge = 2,
        BottomEdge = 3,
        LeftEdge = 4
    };
    Q_ENUM(Position)

    // The white reference is given Lab against this white when the target has none.
    static const PatchMeasurementData& fallbackWhite();

    // None owned but the configuration.
    DisplayProjectorAngleFinderPageModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                                         IBrondoSettings* settings, IColorTransform* colorTransform,
                                         IMeasurementLogger* measurementLogger,
                                         IProfileTargetGeneration* targetGeneration, IUtilities* utilities,
                                         ModelConfiguration* configuration,
                                         IPatchesMeasurementModel* patchesMeasurement);
    ~DisplayProjectorAngleFinderPageModel() override;

    bool shouldShowPage(PageAction action) override;
    int getMonitorIndex() const;
    bool isListening() const { return listening; }
    // Measures the white reference, then the four edges; nothing while the page is not shown.
    void startChartMeasurement();
    // Drops the connections made on showing and stops a run in flight; harmless when not listening.
    void unregisterListeners();
    // The edge whose change exceeds the limit (the largest; ties keep the lower number), else NoEdge.
    Position findProjectorPosition();
    bool validateWhitePatch(const PatchMeasurementData& white);

    // Further operations of the model that no page calls.
    void setPatchesToMeasure(const QList<PatchInfo>& patches);
    void startSingleMeasurement();
    void updateCurrentPosition();
    void storePatch(const PatchMeasurementData& measurement);
    void logAllMeasuredPatches(const QList<PatchInfo>& patches);
    void reset();
    void init();
    void stopMeasurePatches();

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgMeasurementsDone(bool isSuccessMeasurements);
    void sgDisplayColor(QColor color);
    void sgShowNextBarState(DisplayProjectorAngleFinderPageModel::Position barPosition);
    void sgRelocateDevice(DisplayProjectorAngleFinderPageModel::Position resultPosition);
    void sgWhitePatchFailed();

public slots:
    void onPageShown(PageAction pageAction) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private slots:
    void onDeviceState();
    void onSingleMeasurement(PatchMeasurementData patchMeasurements);
    void onDisplayColor(QColor color);
    void onMeasurementsSuccessful(QList<PatchInfo> patches);
    void onMeasurementError();

private:
    void resetRun();
    void convertToLab(PatchMeasurementData& measurement);
    void logLab(const QString& heading, const PatchMeasurementData& measurement);

    DisplayBranchData& branchData;
    IBrondoDriver* driver;
    IBrondoSettings* settings;
    IColorTransform* colorTransform;
    IMeasurementLogger* measurementLogger;
    IProfileTargetGeneration* targetGeneration;
    IUtilities* utilities;
    std::unique_ptr<ModelConfiguration> configuration;
    IPatchesMeasurementModel* patchesMeasurement;
    QMap<Position, PatchMeasurementData> edgeMeasurements;
    Position currentPosition = NoEdge;
    QList<PatchInfo> patches;
    PatchMeasurementData whiteReference;
    bool listening = false;
    bool running = false;
};
