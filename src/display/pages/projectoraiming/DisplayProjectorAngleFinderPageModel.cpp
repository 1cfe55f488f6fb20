/*
 * Checks that an instrument aimed at a projected image points at its centre. It measures the full
 * white field as a reference, then one reading with a black bar along each edge in turn: top,
 * right, bottom and left. The reading whose Lab difference from white is largest and above a limit
 * names the edge the instrument points towards. Measuring goes through the shared patch loop. Its
 * signals are connected when the page is shown and dropped by unregisterListeners on leaving, so
 * the state flows white, then edges, then a result. Device-state changes can stop the page at any
 * time.
 */
#include "DisplayProjectorAngleFinderPageModel.h"

#include "DisplayBranchData.h"
#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IColorTransform.h"
#include "IMeasurementLogger.h"
#include "IPatchesMeasurementModel.h"
#include "IUtilities.h"
#include "ModelConfiguration.h"

#include <QDebug>

namespace {

// This starting value is below any real ΔE, so the first edge's value always replaces it.
constexpr double NO_DELTA_E = -99999.0;

QString labText(const PatchMeasurementData& m)
{
    // Writes L, a and b, separated by tabs, in the shortest %g form for the measurement log.
    return QString::asprintf("%g\t%g\t%g", m.L, m.a, m.b);
}

PatchInfo whitePatch()
{
    QColor white(255, 255, 255);
    return PatchInfo(white);
}

} // namespace

const PatchMeasurementData& DisplayProjectorAngleFinderPageModel::fallbackWhite()
{
    // The XYZ values of D65 white, built once and kept as a static.
    static const PatchMeasurementData white = [] {
        PatchMeasurementData d65;
        d65.X = 95.0467;
        d65.Y = 100.0;
        d65.Z = 108.8969;
        return d65;
    }();
    return white;
}

DisplayProjectorAngleFinderPageModel::DisplayProjectorAngleFinderPageModel(
    DisplayBranchData& data, IBrondoDriver* brondoDriver, IBrondoSettings* brondoSettings,
    IColorTransform* transform, IMeasurementLogger* logger, IProfileTargetGeneration* generation,
    IUtilities* utils, ModelConfiguration* config, IPatchesMeasurementModel* loop)
    : branchData(data), driver(brondoDriver), settings(brondoSettings), colorTransform(transform),
      measurementLogger(logger), targetGeneration(generation), utilities(utils), configuration(config),
      patchesMeasurement(loop)
{
    resetRun();
}

DisplayProjectorAngleFinderPageModel::~DisplayProjectorAngleFinderPageModel()
{
    unregisterListeners();
}

int DisplayProjectorAngleFinderPageModel::getMonitorIndex() const
{
    return branchData.monitorIndex();
}

bool DisplayProjectorAngleFinderPageModel::shouldShowPage(PageAction action)
{
    // The page is skipped when going back, or when a setting says to ignore the device. Otherwise
    // it shows only for projectors.
    if ((settings && settings->isNoDeviceIgnored()) || action == PagePrevious)
        return false;
    return branchData.monitorType == MONITOR_TYPE_PROJECTOR;
}

void DisplayProjectorAngleFinderPageModel::onPageShown()
{
    // With no action given, the page behaves as if reached by Next.
    onPageShown(PageNext);
}

