#pragma once

#include "PatchInfo.h"
#include "PreCalMeasuringModel.h"

class IPreCalConstrastModel;

// The contrast clip test: three white / near-white pairs measured full screen, then the verdict whether
// the monitor's top greys are apart (the branch data's clipTestPassed). Moves on by itself when done.
class DisplayContrastClipTestModel : public PreCalMeasuringModel
{
    Q_OBJECT

public:
    // None is owned.
    DisplayContrastClipTestModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                                 IBrondoSettings* settings, IColorTransform* colorTransform,
                                 IPreCalConstrastModel* contrastModel);

    bool shouldShowPage(PageAction action) override;
    void startMeasure();

    // Passed when the figure lies strictly between -0.1 and 0.1.
    static bool clipTestPasses(double figure);

    const QList<PatchInfo>& patches() const { return patchList; }
    int patchIndex() const { return index; }

signals:
    void sgClipTestComplete();

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onMeasurementThreadFinished() override;

protected:
    void storeReading(const PatchMeasurementData& reading) override;
    void resetIndices() override { index = 0; }

private:
    void measureNextPatch();
    void evaluate();

    IPreCalConstrastModel* contrastModel;
    QList<PatchInfo> patchList;
    int index = 0;
};
