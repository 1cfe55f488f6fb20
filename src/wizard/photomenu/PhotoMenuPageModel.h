#pragma once

#include "IWizardPageModel.h"
#include "MonitorType.h"
#include "PageAction.h"
#include "SolutionEnum.h"

#include <QObject>
#include <QString>

class DisplayBranchData;
class IProfileDataExtraction;
class IUtilities;
class PrinterBranchData;

// The start page's logic: a branch choice resets both branch data objects, selects the branches that
// take part in the walk, places them in the tree and completes the page; two small buttons start the
// companion applications.
class PhotoMenuPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static constexpr char TINTRIX_APP_NAME[] = "Photo Tintrix";
    static constexpr char CARROVA_APP_NAME[] = "DigitalCarrova";

    // Root of the display-and-printer tree: no demo-data reader and no utilities.
    PhotoMenuPageModel(PrinterBranchData& printerBranchData, DisplayBranchData& displayBranchData);
    // Root of the display tree with the menu: the printer branch data is the model's own.
    PhotoMenuPageModel(DisplayBranchData& displayBranchData, IProfileDataExtraction* dataExtraction,
                       IUtilities* utilities);
    ~PhotoMenuPageModel() override;

    bool shouldShowPage(PageAction pageAction) override;

    // Loads the demo measurement files into the display run, as if they had been measured.
    void addDemoData();

    // Where a companion application is looked for: its folder beside this application's folder.
    static QString companionPath(const QString& applicationName);

    PrinterBranchData& printerData() const { return printerBranchData; }
    DisplayBranchData& displayData() const { return displayBranchData; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgDeviceTypeSelected(SolutionEnum appFlavor, MonitorType displayType);

public slots:
    void onPageShown(PageAction pageAction) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    virtual void onPrinterBranch();
    virtual void onDisplayBranch();
    virtual void onDisplayProjectorBranch();
    virtual void onDisplayAndPrinterBranch();
    virtual void onTintrix();
    void onDigitalCarrovaCllicked();

private:
    void chooseDisplay(MonitorType monitorType);
    void launchCompanion(const QString& applicationName);
    void addDemoPass(const QString& targetFile, const QString& measurementFile);

    PrinterBranchData& printerBranchData;
    DisplayBranchData& displayBranchData;
    PrinterBranchData* ownedPrinterBranchData = nullptr;
    IProfileDataExtraction* dataExtraction = nullptr;
    IUtilities* utilities = nullptr;
};
