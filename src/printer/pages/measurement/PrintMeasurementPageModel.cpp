/*
 * Runs a chart measurement page. When shown, it readies the instrument, sends the target colours,
 * and listens to the driver and to application focus. Each column the driver delivers is checked
 * patch by patch against its target by delta E and stored; the column then either advances or must
 * be measured again. After the last column, validation may be judged and Next is offered. Columns
 * can also be marked through testColumnComplete, or all values loaded from a tab-delimited file;
 * listeners exist only while the page is shown.
 */
#include "PrintMeasurementPageModel.h"

#include "IBrondoDriver.h"
#include "IBrondoSettings.h"
#include "IColorTransform.h"
#include "IMeasurementLogger.h"
#include "IUtilities.h"
#include "ModelConfiguration.h"
#include "PrinterBranchData.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextStream>

#include <algorithm>
#include <cmath>

// A null configuration is replaced by a new one; in either case this model deletes it.
PrintMeasurementPageModel::PrintMeasurementPageModel(IWizardPageModel* baseModel, PrinterBranchData& data,
                                                     IUtilities* utilities, IBrondoDriver& driver,
                                                     IBrondoSettings* settings, IMeasurementLogger* logger,
                                                     ModelConfiguration* configuration,
                                                     IColorTransform* transform)
    : mBaseModel(baseModel), mData(data), mUtilities(utilities), mDriver(driver), mSettings(settings),
      mLogger(logger), mConfiguration(configuration ? configuration : new ModelConfiguration),
      mTransform(transform), mColumnErrorText(columnErrorText())
{
    // No-device mode is read once here; isFinishedReadingAllColumns uses this copy, not the
    // current setting.
    mNoDeviceMode = mSettings && mSettings->isNoDeviceIgnored();
    if (auto* base = dynamic_cast<QObject*>(mBaseModel))
        connect(base, SIGNAL(sgPageCompleted(PageAction)), this, SIGNAL(sgPageCompleted(PageAction)));
}

PrintMeasurementPageModel::~PrintMeasurementPageModel()
{
    removePageShownListeners();
    delete mConfiguration;
}

QString PrintMeasurementPageModel::columnErrorText()
{
    return tr("An error occured while measuring. Please measure this column again.");
}

int PrintMeasurementPageModel::currentColumn() const
{
    return mConfiguration->currentColumn;
}

bool PrintMeasurementPageModel::shouldShowPage(PageAction action)
{
    if (mSettings && mSettings->isNoDeviceIgnored())
        return false;
    // The flavour is sent on every query, even when the page will be skipped. In spot mode only
    // the second pass shows; otherwise the base model decides, or the page shows when there is
    // none.
    emit sgPageFlavor(printPageFlavor(mData.spotMode, mConfiguration->secondPass));
    if (mData.spotMode)
        return mConfiguration->secondPass;
    return mBaseModel ? mBaseModel->shouldShowPage(action) : true;
}

void PrintMeasurementPageModel::prepareInstrument()
{
    // A negative deviceSupported falls back to DEVICE_TANDREL.
    const auto device =
        MeasurementDevice(mData.deviceSupported >= 0 ? mData.deviceSupported : DEVICE_TANDREL);
    if (!mDriver.isDeviceReadyToMeasureStrip(device))
        mDriver.setDeviceToMeasureStrip();
    if (mDriver.getReceiveInBackground())
        mDriver.doReceiveInBackground(false);
}

void PrintMeasurementPageModel::onPageShown(PageAction)
{
    prepareInstrument();
    mTargetColors = getTargetPatchColors();
    emit sgSetTargetPatchColors(mData.patchesPerColumn, mTargetColors);
    // Sent at once so that a page reshown after all columns were read, or any page in no-device
    // mode, offers Next right away.
    emit sgFinishReadingAllPatches(isFinishedReadingAllColumns());
    registerPageShownListeners();
}

void PrintMeasurementPageModel::onPreviousPageClicked()
{
    removePageShownListeners();
}

void PrintMeasurementPageModel::onNextPageClicked()
{
    removePageShownListeners();
}

