#pragma once

#include "IPrintChartPageModel.h"
#include "PatchInfo.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class IBrondoSettings;
class IPrintPatchesUtility;
class PrinterBranchData;

// A test-chart page: which chart this pass prints, its preview colours, printing it with a slug line,
// and the pass's printed flag, which the user's check box sets.
class PrintChartPageModel : public QObject, public IPrintChartPageModel
{
    Q_OBJECT

public:
    // The first word of every slug line.
    static QString LOGO();

    PrintChartPageModel(IWizardPageModel* pageModel, PrinterBranchData& data, IPrintPatchesUtility* renderer,
                        IBrondoSettings* settings, bool secondPass);
    ~PrintChartPageModel() override;

    bool shouldShowPage(PageAction action) override;
    // The slug line printed along the chart's edge for the current flavour.
    QString getSlugLine() const;
    PrintPageFlavor pageFlavor() const { return mFlavor; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgSetTargetPatchColors(int patchesPerColumn, QList<QColor> targetPatchColors);
    void sgEnableNextButton(bool bEnable);
    void sgPageFlavor(PrintPageFlavor pageFlavor);
    void sgPrintWaiting(bool waiting);
    void sgPrintMessage(QString message);
    void sgPrintNotice(QString notice);
    void sgPrintProgress(int takenKb, int chartKb);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void printChart() override;
    void onPrintAvailable(bool printAvailable) override;
    void onPrintFinished(bool printed, const QString& message);

private:
    void updateFlavor();
    bool passPrinted() const;
    QList<PatchInfo>& getChartPatchesToUse();
    QList<QColor> getTargetPatchColors();

    IWizardPageModel* mPageModel;
    PrinterBranchData& mData;
    IPrintPatchesUtility* mRenderer;
    IBrondoSettings* mSettings;
    bool mSecondPass;
    PrintPageFlavor mFlavor = PrintPageFlavor(-1);
};
