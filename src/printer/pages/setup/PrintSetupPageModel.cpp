/*
 * Drives the printer setup page, writing printer choice, paper and profile names, spot colours and
 * picture colours into the shared PrinterBranchData. The printer list arrives asynchronously
 * through onFoundPrinters, and a printer listed without details may be read later through
 * onPrinterRead. Both fill mPrintersByName and call choosePrinter, which sets the printer type and
 * rebuilds the first chart. Spot colours come from dropped CXF data or files, while a picture is
 * scaled on a worker thread and saved as a temporary TIFF. onNextPageClicked turns whichever
 * source was chosen into the second chart.
 */
#include "PrintSetupPageModel.h"

#include "CXF2Parser.h"
#include "Customization.h"
#include "Exception.h"
#include "IBrondoSettings.h"
#include "IColorTransform.h"
#include "IMeasurementLogger.h"
#include "IProfileDataExtraction.h"
#include "IProfileSDKWrapper.h"
#include "IProfileTargetGeneration.h"
#include "IUtilities.h"
#include "Logger.h"
#include "PictureThumbnailLoader.h"
#include "PrinterBranchData.h"
#include "PrinterListModel.h"
#include "Printers.h"
#include "PrintersFacade.h"
#include "PrivateTempFolder.h"
#include "ProfileFileUtility.h"
#include "SolutionEnum.h"
#include "SpotColorChart.h"
#include "TiffConverter.h"
#include "Utilities.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

// Joined to the private temporary folder in onThumbnailLoaded; because the name is fixed, each new
// picture replaces the previous one's file.
const QString PrintSetupPageModel::TMP_IMAGE_FILE = QStringLiteral("/image_temp.tif");
// The ICC device-class signature for output devices; getPrinterProfiles lists only profiles of
// this class.
const QString PrintSetupPageModel::PRINTER_PROFILE_CLASS = QStringLiteral("prtr");

namespace {

// Checked in onDropReceived, where CXF data takes precedence over a list of file URLs.
const QString CXF_MIME = QStringLiteral("application/cxf");
const QString URI_LIST_MIME = QStringLiteral("text/uri-list");

// A neutral patch with equal channels: 0 gives black and 255 gives white, placed next to picture
// colours for contrast.
PatchInfo separator(int value)
{
    return PatchInfo(QColor(value, value, value));
}

} // namespace

// When the caller gives no printer list, the model builds and owns its own chain, each part
// wrapping the one before. The list starts with a single Searching entry until the answer arrives.
// The destroyed connection clears mPrinterList, so later slots and the destructor skip a list that
// is gone. The asynchronous request is made last, after every connection, so an early answer is
// not lost.
PrintSetupPageModel::PrintSetupPageModel(PrinterBranchData& branchData, IPrinterListModel* printerList,
                                         IColorTransform* colorTransform,
                                         IProfileTargetGeneration* targetGeneration,
                                         IProfileDataExtraction* dataExtraction, IUtilities* utilities,
                                         IProfileSDKWrapper* profileWrapper, IMeasurementLogger* logger,
                                         IBrondoSettings* settings, QObject* parent)
    : QObject(parent), mData(branchData), mPrinterList(printerList), mLogger(logger), mSettings(settings),
      mColorTransform(colorTransform), mTargetGeneration(targetGeneration), mDataExtraction(dataExtraction),
      mUtilities(utilities), mProfileWrapper(profileWrapper),
      mThumbnailLoader(new PictureThumbnailLoader(THUMBNAIL_SIZE, this)),
      mSearchingEntry(QStringLiteral("Searching"), PrinterType(3), false)
{
    if (!mPrinterList) {
        mOwnPrinters = new Printers(true);
        mOwnFacade = new PrintersFacade(*mOwnPrinters);
        mOwnPrinterList = new PrinterListModel(*mOwnFacade);
        mPrinterList = mOwnPrinterList;
    }
    mData.newProfile = true;
    mPrinters << &mSearchingEntry;
    connect(mPrinterList, &IPrinterListModel::destroyed, this, [this] { mPrinterList = nullptr; });
    connect(mPrinterList, SIGNAL(sgPrinterListReady()), this, SLOT(onFoundPrinters()));
    connect(mPrinterList, &IPrinterListModel::sgPrinterRead, this, &PrintSetupPageModel::onPrinterRead);
    connect(mThumbnailLoader, &PictureThumbnailLoader::sgLoaded, this,
            &PrintSetupPageModel::onThumbnailLoaded);
    mPrinterList->getPrinterListAsync();
}

