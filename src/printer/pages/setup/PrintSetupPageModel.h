#pragma once

#include "IWizardPageModel.h"
#include "PageAction.h"
#include "PatchInfo.h"
#include "PrinterInfo.h"
#include "PrinterType.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class IBrondoSettings;
class IColorTransform;
class IMeasurementLogger;
class IPrinterListModel;
class IPrinters;
class IProfileDataExtraction;
class IProfileSDKWrapper;
class IProfileTargetGeneration;
class IUtilities;
class PictureThumbnailLoader;
class Printers;
class PrinterBranchData;
class QMimeData;

// The first page of the printer branch: finds the printers (on a worker thread), records the chosen
// printer, its type, the paper and the profile name, and fills the first chart. In spot mode it collects
// the spot colours (dropped CxF2 palettes or colours taken from a picture), checks them against the
// chosen profile's gamut and builds the optimisation chart on Next.
class PrintSetupPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static constexpr int MAX_NUMBER_SPOT_PATCHES = 5;
    static constexpr double DELTAE_SWITCH_TO_BLACK = 40.0;
    static constexpr int NUMBER_OF_COLOR_TO_EXTRACT_FOR_IMAGES = 25;
    static constexpr int THUMBNAIL_SIZE = 220;
    static const QString TMP_IMAGE_FILE;        // "/image_temp.tif"
    static const QString PRINTER_PROFILE_CLASS; // "prtr"

    PrintSetupPageModel(PrinterBranchData& branchData, IPrinterListModel* printerList,
                        IColorTransform* colorTransform, IProfileTargetGeneration* targetGeneration,
                        IProfileDataExtraction* dataExtraction, IUtilities* utilities,
                        IProfileSDKWrapper* profileWrapper, IMeasurementLogger* logger,
                        IBrondoSettings* settings, QObject* parent = nullptr);
    ~PrintSetupPageModel() override;

    bool shouldShowPage(PageAction action) override;
    bool isPhotoApp();
    // False when the printer search found a print system that did not answer.
    bool printSystemAnswered() const { return mPrintSystemAnswered; }
    // Reads the picture on a worker thread; the thumbnail (sgShowThumbnailImage) or the error follows.
    void makeThumbnail(const QString& path);
    bool isLoadingPicture() const;

    // For tests and the view: the printer list as the page shows it.
    QList<PrinterInfo*> printerList() const { return mPrinters; }
    QString pictureFile() const { return mPictureFile; }

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    virtual void onDropReceived(const QMimeData& dropData, int monitorIndex);
    virtual void onPaletteSelectionChanged(int index);
    virtual void onRemovePaletteItem();
    virtual QStringList getPrinterProfiles();
    virtual void setSpotMode(bool isSpotMode);
    virtual void setPrinter(const QString& printerName);
    virtual void setPaperType(const QString& paperType);
    virtual void setProfileName(const QString& profileName);
    void onFoundPrinters();
    void onPrinterRead(const QString& name, bool answered);

private slots:
    void onThumbnailLoaded(const QString& path, const QImage& thumbnail, QSize claimed);

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgNextPageClicked();
    void sgShowWizardPage();
    void sgPrinterList(QList<PrinterInfo*> printerInfos);
    void sgColorsChanged(const QList<PatchInfo>& colors);
    void sgClearData();
    void sgShowThumbnailImage(const QPixmap& pixmap);
    // The profile file name made of the printer and paper names is longer than a file name may be: the
    // text says which name to shorten; empty once the name fits.
    void sgNameTooLong(const QString& text);
    // What the page says of the chosen printer's driver, empty for nothing; reading: its colours are not
    // known until it has been read.
    void sgPrinterDriver(const QString& text, bool reading);

protected:
    // A modal critical message; tests replace it.
    virtual void showErrorMessage(const QString& text);

private:
    void choosePrinter(const QString& printerName);
    void initPatches();
    void addDemoData();
    bool buildCharPatches(const QList<PatchInfo>& spotColours);
    bool extractImageColors();
    void storePatches(const QList<PatchInfo>& patches);
    void storePatchesForImageExtraction(const QList<PatchInfo>& patches);
    void checkGamut();
    bool noDeviceIgnored() const;
    QString displayProfileFor(int monitorIndex);
    QString profileFolder() const;

    PrinterBranchData& mData;
    IPrinterListModel* mPrinterList;
    IPrinters* mOwnFacade = nullptr;
    Printers* mOwnPrinters = nullptr;
    IPrinterListModel* mOwnPrinterList = nullptr;
    IMeasurementLogger* mLogger;
    IBrondoSettings* mSettings;
    IColorTransform* mColorTransform;
    IProfileTargetGeneration* mTargetGeneration;
    IProfileDataExtraction* mDataExtraction;
    IUtilities* mUtilities;
    IProfileSDKWrapper* mProfileWrapper;
    PictureThumbnailLoader* mThumbnailLoader;
    bool mPictureChosen = false;
    bool mEnteredForward = true;
    bool mPrintSystemAnswered = true;
    PrinterInfo mSearchingEntry;
    QList<PrinterInfo*> mPrinters;
    QHash<QString, PrinterInfo> mPrintersByName;
    int mSpotLimit = MAX_NUMBER_SPOT_PATCHES;
    int mSelectedSpot = -1;
    QString mPictureFile;
    QHash<QString, PrinterType> mProfileColorSpaces;
};
