// The printer branch's last pages: the save page in each of its states, the desktop-publishing page, and
// the pages no tree of the program places (optimisation question, validation results, save options with
// and without the paper warning, CxF palette upload).
#include "GalleryTrees.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "BrondoSettings.h"
#include "CXF2Parser.h"
#include "DeviceProfileRecordManager.h"
#include "IProfileCreateThread.h"
#include "Logger.h"
#include "MeasurementLogger.h"
#include "PrintDTPPageModel.h"
#include "PrintDTPPageView.h"
#include "PrintOptimizePageModel.h"
#include "PrintOptimizePagePresenter.h"
#include "PrintOptimizePageView.h"
#include "PrintSaveOptionsPageModel.h"
#include "PrintSaveOptionsPagePresenter.h"
#include "PrintSaveOptionsPageView.h"
#include "PrintSavePageModel.h"
#include "PrintSavePagePresenter.h"
#include "PrintSavePageView.h"
#include "PrintUploadCXFPageModel.h"
#include "PrintUploadCXFPageView.h"
#include "PrintValidateResultFailurePageModel.h"
#include "PrintValidateResultFailurePagePresenter.h"
#include "PrintValidateResultFailurePageView.h"
#include "PrintValidateResultPageModel.h"
#include "PrintValidateResultPagePresenter.h"
#include "PrintValidateResultPageView.h"
#include "PrinterBranchData.h"
#include "ProfileSDKWrapper.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Chooses what the save tree does once the page is shown and how its worker answers: Ready does
// nothing, NameEmpty clears the name field, and Building, Complete and Failed press Save, after
// which only Complete and Failed get an answer.
enum class SaveState
{
    Ready,
    NameEmpty,
    Building,
    Complete,
    Failed
};

// A profile worker that builds nothing: it answers at once with the result it was given, or never.
class GalleryWorker : public QObject, public IProfileCreateThread
{
    Q_OBJECT

public:
    // The state is fixed at construction, and only startCreateOptimizedProfileThread looks at it.
    explicit GalleryWorker(SaveState state) : mState(state) {}
    void waitForThreadStop() override {}
    void startCreateProfileThread(PrinterType, QList<PatchInfo>, QString const&) override {}
    // Only the optimised-profile start answers, and it does so from within the call. Complete
    // emits true, Failed emits false, and Ready, NameEmpty and Building emit nothing. A Building
    // page that has pressed Save therefore keeps waiting for as long as it is shown.
    void startCreateOptimizedProfileThread(PrinterBranchData&) override
    {
        if (mState == SaveState::Complete || mState == SaveState::Failed)
            emit sgProfileCreationComplete(mState == SaveState::Complete);
    }
    void startCreateDisplayProfileThread(DisplayBranchData&) override {}

signals:
    void sgProfileCreationComplete(bool success);

private:
    SaveState mState;
};

// A run of the lab's printer on the paper; the papers of the trees differ, so that the records the walks
// write never show as a paper in use elsewhere.
PrinterBranchData* newRun(WizardPageLauncher*& root, GalleryContext& context,
                          const QString& paper = QStringLiteral("Premium Glossy"))
{
    // The branch data lives on the heap and is handed to the root through keepWithPage, so it
    // lasts as long as the tree that reads it.
    auto* data = new PrinterBranchData;
    data->selected = true;
    data->firstBranch = true;
    data->lastBranch = true;
    data->deviceName = QStringLiteral("Lab Inkjet (Virtual Lab, emulated)");
    data->paperType = paper;
    data->printerType = PRINTER_CMYK;
    // The file name is built from the paper, so "Baryta Satin" gives "Lab Inkjet_Baryta
    // Satin.icc".
    data->profileFileName = QStringLiteral("Lab Inkjet_") + paper + QStringLiteral(".icc");
    // The root is returned through the reference parameter, so each caller gets both the root and
    // the data from one call.
    root = makeBranchRoot(context.areas, *data);
    root->keepWithPage(data);
    return data;
}

