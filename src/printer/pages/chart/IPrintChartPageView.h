#pragma once

#include "IWizardPageView.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>
#include <QString>

// The screen of a test-chart page, as its presenter calls it.
class IPrintChartPageView : public IWizardPageView
{
public:
    ~IPrintChartPageView() override = default;

    virtual void setTargetPatchColors(int patchesPerColumn, QList<QColor> colours) = 0;
    virtual void setEnableNextButton(bool enable) = 0;
    virtual void onPageFlavor(PrintPageFlavor flavour) = 0;
    // While a print is under way the page says it waits and Print is disabled; Back and Home stay.
    virtual void setPrintWaiting(bool waiting) = 0;
    // What went wrong with the last print; empty hides the message.
    virtual void setPrintMessage(const QString& message) = 0;
    // Where the last chart printed waits; shown where the message is, not as a failure.
    virtual void setPrintNotice(const QString& notice) = 0;
    // While the chart goes up, the KB the print system has taken of the chart's.
    virtual void setPrintProgress(int takenKb, int chartKb) = 0;
};
