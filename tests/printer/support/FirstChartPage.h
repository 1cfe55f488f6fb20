#pragma once

#include "PrintChartPageView.h"
#include "PrinterBranchData.h"
#include "PrinterLabRig.h"
#include "PrinterPageTree.h"

#include <memory>

// A chart of that many patches whose device colours run across the range, CMYK or RGB.
inline QList<PatchInfo> spreadChart(int count, bool cmyk = true)
{
    QList<PatchInfo> patches;
    for (int i = 0; i < count; ++i) {
        const double v = double(i) / qMax(1, count - 1);
        patches << PatchInfo(cmyk ? QColor::fromCmykF(v, 1.0 - v, 0.3, 0.1)
                                  : QColor::fromRgbF(v, 1.0 - v, 0.4));
    }
    return patches;
}

// The first chart page of a run on that printer with a chart of that many patches: the printer tree with
// a stand-in setup page of that name before it, built into `builder`, started in the rig's main window and
// walked on to the chart page. Null when the chart page is not shown.
inline PrintChartPageView* showFirstChartPage(PrinterLabRig& rig, PrinterBranchData& data,
                                              std::unique_ptr<PrinterPageTreeFactory>& builder,
                                              const QString& setupStandIn, const QString& printer,
                                              PrinterType type, int patches)
{
    using Position = PrinterPageTreeFactory::Position;
    data.deviceName = printer;
    data.printerType = type;
    data.firstChartPatches = spreadChart(patches, type != PRINTER_RGB);
    builder = std::make_unique<PrinterPageTreeFactory>(
        rig.wizard->areas(), QList<Position>{Position::FirstChart},
        QHash<Position, QString>{{Position::Setup, setupStandIn}}, rig.driver.get());
    WizardPageLauncher* tree = builder->build(data);
    if (!tree)
        return nullptr;
    rig.wizard->start(tree, data, PrinterBranch);
    if (rig.wizard->pageName() != setupStandIn || !rig.wizard->next())
        return nullptr;
    return qobject_cast<PrintChartPageView*>(rig.wizard->pageOnScreen());
}
