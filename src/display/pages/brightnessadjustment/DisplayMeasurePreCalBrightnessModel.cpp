/*
 * Drives the brightness page's measurement loop. On show it resets both indices, clears any stop,
 * enters the primaries phase, connects the driver and sends the target luminance. Each reading
 * arrives in storeReading, which completes it when spectral data exists, logs it, keeps it and
 * calls the current phase's finished handler. The primaries are stepped through once. After the
 * last one the phase flips, and white is then measured again and again, each reading recomputing
 * the indicator, until a stop is requested or the device is no longer ready.
 */
#include "DisplayMeasurePreCalBrightnessModel.h"

#include "DisplayBranchData.h"
#include "IMeasurementLogger.h"
#include "IPreCalBrightness.h"
#include "PreCalPageRules.h"

DisplayMeasurePreCalBrightnessModel::DisplayMeasurePreCalBrightnessModel(
    DisplayBranchData& data, IBrondoDriver* brondoDriver, IBrondoSettings* brondoSettings,
    IColorTransform* transform, IMeasurementLogger* logger, IPreCalBrightness* brightness)
    : PreCalMeasuringModel(data, brondoDriver, brondoSettings, transform), measurementLogger(logger),
      brightnessModel(brightness)
{
    // Without a brightness model both lists stay empty. The white list only ever holds the model's
    // single white patch.
    if (brightnessModel) {
        whiteList = {brightnessModel->getWhitePatch()};
        primariesList = brightnessModel->getPrimaryPatches();
    }
}

bool DisplayMeasurePreCalBrightnessModel::shouldShowPage(PageAction)
{
    return PreCalPageRules::preAdjustmentAllowed(settings, branchData);
}

void DisplayMeasurePreCalBrightnessModel::resetIndices()
{
    whiteIndex = 0;
    primariesIndex = 0;
}

void DisplayMeasurePreCalBrightnessModel::onPageShown(PageAction)
{
    resetIndices();
    clearStop();
    primariesPhase = true;
    connectDriver(true);
    // The target is truncated to an int for the label, so a target of 119.8 shows as 119.
    emit sgUpdateTargetLuminance(int(branchData.targetLuminance()));
    onDeviceState();
}

void DisplayMeasurePreCalBrightnessModel::startMeasure()
{
    // Nothing starts unless the base reports it is listening.
    if (isListening())
        measureNextPrimaries();
}

void DisplayMeasurePreCalBrightnessModel::measureNextPrimaries()
{
    measurePatch(primariesList, primariesIndex);
}

void DisplayMeasurePreCalBrightnessModel::measureNextPatch()
{
    measurePatch(whiteList, whiteIndex);
}

void DisplayMeasurePreCalBrightnessModel::storeReading(const PatchMeasurementData& measured)
{
    PatchMeasurementData reading = measured;
    // A reading without spectral data is kept and logged exactly as delivered.
    if (reading.isSpectralDataAvailable())
        completeReading(reading, false);
    logMeasuredPatch(reading);
    // The phase flag picks both the list the reading is stored in and the handler that decides
    // what is measured next.
    if (primariesPhase) {
        keepReading(primariesList, primariesIndex, reading);
        onMeasurementPrimariesThreadFinished();
    } else {
        keepReading(whiteList, whiteIndex, reading);
        onMeasurementThreadFinished();
    }
}

void DisplayMeasurePreCalBrightnessModel::onMeasurementPrimariesThreadFinished()
{
    if (isStopRequested() || !branchData.deviceReady) {
        completeStop();
        return;
    }
    // With three primaries, the indices are 0, 1 and 2. After index 2, 2 + 1 >= 3 switches to
    // white without advancing the index.
    if (primariesIndex + 1 >= primariesList.size()) {
        primariesPhase = false;
        measureNextPatch();
        return;
    }
    ++primariesIndex;
    measureNextPrimaries();
}

void DisplayMeasurePreCalBrightnessModel::onMeasurementThreadFinished()
{
    if (isStopRequested() || !branchData.deviceReady) {
        completeStop();
        return;
    }
    // The white index returns to 0 so the single white patch is measured again. Next is enabled
    // after every white reading, not only after the first.
    resetIndices();
    clearStop();
    emit sgEnableNextButton(true);
    calculateIndicator();
    measureNextPatch();
}

void DisplayMeasurePreCalBrightnessModel::calculateIndicator()
{
    double indicator = 0.0;
    double luminance = 0.0;
    // When there is no model, no white patch or the calculation fails, nothing is emitted. The
    // labels and measuredLuminance then keep their earlier values.
    if (!brightnessModel || whiteList.isEmpty() ||
        !brightnessModel->calculateIndicator(indicator, luminance, whiteList.first(), primariesList))
        return;
    emit sgUpdateCurrentLuminance(int(luminance));
    emit sgUpdateBrightnessIndicator(indicator);
    // Stored in the branch data, so after the user leaves the value comes from the last white
    // reading.
    branchData.measuredLuminance = luminance;
}

void DisplayMeasurePreCalBrightnessModel::logMeasuredPatch(const PatchMeasurementData& reading)
{
    if (!measurementLogger)
        return;
    // The logger keeps one line per call: the spectrum's line, then the XYZ line and an empty one.
    QString spectrum;
    // Every value is followed by a tab, so the spectrum line ends in a tab. For example, values
    // 0.5 and 1 give "0.5\t1\t".
    for (double value : reading.spectralData)
        spectrum += QString::number(value, 'g') + QLatin1Char('\t');
    measurementLogger->write(spectrum);
    // X, Y and Z are tab-separated in 'g' format, and the trailing newline adds the empty line
    // after them.
    measurementLogger->write(QStringLiteral("%0\t%1\t%2\n")
                                 .arg(QString::number(reading.X, 'g'), QString::number(reading.Y, 'g'),
                                      QString::number(reading.Z, 'g')));
}