// Disconnecting first keeps the list's signals away during teardown. The owned parts are then
// deleted list, facade, printers, the reverse of the order they were built in.
PrintSetupPageModel::~PrintSetupPageModel()
{
    if (mPrinterList)
        disconnect(mPrinterList, nullptr, this, nullptr);
    delete mOwnPrinterList;
    delete mOwnFacade;
    delete mOwnPrinters;
}

// Only records the direction; the page is always shown.
bool PrintSetupPageModel::shouldShowPage(PageAction action)
{
    mEnteredForward = action == PageNext;
    return true;
}

void PrintSetupPageModel::onPageShown(PageAction)
{
    // Entering forward starts over with cleared inputs; coming back from a later page keeps them.
    if (mEnteredForward)
        emit sgClearData();
    emit sgPrinterList(mPrinters);
}

void PrintSetupPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

bool PrintSetupPageModel::noDeviceIgnored() const
{
    return mSettings && mSettings->isNoDeviceIgnored();
}

QString PrintSetupPageModel::profileFolder() const
{
    return ProfileFileUtility::getProfileBasePath();
}

// Unless demo data is enabled, the second chart is emptied first. Outside spot mode, the page
// completes at once. In spot mode, the first chart is reloaded from the chosen profile's measured
// data. The second chart is then built from the picture's colours if a picture was loaded,
// otherwise from the spot colours. If that fails, sgShowWizardPage keeps the user on this page.
void PrintSetupPageModel::onNextPageClicked()
{
    if (!noDeviceIgnored())
        mData.secondChartPatches.clear();
    if (!mData.spotMode) {
        emit sgPageCompleted(PageNext);
        return;
    }
    if (mDataExtraction)
        mData.firstChartPatches =
            mDataExtraction->extractMeasuredData(mData.profilePath, mData.printerType == PRINTER_RGB);
    const bool built = mPictureChosen ? extractImageColors() : buildCharPatches(mData.spotColors);
    if (!built) {
        emit sgShowWizardPage();
        return;
    }
    emit sgPageCompleted(PageNext);
}

void PrintSetupPageModel::choosePrinter(const QString& printerName)
{
    mData.deviceName = printerName;
    const auto found = mPrintersByName.constFind(printerName);
    // A name missing from the map, such as the Searching entry, gets PRINTER_NONE; the charts are
    // rebuilt on every choice because RGB and the other types use different reference values.
    mData.printerType = found == mPrintersByName.constEnd() ? PRINTER_NONE : found->type;
    initPatches();
}

void PrintSetupPageModel::setPrinter(const QString& printerName)
{
    choosePrinter(printerName);
    // A queue listed only is told apart by its driver: read when the user picks it, the list never held.
    const auto found = mPrintersByName.constFind(printerName);
    // When readPrinter accepts, the page shows the reading message with the busy flag on;
    // otherwise an empty text clears any earlier message.
    const bool reading = found != mPrintersByName.constEnd() && found->listedOnly && mPrinterList &&
                         mPrinterList->readPrinter(printerName);
    emit sgPrinterDriver(
        reading ? tr("Reading the details of \"%1\" from the print system...").arg(printerName) : QString(),
        reading);
}

void PrintSetupPageModel::onPrinterRead(const QString& name, bool answered)
{
    // Refreshes the map from the list's current entry for the name; the rest matters only while
    // the user still has this printer selected.
    for (const PrinterInfo* info : std::as_const(mPrinters)) {
        if (info && info->name == name)
            mPrintersByName.insert(name, *info);
    }
    if (name != mData.deviceName)
        return;
    choosePrinter(name);
    // The busy flag goes off in both cases; when no answer came, the page explains where the
    // colours are taken from.
    emit sgPrinterDriver(answered ? QString()
                                  : tr("The print system did not send the details of \"%1\" in time, so its "
                                       "colours are taken from the printer list.")
                                        .arg(name),
                         false);
}

