/*
 * Supports launcher tests by building the real launcher model and window around a controller
 * factory whose wizards get a fixed small page tree, then driving that wizard by clicking
 * on-screen buttons. Each controller the model asks for gets its own TreeFactory, which builds a
 * Start page with a display branch of two pages and a printer branch of one, and records the views
 * it made in the owning factory's trees. LauncherFixture collects exit codes through
 * ApplicationExit, finds the page on screen, and clicks next, home and the home warning's Ok,
 * settling events after each click. Its destructor drops the window, then the model, then the
 * factory.
 */
#include "LauncherTestSupport.h"

#include "ApplicationExit.h"
#include "BaseLauncherPresenter.h"
#include "BaseViewWidget.h"
#include "HomeWarningView.h"
#include "TestPages.h"
#include "WizardController.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

// Builds only the combined printer-and-display tree; the other three builders return null. areas
// is stored by value in mAreas.
class TestControllerFactory::TreeFactory : public IWizardLauncherFactory
{
public:
    TreeFactory(TestControllerFactory& owner, const BaseWizardPageComponentAreas& areas)
        : mOwner(owner), mAreas(areas)
    {
    }

    IWizardPageLauncher* buildPrinterAndDisplayBranchLaunchers(PrinterBranchData& printer,
                                                               DisplayBranchData& display) override
    {
        // Start is made with makeCustomTestPage and its view is recorded through its node. The
        // display root then gets Display 1 and Display 2, the printer root gets Printer 1, and
        // both roots are added after Start, display first. Every call appends its record to the
        // owner's trees.
        BuiltTree built;
        TestPage start =
            makeCustomTestPage(mAreas, display, QStringLiteral("Start"), QStringLiteral("StartPage"));
        built.views.append(dynamic_cast<QObject*>(start.node->view()));
        WizardPageLauncher* root = start.node;
        WizardPageLauncher* displayRoot = makeBranchRoot(mAreas, display);
        for (const QString& title : {QStringLiteral("Display 1"), QStringLiteral("Display 2")}) {
            TestPage page = makeTestPage(mAreas, display, title);
            built.views.append(page.view);
            displayRoot->addChildAfter(page.node);
        }
        WizardPageLauncher* printerRoot = makeBranchRoot(mAreas, printer);
        TestPage printerPage = makeTestPage(mAreas, printer, QStringLiteral("Printer 1"));
        built.views.append(printerPage.view);
        printerRoot->addChildAfter(printerPage.node);
        root->addChildAfter(displayRoot);
        root->addChildAfter(printerRoot);
        mOwner.trees.append(built);
        return root;
    }
    IWizardPageLauncher* buildPrinterBranchLaunchers(PrinterBranchData&) override { return nullptr; }
    IWizardPageLauncher* buildDisplayBranchLaunchers(DisplayBranchData&) override { return nullptr; }
    IWizardPageLauncher* buildDisplayBranchWithMenuLaunchers(DisplayBranchData&) override { return nullptr; }

private:
    TestControllerFactory& mOwner;
    BaseWizardPageComponentAreas mAreas;
};

TestControllerFactory::TestControllerFactory() = default;

// Members are destroyed after this body and QObject children only after that, so without the
// deletion below the controllers would outlive the tree factories they hold references to.
TestControllerFactory::~TestControllerFactory()
{
    // The controllers (children) use the tree factories: they go first.
    qDeleteAll(findChildren<WizardController*>(Qt::FindDirectChildrenOnly));
}

// Each call adds a TreeFactory for these areas and a controller that is parented to this factory
// and listed in controllers; the driver argument is unused.
IWizardController* TestControllerFactory::buildWizardController(BaseWizardPageComponentAreas& areas,
                                                                IBrondoDriver*)
{
    mTreeFactories.push_back(std::make_unique<TreeFactory>(*this, areas));
    auto* controller = new WizardController(*mTreeFactories.back(), this);
    controllers.append(controller);
    return controller;
}

// Every code passed to the exit handler is appended to exitCodes. Only with startWizard is the
// presenter given the model and window and the window shown; whether exposure succeeded is not
// checked.
LauncherFixture::LauncherFixture(SolutionEnum edition, bool startWizard)
    : utilities(edition), display(BrondoSettings::getInstance(), &utilities), rootModel(printer),
      factory(std::make_unique<TestControllerFactory>())
{
    ApplicationExit::setHandler([this](int code) { exitCodes.append(code); });
    model = std::make_unique<PhotoMenuLauncherModel>(&rootModel, factory.get(), display, printer,
                                                     BrondoSettings::getInstance(), records, utilities,
                                                     profiling, profiling, nullptr, nullptr, true);
    window = std::make_unique<PhotoMenuLauncherView>(nullptr, utilities, BrondoSettings::getInstance(),
                                                     model.get(), nullptr);
    if (startWizard) {
        BaseLauncherPresenter::instance()->setModelView(model.get(), window.get());
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
    }
    settle();
}

LauncherFixture::~LauncherFixture()
{
    // Shut-down's order: the window, then the launcher model.
    window.reset();
    model.reset();
    factory.reset();
    // Deletes queued by the teardown are run before the exit handler is cleared.
    settle();
    ApplicationExit::setHandler({});
}

// processEvents does not run deleteLater requests queued outside a running event loop, so they are
// sent explicitly before and after; the second pass catches those queued while events were
// processed.
void LauncherFixture::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Looks among the direct BaseViewWidget children of the branch page area and of stack page 1 for
// the first one that is visible and inside the stack's current page; returns null when there is
// none.
BaseViewWidget* LauncherFixture::pageOnScreen() const
{
    const BaseWizardPageComponentAreas areas = window->getBaseWizardPageComponentAreas();
    for (QWidget* holder : {areas.branchPageArea, areas.stackedWidget->widget(1)}) {
        for (BaseViewWidget* view : holder->findChildren<BaseViewWidget*>(Qt::FindDirectChildrenOnly)) {
            if (view->isVisible() && view->isVisibleTo(window.get()) &&
                areas.stackedWidget->currentWidget()->isAncestorOf(view))
                return view;
        }
    }
    return nullptr;
}

QString LauncherFixture::pageName() const
{
    BaseViewWidget* view = pageOnScreen();
    return view ? view->objectName() : QString();
}

int LauncherFixture::stackIndex() const
{
    return window->getBaseWizardPageComponentAreas().stackedWidget->currentIndex();
}

namespace {

// Clicks only a button that exists, is visible and is enabled, then settles; false means nothing
// was clicked.
bool click(QAbstractButton* button)
{
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    LauncherFixture::settle();
    return true;
}

} // namespace

// Uses the visible step footer's next button, otherwise a child QPushButton named btnNext; returns
// false with no page on screen.
bool LauncherFixture::next()
{
    BaseViewWidget* page = pageOnScreen();
    if (!page)
        return false;
    WizardStepPaneFooter* footer = page->stepFooter();
    if (footer && footer->isVisible())
        return click(footer->nextButton());
    return click(page->findChild<QPushButton*>(QStringLiteral("btnNext")));
}

// Home is reached only through a visible step footer.
bool LauncherFixture::home()
{
    BaseViewWidget* page = pageOnScreen();
    WizardStepPaneFooter* footer = page ? page->stepFooter() : nullptr;
    return footer && footer->isVisible() && click(footer->homeButton());
}

// Clicks Ok on the first visible top-level HomeWarningView; returns false when none is shown.
bool LauncherFixture::confirmHome()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<HomeWarningView*>(widget);
        if (dialog && dialog->isVisible())
            return click(dialog->buttonBox()->button(QDialogButtonBox::Ok));
    }
    return false;
}
