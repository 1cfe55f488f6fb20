/*
 * Declares what the measurement presenter can tell the screen. This covers per-column patch
 * verdicts, the page flavour, target colours grouped by column, status text, and whether Next is
 * enabled. It also covers a column error and a request to go back.
 */
#pragma once

#include "IWizardPageView.h"
#include "PatchState.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>
#include <QString>

// The screen of a chart measurement page, as its presenter calls it.
class IPrintMeasurementPageView : public IWizardPageView
{
public:
    ~IPrintMeasurementPageView() override = default;

    // states holds one verdict per patch of the given column.
    virtual void setPatchState(int column, QList<PatchState> states) = 0;
    virtual void onPageFlavor(PrintPageFlavor flavour) = 0;
    // colours holds every patch of the chart in order; patchesPerColumn says how to split them
    // into columns.
    virtual void onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours) = 0;
    virtual void onSetMeasurementStatus(QString errorMessage) = 0;
    virtual void onSetNextButtonEnabled(bool enable) = 0;
    virtual void onColumnError() = 0;
    virtual void onGoBack() = 0;
};
