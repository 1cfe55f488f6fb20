/*
 * Builds test wizard pages in the same shape as real ones: a TestPageModel, a standard or custom
 * view, and a BaseWizardPagePresenter, all joined in a WizardPageLauncher node. The eager
 * factories create the view and presenter at once. The on-demand factories instead give the
 * launcher a lambda that creates the view, attaches the presenter to the node and records the
 * view's name in *made when the tree first asks for it. The model's show flag decides whether the
 * page joins the walk. The views signal sgPageShown and sgPageHiding around their visibility
 * changes.
 */
#include "TestPages.h"

#include "BaseWizardPagePresenter.h"
#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "WizardPageLauncher.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Installs a vertical layout with equal margins on page, a bold 20-pixel Arial heading named
// "pageHeading", a wrapping description and a trailing stretch that keeps both at the top.
// TestCustomPageView later reaches this same layout through layout() to add its button.
void addBody(QWidget* page, const QString& title, int margin)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(12);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("pageHeading"));
    QFont font = heading->font();
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(20);
    font.setBold(true);
    heading->setFont(font);
    auto* text = new QLabel(QStringLiteral("A test page of the wizard framework. It stands where a page of "
                                           "the branch will stand, with the frame's header, footer and "
                                           "side-panel title."),
                            page);
    text->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch(1);
}

} // namespace

TestPageModel::TestPageModel(BaseWizardBranchData& branchData) : BaseWizardPageModel(branchData) {}

// The action is ignored: the page takes part in the walk exactly while show is true.
bool TestPageModel::shouldShowPage(PageAction)
{
    return show;
}

void TestPageModel::onPageShown(PageAction pageAction)
{
    // Each arrival is recorded before the base handling runs, so tests can check the sequence of
    // actions the page was shown with.
    shownActions.append(pageAction);
    BaseWizardPageModel::onPageShown(pageAction);
}

void TestPageModel::change(bool showPage)
{
    // The flag is set before the signal goes out, so a recalculation triggered by it already reads
    // the new value through shouldShowPage.
    show = showPage;
    emit sgRecalculatePageNumbers();
}

TestPageView::TestPageView(BaseWizardPageComponentAreas& areas, const QString& title,
                           const QString& branchTitle)
    : WizardViewWidget(areas), mBranchTitle(branchTitle)
{
    // Standard pages use a 24-pixel margin, while custom pages use 40 because they fill the whole
    // window area.
    addBody(this, title, 24);
    setPageTitleText(title);
    setBranchTitleText(branchTitle);
    // Signal-to-signal connections re-emit the frame's footer clicks as this view's own Next and
    // Previous signals.
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &TestPageView::sgNextPageClicked);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &TestPageView::sgPreviousPageClicked);
}

void TestPageView::showPage(PageAction pageAction)
{
    // The page becomes visible before sgPageShown, so listeners already find it on screen.
    setVisible(true);
    emit sgPageShown(pageAction);
}

void TestPageView::setDeviceName(const QString& name)
{
    deviceName = name;
    setBranchDeviceName(name);
}

void TestPageView::setStepNumberText(const QString& text)
{
    stepText = text;
    setPageStepNumberText(text);
}

void TestPageView::hidePage()
{
    // sgPageHiding goes out while the page is still visible, and only then is the page hidden.
    emit sgPageHiding();
    setVisible(false);
}

TestCustomPageView::TestCustomPageView(BaseWizardPageComponentAreas& areas, const QString& title)
    : CustomViewWidget(areas)
{
    addBody(this, title, 40);
    auto* next = new QPushButton(QStringLiteral("Next"), this);
    next->setObjectName(QStringLiteral("btnNext"));
    next->setMinimumWidth(120);
    // The button comes after addBody's stretch, so it sits at the bottom, right-aligned.
    layout()->addWidget(next);
    layout()->setAlignment(next, Qt::AlignRight);
    connect(next, &QPushButton::clicked, this, &TestCustomPageView::sgNextPageClicked);
}

