// The printer pages between setup and save, in their main states: each pass's chart page and the spot-colour
// chart, the chart going up to a slow print server and taken by a stopped printer, the drying timer counting
// and done, the chart measurement starting, part-read with a rejected column and read, and the second-chart
// generation busy and failed.
#include "GalleryTrees.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DeviceDialPosition.h"
#include "GalleryLab.h"
#include "IProfileTargetGenerateThread.h"
#include "MeasurementLogger.h"
#include "ModelConfiguration.h"
#include "PrintChartPageModel.h"
#include "PrintChartPagePresenter.h"
#include "PrintChartPageView.h"
#include "PrintGenerateOptimizePageModel.h"
#include "PrintGenerateOptimizePagePresenter.h"
#include "PrintGenerateOptimizePageView.h"
#include "PrintMeasurementPageModel.h"
#include "PrintMeasurementPagePresenter.h"
#include "PrintMeasurementPageView.h"
#include "PrintTimerPageModel.h"
#include "PrintTimerPagePresenter.h"
#include "PrintTimerPageView.h"
#include "ProfileSDKWrapper.h"
#include "ProfileUtility.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"

#include <memory>

namespace {

// The charts of a CMYK printer on the lab: the first chart, measured, and the second chart made from it.
struct ChartRig
{
    // Declaration order matters: wrapper is built before profiles, which is given its address, and
    // members are destroyed in reverse, so profiles goes before wrapper.
    std::unique_ptr<InstrumentRig> instrument{makeSpectrophotometerRig()};
    ProfileSDKWrapper wrapper{nullptr, Utilities::getInstance()};
    ProfileUtility profiles{&wrapper, nullptr, nullptr, Utilities::getInstance()};
    ColorTransform transform;
    PrinterBranchData data;

    // The branch is selected and both first and last, so it stands alone; the first chart is the
    // profile utility's reference patch list for this CMYK printer.
    ChartRig()
    {
        data.selected = true;
        data.firstBranch = true;
        data.lastBranch = true;
        data.deviceSupported = DEVICE_TANDREL;
        data.branchName = QStringLiteral("Profile My Printer");
        data.deviceName = QStringLiteral("Lab Inkjet (Virtual Lab, emulated)");
        data.paperType = QStringLiteral("Premium Glossy");
        data.printerType = PRINTER_CMYK;
        int count = 0;
        data.firstChartPatches = profiles.getReferenceValues(&count, true);
    }