void PrintSetupPageModel::setPaperType(const QString& paperType)
{
    // The file name and path are rebuilt here from the current printer, so choosing another
    // printer alone leaves them as they were until the paper is set again.
    mData.paperType = paperType;
    // The names come from the user and the print system: cleaned, they stay inside the profile folder.
    const QString fileName = ProfileFileUtility::removeInvalidCharactersAndChkExtension(
        mData.deviceName + QLatin1Char('_') + paperType);
    mData.profileFileName = fileName;
    mData.profilePath = ProfileFileUtility::profileFilePath(fileName);

    // A file name holds at most 255 bytes: a longer profile name could never be saved.
    constexpr int MAX_FILE_NAME_BYTES = 255;
    QString tooLong;
    // Measured in UTF-8 bytes, not characters: 100 characters of a three-byte script make 300
    // bytes and fail, while 200 ASCII characters pass.
    if (fileName.toUtf8().size() > MAX_FILE_NAME_BYTES) {
        // If the printer part alone is over the limit, no paper name can help, so the message asks
        // for another printer instead.
        const QString printerPart =
            ProfileFileUtility::removeInvalidCharactersAndChkExtension(mData.deviceName + QLatin1Char('_'));
        tooLong =
            printerPart.toUtf8().size() > MAX_FILE_NAME_BYTES
                ? tr("The printer name is too long to name a profile file after it. Rename the printer "
                     "in the print system or choose another printer.")
                : tr("The paper name is too long: together with the printer name it makes a profile file "
                     "name of more than %1 bytes. Enter a shorter paper name.")
                      .arg(MAX_FILE_NAME_BYTES);
        Logger::getInstance(Customization::instance()->applicationName + QStringLiteral("Logger.txt"))
            ->error(QStringLiteral(__FILE__ ":%1").arg(__LINE__),
                    QStringLiteral("The profile file name for the printer and paper names is %1 bytes long, "
                                   "more than a file name may be.")
                        .arg(fileName.toUtf8().size()));
    }
    // Sent every time, and empty when the name fits, so an earlier warning is cleared.
    emit sgNameTooLong(tooLong);
}

void PrintSetupPageModel::setProfileName(const QString& profileName)
{
    // Only the last path component is kept, and the path is rebuilt inside the profile folder. The
    // colour space comes from the map that getPrinterProfiles fills, or PRINTER_NONE when the name
    // is not there.
    const QString fileName = QFileInfo(profileName).fileName();
    mData.profileFileName = fileName;
    mData.profilePath = ProfileFileUtility::profileFilePath(fileName);
    mData.printerType = mProfileColorSpaces.value(profileName, PRINTER_NONE);
    // A new profile may reach different colours, so the spots are checked again against it.
    if (!mData.spotColors.isEmpty())
        checkGamut();
}

void PrintSetupPageModel::setSpotMode(bool isSpotMode)
{
    mData.spotMode = isSpotMode;
    emit sgRecalculatePageNumbers();
}

void PrintSetupPageModel::onPaletteSelectionChanged(int index)
{
    mSelectedSpot = index;
}

void PrintSetupPageModel::onRemovePaletteItem()
{
    // An index of -1 or any index past the end is ignored.
    if (mSelectedSpot < 0 || mSelectedSpot >= mData.spotColors.size())
        return;
    mData.spotColors.removeAt(mSelectedSpot);
    emit sgColorsChanged(mData.spotColors);
}

bool PrintSetupPageModel::isPhotoApp()
{
    // Without utilities, the fallback value is one of the two accepted ones, so the check answers
    // true.
    const SolutionEnum edition = mUtilities ? mUtilities->getAppFlavor() : SolutionEnum(3);
    return edition == 3 || edition == 7;
}

void PrintSetupPageModel::onFoundPrinters()
{
    if (!mPrinterList)
        return;
    mPrinters = mPrinterList->getPrinterList();
    mPrintSystemAnswered = mPrinterList->printSystemAnswered();
    if (mPrinters.isEmpty()) {
        // Said on the page: without an answer there may well be printers.
        if (!mPrintSystemAnswered)
            emit sgPrinterList(mPrinters);
        return;
    }
    // An entry with a name already in the map overwrites the earlier one; null entries are
    // skipped.
    for (const PrinterInfo* info : std::as_const(mPrinters)) {
        if (info)
            mPrintersByName.insert(info->name, *info);
    }
    // The first printer is chosen before the list is sent, so the page's initial selection and the
    // branch data agree.
    choosePrinter(mPrinters.first()->name);
    emit sgPrinterList(mPrinters);
}

void PrintSetupPageModel::initPatches()
{
    if (!mTargetGeneration)
        return;
    // Every type other than RGB, PRINTER_NONE included, gets the CMYK reference values.
    const bool cmyk = mData.printerType != PRINTER_RGB;
    int count = 0;
    // The first chart is the list that later takes measurements; the reference list is the result
    // of a second, identical call.
    mData.firstChartPatches = mTargetGeneration->getReferenceValues(&count, cmyk);
    mData.referencePatches = mTargetGeneration->getReferenceValues(&count, cmyk);
    if (noDeviceIgnored())
        addDemoData();
}

