#pragma once

#include "BlackGenerationRule.h"
#include "ForwardTable.h"
#include "GamutBoundary.h"
#include "InkBounds.h"
#include "PrinterModel.h"
#include "PrinterSeparation.h"

#include <memory>
#include <vector>

namespace oculane_printer {

// Everything known about a printer from its measured patches: the fitted model, its device-to-PCS
// table (Lab relative to the paper, as ICC tables hold it), the gamut, the ink bounds and the
// separation that inverts the table.
class PrinterCharacterization
{
public:
    PrinterCharacterization() = default;
    // The separation refers to the table and rule held here: no copies.
    PrinterCharacterization(const PrinterCharacterization&) = delete;
    PrinterCharacterization& operator=(const PrinterCharacterization&) = delete;

    // Fits and tabulates; false when the model cannot be fitted.
    bool build(int channels, const std::vector<PrinterSample>& samples, const BlackGenerationRule& rule,
               int forwardGridPoints);

    int channels() const { return mChannels; }
    const PrinterModel& model() const { return mModel; }
    const ForwardTable& table() const { return mTable; }
    const GamutBoundary& gamut() const { return mGamut; }
    const InkBounds& bounds() const { return mBounds; }
    const PrinterSeparation& separation() const { return *mSeparation; }
    const BlackGenerationRule& rule() const { return mRule; }

    // The paper's XYZ (Y = 1 for the perfect diffuser): the media white.
    const Triple& paperXyz() const { return mPaperXyz; }
    // Lab against the perfect diffuser to Lab against the paper, and back.
    Triple relativeLab(const Triple& absoluteLab) const;
    Triple absoluteLab(const Triple& relativeLab) const;

private:
    int mChannels = 0;
    PrinterModel mModel;
    ForwardTable mTable;
    GamutBoundary mGamut;
    InkBounds mBounds;
    BlackGenerationRule mRule;
    Triple mPaperXyz{};
    std::unique_ptr<PrinterSeparation> mSeparation;
};

} // namespace oculane_printer