// Builds a branch root with one save page under it. The worker, the base model and the base
// presenter are tied to the page's node, because the model holds the worker by reference and must
// not outlive it.
WizardPageLauncher* buildSaveTree(GalleryContext& context, SaveState state)
{
    WizardPageLauncher* root = nullptr;
    PrinterBranchData* data = newRun(root, context);
    auto* worker = new GalleryWorker(state);
    auto* base = new BaseWizardPageModel(*data);
    auto* view = new PrintSavePageView(context.areas);
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* model = new PrintSavePageModel(base, *data, *worker, nullptr,
                                         *DeviceProfileRecordManager::getInstance(), false);
    auto* presenter = new PrintSavePagePresenter(model, view);
    // After the model has filled the page: the user's action of the state.
    QObject::connect(view, &PrintSavePageView::sgPageShown, view, [view, state] {
        if (state == SaveState::NameEmpty)
            view->form().txtProfileName->clear();
        else if (state != SaveState::Ready)
            view->form().btnSave->click();
    });
    auto* node = new WizardPageLauncher(presenter, model, view, *data);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    node->keepWithPage(worker);
    // The save page is the root's only child here.
    root->addChildAfter(node);
    return root;
}

// Holds the wrapper on the heap so its address stays fixed for the model that keeps a reference to
// it. The struct is released with the root.
struct Services
{
    ProfileSDKWrapper wrapper{MeasurementLogger::getInstance(QStringLiteral("MeasuredPatchesLogger.txt")),
                              Utilities::getInstance()};
};

// The desktop-publishing page has no presenter: the view takes the base model and the page model
// itself, and the node is built without a presenter.
WizardPageLauncher* buildDtpTree(GalleryContext& context)
{
    WizardPageLauncher* root = nullptr;
    PrinterBranchData* data = newRun(root, context);
    auto* services = new Services;
    auto* base = new BaseWizardPageModel(*data);
    auto* model = new PrintDTPPageModel(*data, *DeviceProfileRecordManager::getInstance(), services->wrapper,
                                        Logger::getInstance(QStringLiteral("DisplayLogger.txt")));
    auto* view = new PrintDTPPageView(base, model, context.areas);
    auto* node = new WizardPageLauncher(model, view, *data);
    node->keepWithPage(base);
    root->addChildAfter(node);
    // The services are kept on the root rather than the node, so they outlast the page whose model
    // refers to the wrapper.
    root->keepWithPage(services);
    return root;
}

// Builds one page node that is not yet attached, for pages made of a base model, a base presenter
// and a model/view/presenter triple. Extra arguments are copied by value and passed to the model
// after the base and the branch data.
template <typename Model, typename View, typename Presenter, typename... Extra>
WizardPageLauncher* standardPage(GalleryContext& context, PrinterBranchData& data, Extra... extra)
{
    auto* base = new BaseWizardPageModel(data);
    auto* view = new View(context.areas);
    auto* basePresenter = new BaseWizardPagePresenter(base, view);
    auto* model = new Model(base, data, extra...);
    Presenter* presenter = nullptr;
    // Presenters differ in argument order, and the check picks the order at compile time. A
    // Presenter(Model*, View*) is built as (model, view); any other is built as (view, model).
    if constexpr (std::is_constructible_v<Presenter, Model*, View*>)
        presenter = new Presenter(model, view);
    else
        presenter = new Presenter(view, model);
    auto* node = new WizardPageLauncher(presenter, model, view, data);
    node->keepWithPage(basePresenter);
    node->keepWithPage(base);
    return node;
}

// Optimisation question, validation failure (going on), save options.
WizardPageLauncher* buildOptionalTree(GalleryContext& context)
{
    WizardPageLauncher* root = nullptr;
    // The three pages are added to one root one after another, all sharing the same branch data.
    PrinterBranchData* data = newRun(root, context, QStringLiteral("Baryta Satin"));
    root->addChildAfter(
        standardPage<PrintOptimizePageModel, PrintOptimizePageView, PrintOptimizePagePresenter>(context,
                                                                                                *data));
    root->addChildAfter(standardPage<PrintValidateResultFailurePageModel, PrintValidateResultFailurePageView,
                                     PrintValidateResultFailurePagePresenter>(context, *data));
    root->addChildAfter(
        standardPage<PrintSaveOptionsPageModel, PrintSaveOptionsPageView, PrintSaveOptionsPagePresenter>(
            context, *data,
            static_cast<IDeviceProfileRecordManager*>(DeviceProfileRecordManager::getInstance())));
    return root;
}

