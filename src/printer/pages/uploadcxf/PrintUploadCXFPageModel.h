/*
 * Declares the model of the CxF2 upload page, which holds a reference to the shared printer branch
 * data and the services needed to read a palette and compute chart patches. It reports to the
 * wizard through sgPageCompleted and to the view through sgEnableNextButton; the view calls
 * uploadCXFFile when its button is clicked.
 */
#pragma once

#include "IWizardPageModel.h"
#include "PatchInfo.h"
#include "PatchMeasurementData.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <memory>

class ICXF2Parser;
class IColorTransform;
class IProfileTargetGeneration;
class IQtWrapper;
class IUtilities;
class PrinterBranchData;

// Spot-colour mode: a CxF2 palette's first colours become the optimisation chart of the existing
// profile (the second-chart list, with contrast patches for strip reading).
class PrintUploadCXFPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    // Upper bound on palette colours turned into patches; uploadCXFFile keeps the first this many.
    static constexpr int MAX_PALETTE_COLOURS = 5;

    // Owns the parser.
    PrintUploadCXFPageModel(PrinterBranchData& data, ICXF2Parser* parser, IColorTransform* transform,
                            IProfileTargetGeneration* targets, IUtilities* utilities, IQtWrapper* qt);
    ~PrintUploadCXFPageModel() override;

    bool shouldShowPage(PageAction action) override;
    void uploadCXFFile();
    void buildCharPatches(QList<PatchMeasurementData> labColours);
    void storePatches(QList<PatchInfo> patches);
    QList<QColor> convertPatchesToRgb(QList<PatchMeasurementData> labColours);

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgEnableNextButton(bool bEnable);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    PrinterBranchData& mData;
    // The parser is the only owned dependency; the transform, target generator, utilities and Qt
    // wrapper are borrowed and must outlive the model.
    std::unique_ptr<ICXF2Parser> mParser;
    IColorTransform* mTransform;
    IProfileTargetGeneration* mTargets;
    IUtilities* mUtilities;
    IQtWrapper* mQt;
};