    // Each patch's measured colour is the virtual lab's truePrintLab for the patch colour, copied
    // field by field, with no reading through the instrument; later chart steps then find a
    // measured first chart.
    void measureFirstChart()
    {
        for (PatchInfo& patch : data.firstChartPatches) {
            const CieLab truth = instrument->lab->truePrintLab(patch.color);
            PatchMeasurementData lab;
            lab.L = truth.L;
            lab.a = truth.a;
            lab.b = truth.b;
            patch.setMeasuredColor(lab);
        }
    }
};

// A second-chart worker that either never answers (the page stays busy) or answers with no chart at once.
class GalleryChartWorker : public QObject, public IProfileTargetGenerateThread
{
    Q_OBJECT

public:
    // Nothing runs on a thread: with fails set, the start call emits an empty patch list before it
    // returns; otherwise no signal ever comes and the page stays busy.
    explicit GalleryChartWorker(bool fails) : mFails(fails) {}
    void waitForThreadStop() override {}
    void startCreateOptimizePatchesThread(PrinterType, QList<PatchInfo>) override
    {
        if (mFails)
            emit sgCreateOptimizePatchesComplete({});
    }

signals:
    void sgCreateOptimizePatchesComplete(QList<PatchInfo> patches);

private:
    bool mFails;
};

// The drying timer some ticks into its countdown as soon as it shows.
class TickedTimerView : public PrintTimerPageView
{
public:
    // updateTimeLabel runs mTicks times straight after the base showPage, as if that many ticks
    // had passed; DRYING_SECONDS + 1 ticks carries it one past the full count.
    TickedTimerView(BaseWizardPageComponentAreas& areas, int ticks) : PrintTimerPageView(areas), mTicks(ticks)
    {
    }
    void showPage(PageAction action) override
    {
        PrintTimerPageView::showPage(action);
        for (int i = 0; i < mTicks; ++i)
            updateTimeLabel();
    }

private:
    int mTicks;
};

// The chart page as a print leaves it: the chart part-way up to a slow print server, or taken by a printer
// that is stopped.
class PrintingChartView : public PrintChartPageView
{
public:
    PrintingChartView(BaseWizardPageComponentAreas& areas, bool stopped)
        : PrintChartPageView(areas), mStopped(stopped)
    {
    }
    // A stopped printer gets only the queue notice and returns before any progress is set;
    // otherwise the page waits with 3712 of 10148 sent, about 37 per cent.
    void showPage(PageAction action) override
    {
        PrintChartPageView::showPage(action);
        if (mStopped) {
            setPrintNotice(
                tr("The printer \"%1\" is stopped, so the chart waits in its queue until the printer "
                   "is started.")
                    .arg(QStringLiteral("Office_Color_CMYK")));
            return;
        }
        setPrintWaiting(true);
        setPrintProgress(3712, 10148);
    }

private:
    bool mStopped;
};

enum class Reading
{
    Start,
    Rejected,
    Read
};

// The measurement page with columns scanned as soon as it shows.
class ScannedMeasurementView : public PrintMeasurementPageView
{
public:
    ScannedMeasurementView(BaseWizardPageComponentAreas& areas, Reading reading)
        : PrintMeasurementPageView(areas), mReading(reading)
    {
    }
    // accepted is the number of columns marked measured, 10 patches each: all for Read, 2 for
    // Rejected, none for Start. For Rejected the next column, index 2, gets its fifth patch marked
    // as needing attention; only Read enables Next.
    void showPage(PageAction action) override
    {
        PrintMeasurementPageView::showPage(action);
        const int columns = int(columns_().size());
        const int accepted = mReading == Reading::Read ? columns : mReading == Reading::Rejected ? 2 : 0;
        for (int column = 0; column < accepted; ++column)
            setPatchState(column, QList<PatchState>(10, PatchMeasured));
        if (mReading == Reading::Rejected) {
            QList<PatchState> verdicts(10, PatchMeasured);
            verdicts[4] = PatchNeedsAttention;
            setPatchState(accepted, verdicts);
        }
        if (mReading == Reading::Read)
            onSetNextButtonEnabled(true);
    }

private:
    // Returns the base class's column list by reference; only its size is read.
    const QList<PatchColumnWidget*>& columns_() const { return columns(); }
    Reading mReading;
};

// The page node goes after a branch root, and the rig is given to the root's keepWithPage, the
// only place it is held once build returns.
WizardPageLauncher* treeWith(GalleryContext& context, ChartRig* rig, WizardPageLauncher* node)
{
    WizardPageLauncher* root = makeBranchRoot(context.areas, rig->data);
    root->addChildAfter(node);
    root->keepWithPage(rig);
    return root;
}

// The node of a page as the tree builder makes it: the common model part and its presenter beside the page's
// own model, view and presenter.
WizardPageLauncher* pageNode(ChartRig& rig, BaseWizardPageModel* base, IWizardPageView* view,
                             IWizardPageModel* model, IWizardPagePresenter* presenter)
{
    // The common presenter ties the base model to the view; the node takes it and the base model
    // through keepWithPage, while presenter, model and view go to the launcher itself.
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* node = new WizardPageLauncher(presenter, model, view, rig.data);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    return node;
}

// Only secondPass and the object name differ between the chart trees; the model gets null as its
// third argument.
WizardPageLauncher* chartNode(GalleryContext& context, ChartRig& rig, bool secondPass, const QString& name)
{
    auto* base = new BaseWizardPageModel(rig.data);
    auto* view = new PrintChartPageView(context.areas);
    view->setObjectName(name);
    auto* model = new PrintChartPageModel(base, rig.data, nullptr, BrondoSettings::getInstance(), secondPass);
    auto* presenter = new PrintChartPagePresenter(model, view);
    return pageNode(rig, base, view, model, presenter);
}

WizardPageLauncher* printingNode(GalleryContext& context, ChartRig& rig, bool stopped, const QString& name)
{
    auto* base = new BaseWizardPageModel(rig.data);
    // Always a first-pass chart; only the view subclass and its stopped flag set the state.
    auto* view = new PrintingChartView(context.areas, stopped);
    view->setObjectName(name);
    auto* model = new PrintChartPageModel(base, rig.data, nullptr, BrondoSettings::getInstance(), false);
    auto* presenter = new PrintChartPagePresenter(model, view);
    return pageNode(rig, base, view, model, presenter);
}

WizardPageLauncher* timerNode(GalleryContext& context, ChartRig& rig, int ticks, const QString& name)
{
    auto* base = new BaseWizardPageModel(rig.data);
    auto* view = new TickedTimerView(context.areas, ticks);
    view->setObjectName(name);
    // The model's last argument is false for both drying trees; the state comes only from the
    // view's ticks.
    auto* model = new PrintTimerPageModel(base, rig.data, false);
    auto* presenter = new PrintTimerPagePresenter(model, view);
    return pageNode(rig, base, view, model, presenter);
}

WizardPageLauncher* measurementNode(GalleryContext& context, ChartRig& rig, Reading reading,
                                    const QString& name)
{
    // A calibrated instrument at the measure position: the page keeps it.
    calibrate(*rig.instrument);
    turnDial(*rig.instrument, DIAL_POSITION_MEASURE);
    auto* base = new BaseWizardPageModel(rig.data);
    auto* view = new ScannedMeasurementView(context.areas, reading);
    view->setObjectName(name);
    // The driver is the rig's, by reference; each node gets a new ModelConfiguration and the rig's
    // colour transform.
    auto* model = new PrintMeasurementPageModel(base, rig.data, Utilities::getInstance(),
                                                *rig.instrument->driver, BrondoSettings::getInstance(),
                                                nullptr, new ModelConfiguration, &rig.transform);
    auto* presenter = new PrintMeasurementPagePresenter(view, model);
    return pageNode(rig, base, view, model, presenter);
}

WizardPageLauncher* generationNode(GalleryContext& context, ChartRig& rig, bool fails, const QString& name)
{
    auto* base = new BaseWizardPageModel(rig.data);
    auto* view = new PrintGenerateOptimizePageView(context.areas);
    view->setObjectName(name);
    // The worker is kept with the page so it lives as long as the model that calls it; its fails
    // flag decides between busy and failed.
    auto* worker = new GalleryChartWorker(fails);
    // This model takes the branch data by pointer, unlike the other pages here.
    auto* model = new PrintGenerateOptimizePageModel(base, &rig.data, worker, new ModelConfiguration,
                                                     BrondoSettings::getInstance());
    auto* presenter = new PrintGenerateOptimizePagePresenter(model, view);
    WizardPageLauncher* node = pageNode(rig, base, view, model, presenter);
    node->keepWithPage(worker);
    return node;
}

// Each build makes a new ChartRig, so a tree never sees another's changes; the page callback may
// change the rig, for example measure the first chart, before it makes the node.
GalleryTree printerTree(const QString& name,
                        std::function<WizardPageLauncher*(GalleryContext&, ChartRig&)> page)
{
    GalleryTree tree;
    tree.name = name;
    tree.branch = PrinterBranch;
    tree.build = [page](GalleryContext& context) {
        auto* rig = new ChartRig;
        return treeWith(context, rig, page(context, *rig));
    };
    return tree;
}

} // namespace