void PrintSetupPageModel::addDemoData()
{
    if (mData.firstChartPatches.isEmpty() || !mDataExtraction)
        return;
    const QString folder = QCoreApplication::applicationDirPath();
    // Pairs patches and measurements by index and stops at the shorter list, so a short file
    // leaves the remaining patches unmeasured.
    auto storeMeasurements = [](QList<PatchInfo>& patches, const QList<PatchMeasurementData>& measured) {
        for (int i = 0; i < patches.size() && i < measured.size(); ++i)
            patches[i].setMeasuredColor(measured.at(i));
    };
    if (mData.printerType == PRINTER_RGB) {
        storeMeasurements(mData.firstChartPatches,
                          mDataExtraction->getMeasuredPatchesFromFile(
                              folder + QStringLiteral("//measuredLabForRgb.txt"), false));
        // The second chart is filled here as well, which is why the clears elsewhere are skipped
        // while demo data is enabled.
        mData.secondChartPatches = mDataExtraction->getInkPatchesFromFile(
            folder + QStringLiteral("//referenceOptimizedRGB.txt"), true);
        if (!mData.secondChartPatches.isEmpty())
            storeMeasurements(mData.secondChartPatches,
                              mDataExtraction->getMeasuredPatchesFromFile(
                                  folder + QStringLiteral("//measuredLabForRgb2ndPass.txt"), false));
    } else {
        storeMeasurements(mData.firstChartPatches,
                          mDataExtraction->getMeasuredPatchesFromFile(
                              folder + QStringLiteral("//Velko1st50Lab-102.txt"), false));
        mData.secondChartPatches = mDataExtraction->getInkPatchesFromFile(
            folder + QStringLiteral("//Velko2nd50CMYK-102.txt"), false);
        storeMeasurements(mData.secondChartPatches,
                          mDataExtraction->getMeasuredPatchesFromFile(
                              folder + QStringLiteral("//Velko2nd50Lab-102.txt"), false));
    }
}

bool PrintSetupPageModel::buildCharPatches(const QList<PatchInfo>& spotColours)
{
    // Fails when no printer type is known or a service is missing, which keeps onNextPageClicked
    // on this page.
    if (mData.printerType == PRINTER_NONE || !mTargetGeneration || !mColorTransform)
        return false;
    QList<PatchMeasurementData> measurements;
    for (const PatchInfo& spot : spotColours)
        measurements << spot.measuredColor;
    storePatches(SpotColorChart::correctionPatches(mData, measurements, *mTargetGeneration, *mColorTransform,
                                                   mUtilities));
    return true;
}

void PrintSetupPageModel::storePatches(const QList<PatchInfo>& patches)
{
    if (!noDeviceIgnored())
        mData.secondChartPatches.clear();
    // Appended after the optional clear; withContrastPatches lays the patches out using
    // patchesPerColumn.
    mData.secondChartPatches << SpotColorChart::withContrastPatches(patches, mData.patchesPerColumn);
}

void PrintSetupPageModel::storePatchesForImageExtraction(const QList<PatchInfo>& patches)
{
    if (!noDeviceIgnored())
        mData.secondChartPatches.clear();
    QList<PatchInfo> ordered = patches;
    // A stable sort: light colours (L not below the threshold) come first, and each group keeps
    // its original order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const PatchInfo& a, const PatchInfo& b) {
        const bool aLight = !(a.measuredColor.L < DELTAE_SWITCH_TO_BLACK);
        const bool bLight = !(b.measuredColor.L < DELTAE_SWITCH_TO_BLACK);
        return aLight && !bLight;
    });
    // A light patch is followed by black and a dark one is preceded by white. With a threshold of
    // 50, L values 80, 20, 60 sort to 80, 60, 20 and become 80, black, 60, black, white, 20.
    for (const PatchInfo& patch : std::as_const(ordered)) {
        if (patch.measuredColor.L > DELTAE_SWITCH_TO_BLACK) {
            mData.secondChartPatches << patch << separator(0);
        } else {
            mData.secondChartPatches << separator(255) << patch;
        }
    }
}

