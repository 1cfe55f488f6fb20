/*
 * Imports a user-chosen CxF2 palette, keeps at most its first five colours and turns them into the
 * spot-colour chart stored in the shared printer data. uploadCXFFile asks for a file through the
 * Qt wrapper and has the parser extract Lab measurements. It hands them to buildCharPatches, which
 * has SpotColorChart compute correction patches and passes them to storePatches to add contrast
 * patches into secondChartPatches. The page shows only in spot mode, and the view's Next button
 * follows sgEnableNextButton.
 */
#include "PrintUploadCXFPageModel.h"

#include "Exception.h"
#include "ICXF2Parser.h"
#include "IColorTransform.h"
#include "IProfileTargetGeneration.h"
#include "IQtWrapper.h"
#include "PrinterBranchData.h"
#include "SpotColorChart.h"

PrintUploadCXFPageModel::PrintUploadCXFPageModel(PrinterBranchData& data, ICXF2Parser* parser,
                                                 IColorTransform* transform,
                                                 IProfileTargetGeneration* targets, IUtilities* utilities,
                                                 IQtWrapper* qt)
    : mData(data), mParser(parser), mTransform(transform), mTargets(targets), mUtilities(utilities), mQt(qt)
{
}

PrintUploadCXFPageModel::~PrintUploadCXFPageModel() = default;

bool PrintUploadCXFPageModel::shouldShowPage(PageAction)
{
    return mData.spotMode;
}

void PrintUploadCXFPageModel::onPageShown(PageAction) {}

void PrintUploadCXFPageModel::onPreviousPageClicked()
{
    emit sgPageCompleted(PagePrevious);
}

void PrintUploadCXFPageModel::onNextPageClicked()
{
    emit sgPageCompleted(PageNext);
}

// Returns quietly without the Qt wrapper or parser, and also when the file dialog is cancelled and
// gives an empty name.
void PrintUploadCXFPageModel::uploadCXFFile()
{
    if (!mQt || !mParser)
        return;
    const QString fileName =
        mQt->getOpenFileName(nullptr, tr("Import CXF2 File"), QStringLiteral("/home"), tr("CXF2 (*.cxf2)"));
    if (fileName.isEmpty())
        return;
    QList<PatchMeasurementData> colours;
    try {
        colours = mParser->extractLabValue(fileName);
    } catch (Exception* error) {
        // The parser throws what it allocated.
        delete error;
        mQt->showMessageBox(tr("Error opening cxf2 file."));
        emit sgEnableNextButton(false);
        return;
    } catch (...) {
        mQt->showMessageBox(tr("Error opening cxf2 file."));
        emit sgEnableNextButton(false);
        return;
    }
    // An empty palette leaves the Next button and the stored chart as they were.
    if (colours.isEmpty())
        return;
    // Only the first MAX_PALETTE_COLOURS colours are used: a palette of 8 gives patches for
    // colours 0 to 4, while one of 3 passes all 3, since mid stops at the list's end.
    buildCharPatches(colours.mid(0, MAX_PALETTE_COLOURS));
    emit sgEnableNextButton(true);
}

void PrintUploadCXFPageModel::buildCharPatches(QList<PatchMeasurementData> labColours)
{
    if (!mTargets || !mTransform)
        return;
    storePatches(SpotColorChart::correctionPatches(mData, labColours, *mTargets, *mTransform, mUtilities));
}

void PrintUploadCXFPageModel::storePatches(QList<PatchInfo> patches)
{
    // Replaces, not appends to, the second-chart list; the column height comes from
    // patchesPerColumn in the shared data.
    mData.secondChartPatches = SpotColorChart::withContrastPatches(patches, mData.patchesPerColumn);
}

QList<QColor> PrintUploadCXFPageModel::convertPatchesToRgb(QList<PatchMeasurementData> labColours)
{
    QList<QColor> colours;
    if (!mTransform)
        return colours;
    for (const PatchMeasurementData& lab : labColours) {
        // Each Lab value goes through the stored profile: to RGB for a PRINTER_RGB printer, to
        // CMYK for any other type.
        colours << (mData.printerType == PRINTER_RGB
                        ? mTransform->convertLab2RGB_WithProfile(lab, mData.profilePath)
                        : mTransform->convertLab2CMYK_WithProfile(lab, mData.profilePath));
    }
    return colours;
}