WizardPageLauncher* buildValidationPassedTree(GalleryContext& context)
{
    WizardPageLauncher* root = nullptr;
    PrinterBranchData* data = newRun(root, context);
    // The flag is set before the page model is built, so the model sees a passed validation from
    // the start.
    data->validationPassed = true;
    root->addChildAfter(standardPage<PrintValidateResultPageModel, PrintValidateResultPageView,
                                     PrintValidateResultPagePresenter>(context, *data));
    return root;
}

// The save options of a paper the printer has a profile for: the warning shows.
WizardPageLauncher* buildPaperInUseTree(GalleryContext& context)
{
    WizardPageLauncher* root = nullptr;
    PrinterBranchData* data = newRun(root, context, QStringLiteral("Matte Proof"));
    // A copy of the run is recorded with the manager before the save-options model is built, so
    // that model finds a record for this printer and paper. The paper "Matte Proof" is used by
    // this tree alone.
    PrinterBranchData earlier(*data);
    DeviceProfileRecordManager::getInstance()->updatePrinterProfileRecord(earlier);
    root->addChildAfter(
        standardPage<PrintSaveOptionsPageModel, PrintSaveOptionsPageView, PrintSaveOptionsPagePresenter>(
            context, *data,
            static_cast<IDeviceProfileRecordManager*>(DeviceProfileRecordManager::getInstance())));
    return root;
}

WizardPageLauncher* buildUploadTree(GalleryContext& context)
{
    WizardPageLauncher* root = nullptr;
    PrinterBranchData* data = newRun(root, context);
    // Spot mode is set before the model is built, so the upload model starts in that mode.
    data->spotMode = true;
    auto* base = new BaseWizardPageModel(*data);
    auto* model = new PrintUploadCXFPageModel(*data, new CXF2Parser, nullptr, nullptr,
                                              Utilities::getInstance(), nullptr);
    auto* view = new PrintUploadCXFPageView(base, model, context.areas);
    auto* node = new WizardPageLauncher(model, view, *data);
    node->keepWithPage(base);
    root->addChildAfter(node);
    return root;
}

// Every tree added through this function belongs to the printer branch, and it is built only when
// the gallery calls build.
void addTree(QList<GalleryTree>& trees, const char* name,
             std::function<WizardPageLauncher*(GalleryContext&)> build)
{
    GalleryTree tree;
    tree.name = QString::fromLatin1(name);
    tree.branch = PrinterBranch;
    tree.build = std::move(build);
    trees.append(tree);
}

} // namespace

void addPrinterFinishTrees(QList<GalleryTree>& trees)
{
    const struct
    {
        const char* name;
        SaveState state;
    } saveStates[] = {{"printer-save-ready", SaveState::Ready},
                      {"printer-save-name-empty", SaveState::NameEmpty},
                      {"printer-save-building", SaveState::Building},
                      {"printer-save-complete", SaveState::Complete},
                      {"printer-save-failed", SaveState::Failed}};
    // The five save trees differ only in name and SaveState. The state is copied into a local so
    // that the lambda captures it by value and not the loop entry.
    for (const auto& entry : saveStates) {
        const SaveState state = entry.state;
        addTree(trees, entry.name,
                [state](GalleryContext& context) { return buildSaveTree(context, state); });
    }
    addTree(trees, "printer-dtp", buildDtpTree);
    addTree(trees, "printer-optional", buildOptionalTree);
    addTree(trees, "printer-validation-passed", buildValidationPassedTree);
    addTree(trees, "printer-save-options-paper-in-use", buildPaperInUseTree);
    addTree(trees, "printer-palette-upload", buildUploadTree);
}

#include "PrinterFinishTrees.moc"