void PrintMeasurementPageModel::registerPageShownListeners()
{
    // Clearing first stops a repeated showing from connecting each signal twice, which would
    // process every column twice.
    removePageShownListeners();
    // Each connection is kept, so removal disconnects exactly these and leaves other links between
    // the same objects intact.
    mPageShownConnections << connect(qApp, &QApplication::focusChanged, this,
                                     &PrintMeasurementPageModel::onFocusChanged);
    // Driver signals are connected by string; a driver that is not a QObject delivers no
    // measurements, and device state is then checked only on focus changes.
    if (auto* driver = dynamic_cast<QObject*>(&mDriver)) {
        mPageShownConnections << connect(driver, SIGNAL(sgDeviceState()), this, SLOT(onDeviceState()));
        mPageShownConnections << connect(
            driver, SIGNAL(sgMeasurementSetReceived(QList<PatchMeasurementData>, MeasurementDevice)), this,
            SLOT(onColumnMeasurementComplete(QList<PatchMeasurementData>, MeasurementDevice)));
    }
}

void PrintMeasurementPageModel::removePageShownListeners()
{
    for (const QMetaObject::Connection& connection : std::as_const(mPageShownConnections))
        disconnect(connection);
    mPageShownConnections.clear();
}

void PrintMeasurementPageModel::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    // Only focus coming back into the application (no old widget, a new one) triggers a
    // device-state check.
    if (!oldWidget && newWidget)
        onDeviceState();
}

void PrintMeasurementPageModel::onDeviceState()
{
    const auto device =
        MeasurementDevice(mData.deviceSupported >= 0 ? mData.deviceSupported : DEVICE_TANDREL);
    // Ready means connected, calibrated (nonzero status) and in reflective-and-emissive mode; a
    // ready device is prepared for strip reading again.
    const bool ready = mDriver.isDeviceConnected(device) && mDriver.getCalibrationStatus(device) != 0 &&
                       mDriver.isDeviceInReflAndEmissiveMode(device);
    if (ready) {
        prepareInstrument();
        return;
    }
    // A device that is not ready sends the user back, unless every column has already been read.
    if (!mAllColumnsRead)
        emit sgGoBack();
}

QList<PatchInfo>& PrintMeasurementPageModel::getChartPatchesToUse()
{
    // Returned by reference: callers write measured values straight into the branch data's list
    // for the current pass.
    return mConfiguration->secondPass ? mData.secondChartPatches : mData.firstChartPatches;
}

QList<QColor> PrintMeasurementPageModel::getTargetPatchColors()
{
    QList<QColor> colours;
    for (const PatchInfo& patch : getChartPatchesToUse())
        colours << patch.color;
    return colours;
}

int PrintMeasurementPageModel::columnCount() const
{
    const int perColumn = mData.patchesPerColumn;
    // Zero or negative column heights give no columns and avoid a division by zero.
    if (perColumn <= 0)
        return 0;
    const int patches =
        int((mConfiguration->secondPass ? mData.secondChartPatches : mData.firstChartPatches).size());
    // Rounded up: the patches of a last, shorter column are measured too.
    return (patches + perColumn - 1) / perColumn;
}

int PrintMeasurementPageModel::patchesInColumn(int column)
{
    const int perColumn = mData.patchesPerColumn;
    const int patches = int(getChartPatchesToUse().size());
    // Patches left from this column onward, capped at one column: with 50 patches at 12 per
    // column, column 4 has 2 and column 5 has 0.
    return std::clamp(patches - column * perColumn, 0, perColumn);
}

void PrintMeasurementPageModel::onColumnMeasurementComplete(QList<PatchMeasurementData> measurements,
                                                            MeasurementDevice device)
{
    // Measurements from any other device are ignored without being logged.
    if (device != DEVICE_TANDREL)
        return;
    // The raw column is logged before it is checked, so rejected readings appear in the log too.
    logMeasuredPatches(measurements, mConfiguration->currentColumn);
    if (!checkMeasuredPatches(measurements))
        return;

    // After the reversal, measurement n is paired with patch column * patchesPerColumn + n.
    std::reverse(measurements.begin(), measurements.end());
    // Without settings the limit is 111.
    const double limit = mSettings ? double(mSettings->getMaxDeltaEBetweenPatches()) : 111.0;
    const int column = mConfiguration->currentColumn;
    QList<PatchInfo>& patches = getChartPatchesToUse();
    QList<PatchState> verdicts;
    bool rejected = false;
    for (int n = 0; n < measurements.size(); ++n) {
        const int index = column * mData.patchesPerColumn + n;
        PatchInfo& patch = patches[index];
        PatchMeasurementData target;
        // Without a transform the target stays default-constructed, and without utilities delta E
        // is 0, so every patch is accepted.
        if (mTransform)
            target = mData.printerType == PRINTER_RGB ? mTransform->convertRgbToLab(patch)
                                                      : mTransform->convertCmykToLab(patch);
        const double deltaE = mUtilities ? mUtilities->calculateDeltaE(target, measurements.at(n)) : 0.0;
        logInfoPatches(target, measurements.at(n), deltaE, index);
        // A difference that is no number counts as accepted.
        if (deltaE > limit) {
            // A single patch over the limit rejects the whole column, but every value is still
            // stored.
            verdicts << PatchNeedsAttention;
            rejected = true;
        } else {
            verdicts << PatchMeasured;
        }
        storePatch(index, measurements.at(n));
    }
    emit sgColumnReadingComplete(column, verdicts);
    // The column advances only if no patch was rejected; otherwise it must be measured again, and
    // later readings overwrite these stored values.
    if (!rejected) {
        ++mConfiguration->currentColumn;
        emit sgSetTargetPatchColors(mData.patchesPerColumn, mTargetColors);
    } else {
        emit sgSetMeasurementStatus(mColumnErrorText, false);
    }
    // After the last accepted column this finishes the page and logs the full set.
    completeIfFinished(true);
}

