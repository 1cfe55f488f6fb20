#pragma once

#include "PatchInfo.h"
#include "PreCalMeasuringModel.h"

class IPreCalConstrastModel;

// The contrast adjustment on a live meter: white and near-white measured in turn until the user leaves,
// the contrast figure after every pair. Shown only after a failed clip test, for a monitor with a
// contrast control.
class DisplayMeasurePreCalContrastModel : public PreCalMeasuringModel
{
    Q_OBJECT

public:
    // None is owned.
    DisplayMeasurePreCalContrastModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                                      IBrondoSettings* settings, IColorTransform* colorTransform,
                                      IPreCalConstrastModel* contrastModel);

    bool shouldShowPage(PageAction action) override;
    void startMeasure();

    const QList<PatchInfo>& patches() const { return patchList; }

signals:
    void sgUpdateContrastIndicator(double value);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onMeasurementThreadFinished() override;

protected:
    void storeReading(const PatchMeasurementData& reading) override;
    void resetIndices() override { index = 0; }

private:
    void measureNextPatch();
    void calculateIndicator();

    IPreCalConstrastModel* contrastModel;
    QList<PatchInfo> patchList;
    int index = 0;
};