void DisplayProjectorAngleFinderPageModel::onPageShown(PageAction)
{
    // The listening flag keeps repeated showings from connecting the same signals twice. A driver
    // or loop that is not a QObject is simply not connected.
    if (!listening) {
        if (auto* source = dynamic_cast<QObject*>(driver))
            connect(source, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
        if (auto* loop = dynamic_cast<QObject*>(patchesMeasurement)) {
            connect(loop, SIGNAL(sgDisplayColor(QColor)), this, SLOT(onDisplayColor(QColor)));
            connect(loop, SIGNAL(sgMeasurementError()), this, SLOT(onMeasurementError()));
            connect(loop, SIGNAL(sgMeasurementsSuccessful(QList<PatchInfo>)), this,
                    SLOT(onMeasurementsSuccessful(QList<PatchInfo>)));
            connect(loop, SIGNAL(sgSingleMeasurementsSuccessful(PatchMeasurementData)), this,
                    SLOT(onSingleMeasurement(PatchMeasurementData)));
        }
        listening = true;
    }
    // Checks the device at once. When it is not usable, sgMeasurementsDone(false) sends the view
    // back, which also unregisters.
    onDeviceState();
    resetRun();
}

void DisplayProjectorAngleFinderPageModel::unregisterListeners()
{
    if (!listening)
        return;
    listening = false;
    // Drops every connection from the driver or the loop to this object, including ones made
    // elsewhere.
    if (auto* source = dynamic_cast<QObject*>(driver))
        disconnect(source, nullptr, this, nullptr);
    if (auto* loop = dynamic_cast<QObject*>(patchesMeasurement))
        disconnect(loop, nullptr, this, nullptr);
    // A reading still in flight ends the loop's run when it returns; nothing of it reaches this page.
    if (running && patchesMeasurement)
        patchesMeasurement->stopMeasurePatches();
    running = false;
}

void DisplayProjectorAngleFinderPageModel::onNextPageClicked()
{
    unregisterListeners();
    emit sgPageCompleted(PageNext);
}

void DisplayProjectorAngleFinderPageModel::onPreviousPageClicked()
{
    unregisterListeners();
    emit sgPageCompleted(PagePrevious);
}

// Clears the edge readings and the white reference, and puts the single white patch back as the
// next thing to measure.
void DisplayProjectorAngleFinderPageModel::resetRun()
{
    currentPosition = NoEdge;
    edgeMeasurements.clear();
    whiteReference = PatchMeasurementData();
    patches = {whitePatch()};
}

void DisplayProjectorAngleFinderPageModel::startChartMeasurement()
{
    resetRun();
    // A page sent back while it showed (instrument not usable) starts nothing.
    if (!listening || !patchesMeasurement)
        return;
    running = true;
    // The first pass measures only the white patch. onMeasurementsSuccessful starts the edge
    // readings.
    patchesMeasurement->measurePatches(patches, true);
}

void DisplayProjectorAngleFinderPageModel::onDeviceState()
{
    const MeasurementDevice instrument = MeasurementDevice(branchData.deviceSupported);
    const bool projector = branchData.monitorType == MONITOR_TYPE_PROJECTOR;
    // A projector counts as in position only in emissive-only mode. Other display types need
    // reflective-and-emissive mode.
    const bool emissionOnly = driver->isDeviceInEmissiveOnlyMode(instrument);
    const bool inPosition = projector ? emissionOnly : driver->isDeviceInReflAndEmissiveMode(instrument);
    const bool usable =
        driver->isDeviceConnected(instrument) && driver->getCalibrationStatus(instrument) != 0 && inPosition;
    // The shared patch loop measures only while the branch's readiness test says so.
    branchData.deviceReady = usable;
    if (usable) {
        // A device usable in the combined mode is switched to emissive measuring before the
        // readings.
        if (!emissionOnly)
            driver->setDeviceToMeasureEmissivePatch(instrument);
        return;
    }
    resetRun();
    emit sgMeasurementsDone(false);
}

void DisplayProjectorAngleFinderPageModel::onDisplayColor(QColor color)
{
    emit sgDisplayColor(color);
}

void DisplayProjectorAngleFinderPageModel::onMeasurementError()
{
    running = false;
    emit sgMeasurementsDone(false);
}

void DisplayProjectorAngleFinderPageModel::convertToLab(PatchMeasurementData& measurement)
{
    // A reading that already has Lab is left alone. Without a transform, no conversion is done.
    if (measurement.isLabDataAvailable() || !colorTransform)
        return;
    PatchMeasurementData reference;
    // The branch's white point is used only if it has XYZ. Otherwise the D65 fallback is the
    // reference.
    if (!branchData.whitePointValue(reference) || !reference.isXYZDataAvailable())
        reference = fallbackWhite();
    colorTransform->convertXYZToLab_Tessacore(measurement, reference);
}

void DisplayProjectorAngleFinderPageModel::logLab(const QString& heading, const PatchMeasurementData& m)
{
    if (measurementLogger)
        measurementLogger->write(heading + labText(m));
}

bool DisplayProjectorAngleFinderPageModel::validateWhitePatch(const PatchMeasurementData& white)
{
    // The default minimum is 60. For example, a white reading of L 58 fails and L 60 passes.
    const int least = settings ? settings->getProjectorWhitePointLightness() : 60;
    return white.L >= least;
}

void DisplayProjectorAngleFinderPageModel::onMeasurementsSuccessful(QList<PatchInfo> measured)
{
    // An empty result is ignored. The page then waits with no reading running and sends no signal.
    if (measured.isEmpty())
        return;
    PatchMeasurementData white = measured.first().measuredColor;
    convertToLab(white);
    if (measurementLogger) {
        measurementLogger->write(QStringLiteral("Monitor white Point values "));
        measurementLogger->write(labText(white));
    }
    if (!validateWhitePatch(white)) {
        running = false;
        emit sgWhitePatchFailed();
        return;
    }
    // The measured list replaces the patch list, and the first entry becomes the reference the
    // edges are compared against.
    patches = measured;
    whiteReference = white;
    currentPosition = TopEdge;
    // The top bar is drawn before the first edge reading is asked for, because the view repaints
    // within this signal.
    emit sgShowNextBarState(TopEdge);
    patchesMeasurement->measureSinglePatchDoNotUpdateDisplay(false);
}

void DisplayProjectorAngleFinderPageModel::updateCurrentPosition()
{
    switch (currentPosition) {
    case TopEdge:
        // The order is top, right, bottom, left. After left, or from NoEdge, the position becomes
        // NoEdge and no bar signal is sent.
        currentPosition = RightEdge;
        break;
    case RightEdge:
        currentPosition = BottomEdge;
        break;
    case BottomEdge:
        currentPosition = LeftEdge;
        break;
    default:
        currentPosition = NoEdge;
        return;
    }
    emit sgShowNextBarState(currentPosition);
}

void DisplayProjectorAngleFinderPageModel::storePatch(const PatchMeasurementData& measurement)
{
    // The map is keyed by edge, so a second reading for the same edge replaces the first.
    edgeMeasurements.insert(currentPosition, measurement);
    updateCurrentPosition();
}

void DisplayProjectorAngleFinderPageModel::onSingleMeasurement(PatchMeasurementData measurement)
{
    // Readings that arrive outside an edge sequence, such as before the white check or after it
    // ends, are dropped.
    if (currentPosition == NoEdge)
        return;
    convertToLab(measurement);
    storePatch(measurement);
    // Until the left edge is stored, each stored reading asks for the next one without repainting
    // the patch.
    if (!edgeMeasurements.contains(LeftEdge)) {
        patchesMeasurement->measureSinglePatchDoNotUpdateDisplay(false);
        return;
    }
    running = false;
    const Position result = findProjectorPosition();
    if (result == NoEdge)
        emit sgMeasurementsDone(true);
    else
        emit sgRelocateDevice(result);
}

DisplayProjectorAngleFinderPageModel::Position DisplayProjectorAngleFinderPageModel::findProjectorPosition()
{
    const double limit = settings ? double(settings->getProjectorAlignmentMaxDeltaE()) : 3.0;
    double worst = NO_DELTA_E;
    Position result = NoEdge;
    if (!whiteReference.isLabDataAvailable())
        qDebug() << "White Patch measurement needs to be taken before proceeding.";
    for (Position edge : {TopEdge, RightEdge, BottomEdge, LeftEdge}) {
        const PatchMeasurementData measured = edgeMeasurements.value(edge);
        // An edge with no stored reading is compared as a default reading. Without utilities every
        // ΔE is 0, so any limit of zero or more gives NoEdge.
        const double deltaE = utilities ? utilities->calculateDeltaE(whiteReference, measured) : 0.0;
        if (measurementLogger) {
            measurementLogger->write(QStringLiteral("Delta E values for projector "));
            logLab(QStringLiteral("White reference : "), whiteReference);
            logLab(QStringLiteral("Patch Measured : "), measured);
            measurementLogger->write(QStringLiteral("Delta E : %1").arg(deltaE));
            measurementLogger->write(QStringLiteral("Maximum Delta E : %1").arg(worst));
            measurementLogger->write(QStringLiteral("Position : %1").arg(int(edge)));
        }
        // The comparison is strict, so in a tie the earlier edge stays. For example, with limit 3,
        // top 1.2, right 4.5, bottom 4.5 and left 2.0, the result is RightEdge, because 4.5 > 3.
        if (deltaE > worst) {
            worst = deltaE;
            result = edge;
        }
    }
    return worst > limit ? result : NoEdge;
}

void DisplayProjectorAngleFinderPageModel::setPatchesToMeasure(const QList<PatchInfo>& list)
{
    patches = list;
}

void DisplayProjectorAngleFinderPageModel::startSingleMeasurement()
{
    // Starts the edge sequence directly from the top, without a white measurement first.
    currentPosition = TopEdge;
    emit sgShowNextBarState(TopEdge);
    if (patchesMeasurement)
        patchesMeasurement->measureSinglePatchDoNotUpdateDisplay(false);
}

void DisplayProjectorAngleFinderPageModel::logAllMeasuredPatches(const QList<PatchInfo>& list)
{
    for (const PatchInfo& patch : list)
        logLab(QString(), patch.measuredColor);
}

void DisplayProjectorAngleFinderPageModel::reset()
{
    resetRun();
}

void DisplayProjectorAngleFinderPageModel::init()
{
    resetRun();
}

void DisplayProjectorAngleFinderPageModel::stopMeasurePatches()
{
    if (patchesMeasurement)
        patchesMeasurement->stopMeasurePatches();
}