bool PrintMeasurementPageModel::checkMeasuredPatches(QList<PatchMeasurementData>& measurements)
{
    const int column = mConfiguration->currentColumn;
    // Readings that arrive after the last column are ignored and leave the status unchanged.
    if (column >= columnCount())
        return false;
    // A count differing from the column's patch count, for example 11 for a 12-patch column, shows
    // the column error and stores nothing.
    if (measurements.size() != patchesInColumn(column)) {
        emit sgSetMeasurementStatus(mColumnErrorText, false);
        return false;
    }
    // A correct count clears any earlier error text before the patches are judged.
    emit sgSetMeasurementStatus(QString(), false);
    return true;
}

void PrintMeasurementPageModel::storePatch(int index, const PatchMeasurementData& measurement)
{
    QList<PatchInfo>& patches = getChartPatchesToUse();
    if (index >= 0 && index < patches.size())
        patches[index].setMeasuredColor(measurement);
}

void PrintMeasurementPageModel::completeIfFinished(bool logAll)
{
    if (!isFinishedReadingAllColumns())
        return;
    // mAllColumnsRead stops onDeviceState from sending the user back and turns testColumnComplete
    // into a no-op.
    mAllColumnsRead = true;
    emit sgFinishReadingAllPatches(true);
    emit sgSetMeasurementStatus(tr("All columns have been successfully measured. Please click \"Next\" to "
                                   "continue."),
                                true);
    if (logAll)
        logAllMeasuredPatches();
}

bool PrintMeasurementPageModel::isFinishedReadingAllColumns()
{
    // In no-device mode every call reports finished, and in a validation pass it marks validation
    // as failed.
    if (mNoDeviceMode) {
        if (mConfiguration->validation)
            mData.validationPassed = false;
        return true;
    }
    const bool finished = mConfiguration->currentColumn >= columnCount();
    // Validation is checked on every call that finds the pass finished, including the one from
    // onPageShown.
    if (finished && mConfiguration->validation)
        checkPrinterValidation();
    return finished;
}

void PrintMeasurementPageModel::checkPrinterValidation()
{
    if (!mUtilities || !mSettings)
        return;
    QList<PatchMeasurementData> measured;
    QList<PatchMeasurementData> reference;
    // Patches are compared pairwise, up to the length of the shorter list.
    const int count = int(std::min(mData.firstChartPatches.size(), mData.referencePatches.size()));
    for (int i = 0; i < count; ++i) {
        measured << mData.firstChartPatches.at(i).measuredColor;
        reference << mData.referencePatches.at(i).measuredColor;
    }
    const double mean = mUtilities->calculateDeltaEforCollection(measured, reference);
    // This only ever sets validationPassed to true; a mean at or above the limit leaves the
    // earlier value as it was.
    if (mean < double(mSettings->getMaxDeltaEVerificationPrint()))
        mData.validationPassed = true;
}

void PrintMeasurementPageModel::testColumnComplete(bool pass)
{
    // Once all columns are in, further test results are ignored.
    if (mAllColumnsRead)
        return;
    const int column = mConfiguration->currentColumn;
    QList<PatchState> verdicts;
    // A full column of verdicts is sent even when the last column holds fewer patches.
    for (int i = 0; i < mData.patchesPerColumn; ++i)
        verdicts << (pass ? PatchMeasured : PatchNeedsAttention);
    emit sgColumnReadingComplete(column, verdicts);
    if (pass)
        ++mConfiguration->currentColumn;
    else
        emit sgSetMeasurementStatus(mColumnErrorText, false);
    completeIfFinished(false);
}

void PrintMeasurementPageModel::onMonitorIndex(int monitorIndex)
{
    mMonitorIndex = monitorIndex;
}