bool PrintSetupPageModel::extractImageColors()
{
    if (mPictureFile.isEmpty()) {
        showErrorMessage(tr("Error has occurred converting lab values to device profile values"));
        return false;
    }
    const QList<PatchMeasurementData> colours =
        mTargetGeneration
            ? mTargetGeneration->extractColorsFromImage(mPictureFile, NUMBER_OF_COLOR_TO_EXTRACT_FOR_IMAGES)
            : QList<PatchMeasurementData>();
    if (colours.isEmpty()) {
        showErrorMessage(tr("Could not extract colors for the selected image"));
        return false;
    }
    // Picture colours replace any spot colours gathered so far.
    mData.spotColors.clear();
    for (const PatchMeasurementData& lab : colours) {
        QColor device;
        if (mColorTransform && mData.printerType == PRINTER_CMYK)
            device = mColorTransform->convertLab2CMYK_WithProfile(lab, mData.profilePath);
        else if (mColorTransform && mData.printerType == PRINTER_RGB)
            device = mColorTransform->convertLab2RGB_WithProfile(lab, mData.profilePath);
        // With PRINTER_NONE or a failed conversion the colour stays invalid, and the first such
        // colour stops the whole extraction.
        if (!device.isValid()) {
            showErrorMessage(tr("Error has ocurred converting lab values to device profile values"));
            return false;
        }
        // Each patch carries the printable device colour and keeps the Lab value it came from.
        PatchInfo patch(device);
        patch.setMeasuredColor(lab);
        mData.spotColors << patch;
    }
    storePatchesForImageExtraction(mData.spotColors);
    return true;
}

QStringList PrintSetupPageModel::getPrinterProfiles()
{
    QStringList names;
    if (!mProfileWrapper)
        return names;
    const QString folder = profileFolder();
    // Only .icc and .icm files, sorted by name regardless of case.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.icc"), QStringLiteral("*.icm")},
                                                           QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // Encoded to the local file-name encoding for the wrapper's C string interface.
        const QByteArray path = QFile::encodeName(file.absoluteFilePath());
        _ZqProfile* profile = mProfileWrapper->openProfile(path.constData());
        if (!profile)
            continue;
        if (mProfileWrapper->getProfileDeviceClass(profile) == PRINTER_PROFILE_CLASS) {
            const PrinterType space = mProfileWrapper->getProfileColorSpace(profile);
            if (mProfileWrapper->isTandrelProfile(profile)) {
                names << file.fileName();
                // Stored under the file name for setProfileName, which looks up the colour space
                // here.
                mProfileColorSpaces.insert(file.fileName(), space);
            }
        }
        // Every profile that was opened is released, whether it was listed or not.
        mProfileWrapper->releaseProfile(profile);
    }
    return names;
}

QString PrintSetupPageModel::displayProfileFor(int monitorIndex)
{
    const QString profile =
        mProfileWrapper ? mProfileWrapper->getDisplayProfileGetPathWithMonitorIndex(monitorIndex) : QString();
    if (!profile.isEmpty())
        return profile;
    // Without a monitor profile, colours are shown through the RGB profile shipped in the
    // application folder.
    return QCoreApplication::applicationDirPath() + QString::fromLatin1(Utilities::PROFILE_FOLDER) +
           QString::fromLatin1(Utilities::RGB_PROFILE);
}

