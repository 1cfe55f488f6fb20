#pragma once

#include "IWizardPageView.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>

// The screen of a test-chart page, as its presenter calls it.
class IPrintChartPageView : public IWizardPageView
{
public:
    ~IPrintChartPageView() override = default;

    virtual void setTargetPatchColors(int patchesPerColumn, QList<QColor> colours) = 0;
    virtual void setEnableNextButton(bool enable) = 0;
    virtual void onPageFlavor(PrintPageFlavor flavour) = 0;
};