// Each tree is marked as the printer branch, by printerTree or by hand, and builds nothing until
// its build runs.
void addPrinterChartTrees(QList<GalleryTree>& trees)
{
    trees.append(
        printerTree(QStringLiteral("printer-first-chart"), [](GalleryContext& context, ChartRig& rig) {
            return chartNode(context, rig, false, QStringLiteral("PrintChartPage-first"));
        }));
    trees.append(
        printerTree(QStringLiteral("printer-second-chart"), [](GalleryContext& context, ChartRig& rig) {
            // The second chart is made from measured first-chart patches, so the measurement comes
            // first.
            rig.measureFirstChart();
            rig.data.secondChartPatches =
                rig.profiles.getOptimizedReferenceValues(rig.data.firstChartPatches, true);
            return chartNode(context, rig, true, QStringLiteral("PrintChartPage-second"));
        }));
    trees.append(
        printerTree(QStringLiteral("printer-spot-chart"), [](GalleryContext& context, ChartRig& rig) {
            // A spot chart for an existing profile: the second chart is the first 24 first-chart
            // patches.
            rig.data.spotMode = true;
            rig.data.newProfile = false;
            rig.data.secondChartPatches = rig.data.firstChartPatches.mid(0, 24);
            return chartNode(context, rig, true, QStringLiteral("PrintChartPage-spot"));
        }));
    trees.append(
        printerTree(QStringLiteral("printer-chart-uploading"), [](GalleryContext& context, ChartRig& rig) {
            return printingNode(context, rig, false, QStringLiteral("PrintChartPage-uploading"));
        }));
    trees.append(
        printerTree(QStringLiteral("printer-chart-stopped"), [](GalleryContext& context, ChartRig& rig) {
            return printingNode(context, rig, true, QStringLiteral("PrintChartPage-stopped"));
        }));
    trees.append(printerTree(QStringLiteral("printer-drying"), [](GalleryContext& context, ChartRig& rig) {
        return timerNode(context, rig, 150, QStringLiteral("PrintTimerPage-counting"));
    }));
    trees.append(
        printerTree(QStringLiteral("printer-drying-done"), [](GalleryContext& context, ChartRig& rig) {
            return timerNode(context, rig, PrintTimerPageView::DRYING_SECONDS + 1,
                             QStringLiteral("PrintTimerPage-done"));
        }));
    // The tree name is the text after the first dash: "PrintMeasurementPage-rejected" gives
    // "printer-measurement-rejected".
    const struct
    {
        const char* name;
        Reading reading;
    } readings[] = {{"PrintMeasurementPage-start", Reading::Start},
                    {"PrintMeasurementPage-rejected", Reading::Rejected},
                    {"PrintMeasurementPage-read", Reading::Read}};
    for (const auto& entry : readings) {
        const QString name = QString::fromLatin1(entry.name);
        const Reading reading = entry.reading;
        // name and reading are captured by value, since the loop entry is gone by the time build
        // runs.
        trees.append(printerTree(QStringLiteral("printer-measurement-") + name.section(QLatin1Char('-'), 1),
                                 [name, reading](GalleryContext& context, ChartRig& rig) {
                                     return measurementNode(context, rig, reading, name);
                                 }));
    }
    trees.append(
        printerTree(QStringLiteral("printer-generating"), [](GalleryContext& context, ChartRig& rig) {
            // The generation page starts from a measured first chart.
            rig.measureFirstChart();
            return generationNode(context, rig, false, QStringLiteral("PrintGenerateOptimizePage-busy"));
        }));
    // After the first chart's measurement, so that Back leads somewhere.
    GalleryTree failed;
    failed.name = QStringLiteral("printer-generating-error");
    failed.branch = PrinterBranch;
    // Built by hand rather than through printerTree, since its root takes two pages; the rig is
    // made and kept the same way.
    failed.build = [](GalleryContext& context) {
        auto* rig = new ChartRig;
        WizardPageLauncher* root = makeBranchRoot(context.areas, rig->data);
        // .node takes the launcher out of what makeTestPage returns.
        root->addChildAfter(makeTestPage(context.areas, rig->data, QStringLiteral("Measure 1st Test Chart"),
                                         QStringLiteral("TestMeasurePage"))
                                .node);
        root->addChildAfter(
            generationNode(context, *rig, true, QStringLiteral("PrintGenerateOptimizePage-error")));
        root->keepWithPage(rig);
        return root;
    };
    trees.append(failed);
}

#include "PrinterChartTrees.moc"