void PrintSetupPageModel::onDropReceived(const QMimeData& dropData, int monitorIndex)
{
    if (mData.profilePath.isEmpty()) {
        QMessageBox box(
            QMessageBox::Critical, tr("Application Error"),
            tr("You must first choose a printer profile before selecting the spot colors you wish to "
               "optimize."),
            QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
        return;
    }
    QList<PatchMeasurementData> colours;
    CXF2Parser parser;
    // A malformed document gives no colours from its source.
    if (dropData.hasFormat(CXF_MIME)) {
        const QByteArray bytes = dropData.data(CXF_MIME);
        try {
            colours = parser.extractLabValue(bytes.constData(), int(bytes.size()));
        } catch (Exception* error) {
            // The parser throws what it allocated.
            delete error;
            colours.clear();
        } catch (...) {
            colours.clear();
        }
    } else if (dropData.hasFormat(URI_LIST_MIME)) {
        // Only local files are read; a file that fails to parse is skipped and the others still
        // count.
        for (const QUrl& url : dropData.urls()) {
            if (!url.isLocalFile())
                continue;
            try {
                colours << parser.extractLabValue(url.toLocalFile());
            } catch (Exception* error) {
                delete error;
            } catch (...) {
            }
        }
    }
    if (colours.isEmpty())
        return;
    for (const PatchMeasurementData& colour : std::as_const(colours)) {
        // Stops at mSpotLimit: with a limit of 10 and 9 spots held, a drop of three new colours
        // adds only the first.
        if (mData.spotColors.size() >= mSpotLimit)
            break;
        // Uses exact Lab equality, so a colour already in the palette is not added twice.
        const bool known =
            std::any_of(mData.spotColors.cbegin(), mData.spotColors.cend(),
                        [&colour](const PatchInfo& spot) { return spot.measuredColor == colour; });
        if (known)
            continue;
        // A true result is stored as out of gamut, as in checkGamut.
        const bool outOfGamut =
            mColorTransform &&
            mColorTransform->checkColorInGamut(colour, mData.profilePath, mData.printerType == PRINTER_RGB);
        // The swatch colour is converted through the profile of the monitor showing the window,
        // not through the printer's profile.
        const QColor screen =
            mColorTransform
                ? mColorTransform->convertLab2RGB_WithProfile(colour, displayProfileFor(monitorIndex))
                : QColor();
        PatchInfo spot(screen);
        spot.setMeasuredColor(colour);
        spot.outOfGamut = outOfGamut;
        mData.spotColors << spot;
    }
    emit sgColorsChanged(mData.spotColors);
}

void PrintSetupPageModel::checkGamut()
{
    if (!mColorTransform)
        return;
    // Only sets the flag on spots the profile cannot reach, and emits only when at least one was
    // flagged.
    bool flagged = false;
    for (PatchInfo& spot : mData.spotColors) {
        if (mColorTransform->checkColorInGamut(spot.measuredColor, mData.profilePath,
                                               mData.printerType == PRINTER_RGB)) {
            spot.outOfGamut = true;
            flagged = true;
        }
    }
    if (flagged)
        emit sgColorsChanged(mData.spotColors);
}

void PrintSetupPageModel::makeThumbnail(const QString& path)
{
    mThumbnailLoader->load(path);
}

bool PrintSetupPageModel::isLoadingPicture() const
{
    // Reports the loader's state: true from load until the latest request is answered.
    return mThumbnailLoader->isLoading();
}

void PrintSetupPageModel::onThumbnailLoaded(const QString& path, const QImage& thumbnail, QSize claimed)
{
    QPixmap pixmap;
    // Checked before the null test: a refused picture also arrives without a thumbnail, and the
    // log then records the size it claimed.
    if (PictureThumbnailLoader::tooLarge(claimed)) {
        if (mLogger)
            mLogger->write(QStringLiteral("Picture %1 claims %2 x %3 pixels, more than %4: not opened.")
                               .arg(path)
                               .arg(claimed.width())
                               .arg(claimed.height())
                               .arg(PictureThumbnailLoader::MAX_PIXELS));
    } else if (thumbnail.isNull()) {
        if (mLogger)
            mLogger->write(QStringLiteral("Got NULL for CGImageRef for %1").arg(path));
    } else {
        pixmap = QPixmap::fromImage(thumbnail);
    }
    if (pixmap.isNull()) {
        showErrorMessage(tr("Error opening the image selected."));
        if (mLogger)
            mLogger->write(QStringLiteral("scaled pixmap is NULL."));
        // Any failure forgets the picture, so onNextPageClicked falls back to the spot colours.
        mPictureFile.clear();
        mPictureChosen = false;
        return;
    }
    if (mLogger)
        mLogger->write(QStringLiteral("Scaled pixmap width = %1, height = %2.")
                           .arg(pixmap.width())
                           .arg(pixmap.height()));
    // The user's own temporary folder: no other user can plant or read the thumbnail.
    const QString location = PrivateTempFolder::filePath(TMP_IMAGE_FILE);
    if (mLogger)
        mLogger->write(QStringLiteral("Temporary Image Location: %1").arg(location));
    // Saved as TIFF because extractImageColors reads colours from this file, not from the picture
    // the user chose; an empty location also counts as a failure.
    if (location.isEmpty() ||
        !TiffConverter::saveImageFromCGImage(TiffConverter::fromImage(pixmap.toImage()), 1, location)) {
        mPictureFile.clear();
        mPictureChosen = false;
        showErrorMessage(tr("Error saving tmp image file."));
        return;
    }
    mPictureFile = location;
    mPictureChosen = true;
    emit sgShowThumbnailImage(pixmap);
}

void PrintSetupPageModel::showErrorMessage(const QString& text)
{
    // Modal and parented to the active window, so it stays in front of the wizard.
    QMessageBox box(QMessageBox::Critical, tr("Application Error"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