void TestCustomPageView::showPage(PageAction pageAction)
{
    setVisible(true);
    emit sgPageShown(pageAction);
}

void TestCustomPageView::hidePage()
{
    emit sgPageHiding();
    setVisible(false);
}

TestPage makeTestPage(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data, const QString& title,
                      const QString& name)
{
    TestPage page;
    page.model = new TestPageModel(data);
    auto* view = new TestPageView(areas, title, data.branchName);
    // An empty name falls back to the title: for example, title "Start" with no name gives the
    // object name "Start".
    view->setObjectName(name.isEmpty() ? title : name);
    page.view = view;
    // The presenter is built over this model and view, and the launcher receives presenter, model,
    // view and branch data together.
    page.node = new WizardPageLauncher(new BaseWizardPagePresenter(page.model, view), page.model, view, data);
    return page;
}

TestPage makeCustomTestPage(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                            const QString& title, const QString& name)
{
    TestPage page;
    page.model = new TestPageModel(data);
    auto* view = new TestCustomPageView(areas, title);
    view->setObjectName(name.isEmpty() ? title : name);
    // Unlike makeTestPage, page.view is left null here; the custom view is reachable only through
    // the node.
    page.node = new WizardPageLauncher(new BaseWizardPagePresenter(page.model, view), page.model, view, data);
    return page;
}

WizardPageLauncher* makeBranchRoot(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data)
{
    auto* model = new BranchSelectorPageModel(data, true);
    auto* view = new BranchSelectorPageView(areas, model);
    view->setObjectName(QStringLiteral("BranchSelectorPage"));
    // Uses the launcher constructor that takes only model, view and data, with no
    // BaseWizardPagePresenter.
    return new WizardPageLauncher(model, view, data);
}

namespace {

// A test page whose view (with the common presenter) is made by makeView when the tree needs it.
template <typename MakeView>
TestPage testPageOnDemand(BaseWizardBranchData& data, const QString& name, QStringList* made,
                          MakeView makeView)
{
    TestPage page;
    page.model = new TestPageModel(data);
    TestPageModel* model = page.model;
    page.node = new WizardPageLauncher(
        model,
        [model, name, made, makeView](WizardPageLauncher& node) mutable -> IWizardPageViewBase* {
            // Runs when the launcher first needs a view: it creates the view, names it, gives the
            // node its presenter and returns the view to the launcher.
            auto* view = makeView();
            view->setObjectName(name);
            node.setPresenter(new BaseWizardPagePresenter(model, view));
            // made may be null, in which case no names are recorded.
            if (made)
                made->append(name);
            return view;
        },
        data);
    return page;
}

} // namespace

TestPage makeTestPageOnDemand(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                              const QString& title, QStringList* made)
{
    // The lambda holds a copy of areas taken when this factory is called, and it reads
    // data.branchName only when the view is actually built.
    return testPageOnDemand(data, title, made, [areas, title, &data]() mutable {
        return new TestPageView(areas, title, data.branchName);
    });
}

TestPage makeCustomTestPageOnDemand(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                                    const QString& title, QStringList* made)
{
    return testPageOnDemand(data, title, made,
                            [areas, title]() mutable { return new TestCustomPageView(areas, title); });
}

WizardPageLauncher* makeBranchRootOnDemand(BaseWizardPageComponentAreas& areas, BaseWizardBranchData& data,
                                           QStringList* made)
{
    auto* model = new BranchSelectorPageModel(data, true);
    return new WizardPageLauncher(
        model,
        [areas, model, made](WizardPageLauncher&) mutable -> IWizardPageViewBase* {
            auto* view = new BranchSelectorPageView(areas, model);
            view->setObjectName(QStringLiteral("BranchSelectorPage"));
            if (made)
                made->append(model->branchData().branchName);
            return view;
        },
        data);
}