void PrintMeasurementPageModel::onSetPatchMeasurementMode(bool isInPatchMeasurementModeValue)
{
    mPatchMeasurementMode = isInPatchMeasurementModeValue;
}

void PrintMeasurementPageModel::importDataFile()
{
    const QString path =
        QFileDialog::getOpenFileName(nullptr, tr("Open File"), QString(), tr("Text Files (*.txt)"));
    // A cancelled dialog gives an empty path and changes nothing.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // row counts every line read, blank ones included, so a blank line still uses up a patch
    // index.
    int row = -1;
    bool handled = false;
    bool formatError = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        ++row;
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        // Each line needs 6 or 7 tab-separated fields; the first bad line stops the import, and
        // lines before it stay stored.
        if (fields.size() != 6 && fields.size() != 7) {
            QMessageBox box(
                QMessageBox::Information, QStringLiteral("Brondo App"),
                QStringLiteral("Invalid file format. Make sure the imported file is TAB delimited "
                               "with the correct platform line ending."),
                QMessageBox::Ok);
            box.exec();
            formatError = true;
            break;
        }
        handled = true;
        readValues(fields, row);
    }
    file.close();
    // The set is logged even after a format error.
    logAllMeasuredPatches();
    // Status with Next enabled is sent only if at least one line was read and none was malformed;
    // rows beyond the patch list do not prevent it.
    if (handled && !formatError)
        emit sgSetMeasurementStatus(QString(), true);
}

void PrintMeasurementPageModel::readValues(const QStringList& fields, int row)
{
    QList<PatchInfo>& patches = getChartPatchesToUse();
    // Each row past the patch list shows its own message and is skipped.
    if (row >= patches.size()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Brondo App"),
                        QStringLiteral("Number of patches read are invalid."), QMessageBox::Ok);
        box.exec();
        return;
    }
    const int count = int(fields.size());
    PatchMeasurementData lab;
    // L, a and b are the last three fields whether a line has 6 or 7; text that does not parse
    // becomes 0.
    lab.L = fields.at(count - 3).toDouble();
    lab.a = fields.at(count - 2).toDouble();
    lab.b = fields.at(count - 1).toDouble();
    patches[row].setMeasuredColor(lab);
}

void PrintMeasurementPageModel::logInfoPatches(const PatchMeasurementData& target,
                                               const PatchMeasurementData& measured, double deltaE, int index)
{
    if (!mLogger)
        return;
    mLogger->write(
        QStringLiteral("Patch Index %0\n").arg(index) +
        QStringLiteral("Target Color LAB : %0, %1, %2\t\t").arg(target.L).arg(target.a).arg(target.b) +
        QStringLiteral("Patch Color LAB : %0, %1, %2\n").arg(measured.L).arg(measured.a).arg(measured.b) +
        QStringLiteral("Delta E result : %0 for patch index %1\n").arg(deltaE).arg(index));
}

void PrintMeasurementPageModel::logMeasuredPatches(const QList<PatchMeasurementData>& measurements,
                                                   int column)
{
    if (!mLogger)
        return;
    QString text = QStringLiteral("Column scanned %0\n").arg(column);
    for (const PatchMeasurementData& measurement : measurements)
        text += QStringLiteral("%0, %1, %2\n").arg(measurement.L).arg(measurement.a).arg(measurement.b);
    mLogger->write(text);
}

void PrintMeasurementPageModel::logAllMeasuredPatches()
{
    if (!mLogger)
        return;
    QString text = QStringLiteral("Final Patch set \n");
    for (const PatchInfo& patch : getChartPatchesToUse()) {
        const PatchMeasurementData& lab = patch.measuredColor;
        // RGB rows log 0 to 255 channel values; CMYK rows log percentages, so a cyanF of 0.5 is
        // written as 50.
        if (mData.printerType == PRINTER_RGB) {
            text += QStringLiteral("%0\t%1\t%2\t%3\t%4\t%5\n")
                        .arg(patch.color.red())
                        .arg(patch.color.green())
                        .arg(patch.color.blue())
                        .arg(lab.L)
                        .arg(lab.a)
                        .arg(lab.b);
        } else {
            text += QStringLiteral("%0,\t%1,\t%2\t%3\t%4\t%5\t%6\n")
                        .arg(patch.color.cyanF() * 100)
                        .arg(patch.color.magentaF() * 100)
                        .arg(patch.color.yellowF() * 100)
                        .arg(patch.color.blackF() * 100)
                        .arg(lab.L)
                        .arg(lab.a)
                        .arg(lab.b);
        }
    }
    mLogger->write(text);
}
