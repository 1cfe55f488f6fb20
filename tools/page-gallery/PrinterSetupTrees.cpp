/*
 * Builds gallery trees for the printer setup page in five states. Each tree gets a fixed printer
 * list whose contents, and whether it ever reports being ready, depend on the state. fillPage
 * hooks the model's printer-list signal so that, once the combo box holds two entries, it picks a
 * printer and names a paper, or picks optimisation. Building the Chosen tree also draws the first
 * CMYK and RGB charts into the --out folder. The list, the services and the branch data are kept
 * with the root, so they are released together with the tree.
 */
#include "GalleryTrees.h"

#include "ChartLayout.h"
#include "IPrinterListModel.h"
#include "MeasurementLogger.h"
#include "PrintPatchesUtility.h"
#include "PrintSetupPageModel.h"
#include "PrintSetupPageView.h"
#include "PrinterBranchData.h"
#include "ProfileSDKWrapper.h"
#include "ProfileUtility.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSize>

#include <memory>

namespace {

// A printer list that answers a fixed list: still searching, nothing found, or two printers; a printer
// listed only is being read and never answers.
class GalleryPrinterList : public IPrinterListModel
{
    Q_OBJECT

public:
    explicit GalleryPrinterList(QList<PrinterInfo> printers, bool searching)
        : mPrinters(std::move(printers)), mSearching(searching)
    {
    }
    // Returns pointers into mPrinters, which no member changes after construction, so the pointers
    // stay valid while the list lives.
    QList<PrinterInfo*> getPrinterList() override
    {
        QList<PrinterInfo*> list;
        for (PrinterInfo& info : mPrinters)
            list << &info;
        return list;
    }
    // The search has ended before the page is shown (unless it is still searching).
    void getPrinterListAsync() override
    {
        if (!mSearching)
            emit sgPrinterListReady();
    }
    // Returns listedOnly of the first printer with the given name, and false for a name not in the
    // list.
    bool readPrinter(const QString& name) override
    {
        for (const PrinterInfo& info : std::as_const(mPrinters)) {
            if (info.name == name)
                return info.listedOnly;
        }
        return false;
    }

signals:
    void sgPrinterListReady();

private:
    QList<PrinterInfo> mPrinters;
    bool mSearching;
};

enum class State
{
    Searching,
    NoPrinter,
    Chosen,
    Reading,
    Optimize
};

// Reads the raw arguments and finds only the form where the folder is the next argument. "--out
// DIR" gives DIR; a missing option, or one that is the last argument, gives an empty string.
QString outFolder()
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// profiles holds &wrapper, so wrapper must stay declared first to be built first. For the same
// reason the struct must stay where it was created and not be copied or moved.
struct Services
{
    ProfileSDKWrapper wrapper{MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")),
                              Utilities::getInstance()};
    ProfileUtility profiles{&wrapper,
                            MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")),
                            nullptr, Utilities::getInstance()};
};

void fillPage(PrintSetupPageModel* model, PrintSetupPageView* view, State state);

WizardPageLauncher* buildSetupTree(GalleryContext& context, State state)
{
    auto* data = new PrinterBranchData;
    data->selected = true;
    data->firstBranch = true;
    data->lastBranch = true;
    QList<PrinterInfo> printers;
    // Searching and NoPrinter get an empty list. The other states get two printers, and in Reading
    // only the first is marked listed-only.
    if (state != State::Searching && state != State::NoPrinter) {
        printers << PrinterInfo(QStringLiteral("Office_Laser"), PRINTER_CMYK, true)
                 << PrinterInfo(QStringLiteral("Lab Inkjet (Virtual Lab, emulated)"), PRINTER_CMYK, true);
        // A queue of an office server: its driver is read once it is picked.
        printers.first().listedOnly = state == State::Reading;
    }
    auto* list = new GalleryPrinterList(printers, state == State::Searching);
    auto* services = new Services;
    WizardPageLauncher* root = makeBranchRoot(context.areas, *data);
    auto* base = new BaseWizardPageModel(*data);
    // The model gets pointers into the heap Services, which the root keeps alive for as long as
    // the page.
    auto* model = new PrintSetupPageModel(*data, list, nullptr, &services->profiles, &services->profiles,
                                          Utilities::getInstance(), &services->wrapper, nullptr, nullptr);
    auto* view = new PrintSetupPageView(base, model, context.areas);
    // The connection is made before the node exists, so it is in place by the time the page asks
    // for its printer list.
    fillPage(model, view, state);
    auto* node = new WizardPageLauncher(model, view, *data);
    node->keepWithPage(base);
    root->addChildAfter(node);
    root->keepWithPage(list);
    root->keepWithPage(services);
    root->keepWithPage(data);
    return root;
}

// The page as the user leaves it: a printer chosen and a paper named, or optimisation chosen. The choices
// are made when the page receives its printer list, after it has cleared itself on entry.
void fillPage(PrintSetupPageModel* model, PrintSetupPageView* view, State state)
{
    // The flag is shared by every copy of the lambda, so the choices are made only once even if
    // the list arrives again.
    auto filled = std::make_shared<bool>(false);
    QObject::connect(model, &PrintSetupPageModel::sgPrinterList, view, [view, state, filled] {
        const Ui_PrintSetupPage& ui = view->form();
        // This skips lists the user cannot choose from. In the Searching and NoPrinter states the
        // combo never holds two entries, so nothing is filled in.
        if (*filled || ui.cbPrinterNames->count() < 2)
            return;
        *filled = true;
        if (state == State::Chosen || state == State::Reading) {
            ui.cbPrinterNames->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt emits only for user picks. It is
            // emitted here so the page handles index 1 as if the user had chosen it.
            emit ui.cbPrinterNames->activated(1);
            ui.txtPaperName->setText(QStringLiteral("Premium Glossy"));
        } else if (state == State::Optimize) {
            ui.rbOptimizeExisting->click();
        }
    });
}

// The first chart of a CMYK printer as it is printed on letter paper, and the same as an RGB chart.
void saveFirstCharts()
{
    const QString folder = outFolder();
    // Without --out no chart is drawn.
    if (folder.isEmpty())
        return;
    Services services;
    int count = 0;
    // US Letter in points, 612 by 792, is the page the charts are laid out on.
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    const QString slug = QStringLiteral("Tandrel Studio - Office_Laser - Premium Glossy - first chart");
    const QList<ChartRaster> cmyk = PrintPatchesUtility::renderChart(
        services.profiles.getReferenceValues(&count, true), PRINTER_CMYK, letter, slug, false);
    // Only the first raster of each chart is saved, and an empty result saves nothing.
    if (!cmyk.isEmpty())
        cmyk.first().toImage().save(QDir(folder).filePath(QStringLiteral("PrinterFirstChartCmyk.png")));
    const QList<ChartRaster> rgb = PrintPatchesUtility::renderChart(
        services.profiles.getReferenceValues(&count, false), PRINTER_RGB, letter, slug, false);
    if (!rgb.isEmpty())
        rgb.first().toImage().save(QDir(folder).filePath(QStringLiteral("PrinterFirstChartRgb.png")));
}

} // namespace

void addPrinterSetupTrees(QList<GalleryTree>& trees)
{
    const struct
    {
        const char* name;
        State state;
    } states[] = {{"printer-setup-searching", State::Searching},
                  {"printer-setup-no-printer", State::NoPrinter},
                  {"printer-setup-chosen", State::Chosen},
                  {"printer-setup-reading", State::Reading},
                  {"printer-setup-optimize", State::Optimize}};
    for (const auto& entry : states) {
        GalleryTree tree;
        tree.name = QString::fromLatin1(entry.name);
        tree.branch = PrinterBranch;
        const State state = entry.state;
        // The charts are drawn again each time the Chosen tree is built, before its page exists.
        tree.build = [state](GalleryContext& context) {
            if (state == State::Chosen)
                saveFirstCharts();
            return buildSetupTree(context, state);
        };
        tree.withHomeConfirmation = state == State::Chosen;
        trees.append(tree);
    }
}

#include "PrinterSetupTrees.moc"
