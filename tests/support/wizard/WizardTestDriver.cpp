/*
 * Drives a WizardController inside a WizardHostWindow so tests can walk a branch. The nested
 * Factory answers every branch request with the tree from the driver's mBuilder. Actions such as
 * next, back, home, help and finish find the visible page's footer or the open confirmation
 * dialog, click only visible and enabled buttons, then settle. settle flushes deferred deletions
 * and pending events. Queries read the visible pages from the branch area and the custom-page slot
 * of the stack.
 */
#include "WizardTestDriver.h"

#include "BaseViewWidget.h"
#include "BaseWizardPageModel.h"
#include "HomeWarningView.h"
#include "WizardController.h"
#include "WizardHostWindow.h"
#include "WizardPageLauncher.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"
#include "WizardViewWidget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

// All four branch requests ignore their branch data and return the same builder result.
class WizardTestDriver::Factory : public IWizardLauncherFactory
{
public:
    explicit Factory(WizardTestDriver& driver) : mDriver(driver) {}
    IWizardPageLauncher* buildPrinterAndDisplayBranchLaunchers(PrinterBranchData&,
                                                               DisplayBranchData&) override
    {
        return build();
    }
    IWizardPageLauncher* buildPrinterBranchLaunchers(PrinterBranchData&) override { return build(); }
    IWizardPageLauncher* buildDisplayBranchLaunchers(DisplayBranchData&) override { return build(); }
    IWizardPageLauncher* buildDisplayBranchWithMenuLaunchers(DisplayBranchData&) override { return build(); }

private:
    // mBuilder is read at call time, so a test may set it after construction; without a builder
    // the controller receives null.
    IWizardPageLauncher* build() { return mDriver.mBuilder ? mDriver.mBuilder() : nullptr; }
    WizardTestDriver& mDriver;
};

WizardTestDriver::WizardTestDriver()
{
    // The look is applied before the window exists, so its widgets are created under the chosen
    // style and palette.
    WizardHostWindow::applyLook();
    mWindow = std::make_unique<WizardHostWindow>();
    mFactory = std::make_unique<Factory>(*this);
    mController = new WizardController(*mFactory, this);
    // These counters record how often the controller reported a completed branch or a return home.
    connect(mController, &WizardController::sgBranchCompleted, this, [this] { ++mCompletions; });
    connect(mController, &WizardController::sgBranchHome, this, [this] { ++mHomes; });
    mWindow->show();
    (void)QTest::qWaitForWindowExposed(mWindow.get());
}

WizardTestDriver::~WizardTestDriver()
{
    // The tree's views live in the window's regions: release it before the window.
    delete mController;
    mController = nullptr;
    // Runs deferred deletions queued by the controller's teardown while the window, which is
    // destroyed after this body, still exists.
    settle();
}

BaseWizardPageComponentAreas& WizardTestDriver::areas()
{
    return mWindow->areas();
}

void WizardTestDriver::start(WizardPageLauncher* tree, BaseWizardBranchData& branchData, WizardBranch branch)
{
    mController->startBranch(branch, tree, branchData);
    settle();
}

void WizardTestDriver::settle()
{
    // Deferred deletions are flushed before and after event processing, because processing can
    // queue new deleteLater calls that the second pass then runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<BaseViewWidget*> WizardTestDriver::pagesOnScreen() const
{
    QList<BaseViewWidget*> pages;
    const BaseWizardPageComponentAreas& regions = mWindow->areas();
    // Pages can live in the branch page area or in stack page 1, the custom-page holder.
    QList<QWidget*> holders{regions.branchPageArea};
    if (regions.stackedWidget)
        holders.append(regions.stackedWidget->widget(1));
    for (QWidget* holder : holders) {
        if (!holder)
            continue;
        // Only direct, visible children count, with branch-area pages listed before custom ones.
        for (BaseViewWidget* view : holder->findChildren<BaseViewWidget*>(Qt::FindDirectChildrenOnly)) {
            if (view->isVisible())
                pages.append(view);
        }
    }
    return pages;
}

BaseViewWidget* WizardTestDriver::pageOnScreen() const
{
    const QList<BaseViewWidget*> pages = pagesOnScreen();
    // The first visible page wins, so a branch-area page is preferred over a custom one.
    return pages.isEmpty() ? nullptr : pages.first();
}

// Uses the object name when one is set; otherwise it uses the class name with a trailing "View"
// removed, so an unnamed HomeWarningView gives "HomeWarning".
QString WizardTestDriver::nameOf(const QObject* view)
{
    if (!view)
        return QString();
    if (!view->objectName().isEmpty())
        return view->objectName();
    QString name = QString::fromLatin1(view->metaObject()->className());
    if (name.endsWith(QLatin1String("View")))
        name.chop(4);
    return name;
}

QString WizardTestDriver::pageName() const
{
    return nameOf(pageOnScreen());
}

QString WizardTestDriver::stepText() const
{
    WizardPageLauncher* node = mController->currentLauncher();
    // Returns empty when there is no current launcher or no visible page.
    if (!node || !pageOnScreen())
        return QString();
    if (auto* model = dynamic_cast<BaseWizardPageModel*>(node->model()))
        return model->getStepNumberText();
    // When the node's model is not a BaseWizardPageModel, a temporary one over the node's branch
    // data supplies the step text.
    BaseWizardPageModel common(node->branchData());
    return common.getStepNumberText();
}

WizardStepPaneFooter* WizardTestDriver::footer() const
{
    BaseViewWidget* page = pageOnScreen();
    WizardStepPaneFooter* pageFooter = page ? page->stepFooter() : nullptr;
    // A hidden footer counts as none, which sends next() to the custom page's own button.
    return pageFooter && pageFooter->isVisible() ? pageFooter : nullptr;
}

WizardStepPaneHeader* WizardTestDriver::header() const
{
    BaseViewWidget* page = pageOnScreen();
    WizardStepPaneHeader* pageHeader = page ? page->stepHeader() : nullptr;
    return pageHeader && pageHeader->isVisible() ? pageHeader : nullptr;
}

QString WizardTestDriver::branchTitle() const
{
    WizardStepPaneHeader* pageHeader = header();
    return pageHeader ? pageHeader->branchName() : QString();
}

QString WizardTestDriver::nextText() const
{
    WizardStepPaneFooter* pageFooter = footer();
    return pageFooter ? pageFooter->nextButton()->text() : QString();
}

bool WizardTestDriver::click(QPushButton* button)
{
    // A hidden or disabled button returns false without any click or settle.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    return true;
}

bool WizardTestDriver::next()
{
    if (WizardStepPaneFooter* pageFooter = footer())
        return click(pageFooter->nextButton());
    // A custom page carries its own Next.
    BaseViewWidget* page = pageOnScreen();
    // The custom page's button is found by its object name "btnNext" at any depth below the page.
    return page && click(page->findChild<QPushButton*>(QStringLiteral("btnNext")));
}

bool WizardTestDriver::back()
{
    WizardStepPaneFooter* pageFooter = footer();
    return pageFooter && click(pageFooter->previousButton());
}

bool WizardTestDriver::home()
{
    WizardStepPaneFooter* pageFooter = footer();
    return pageFooter && click(pageFooter->homeButton());
}

bool WizardTestDriver::help()
{
    WizardStepPaneFooter* pageFooter = footer();
    return pageFooter && click(pageFooter->helpButton());
}

bool WizardTestDriver::finish()
{
    WizardStepPaneFooter* pageFooter = footer();
    if (!pageFooter)
        return false;
    const QString text = pageFooter->nextButton()->text();
    // Clicks only when the Next button reads "Finish" or "Exit"; any other text returns false.
    if (text != QLatin1String("Finish") && text != QLatin1String("Exit"))
        return false;
    return click(pageFooter->nextButton());
}

HomeWarningView* WizardTestDriver::openConfirmation() const
{
    // Returns the first visible HomeWarningView among the top-level widgets, or null if none is
    // open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<HomeWarningView*>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool WizardTestDriver::confirmHome()
{
    HomeWarningView* dialog = openConfirmation();
    return dialog && click(dialog->buttonBox()->button(QDialogButtonBox::Ok));
}

bool WizardTestDriver::cancelHome()
{
    HomeWarningView* dialog = openConfirmation();
    return dialog && click(dialog->buttonBox()->button(QDialogButtonBox::Cancel));
}

bool WizardTestDriver::keypadEnterInConfirmation()
{
    HomeWarningView* dialog = openConfirmation();
    if (!dialog)
        return false;
    // Sends the keypad variant of Enter, which carries the KeypadModifier.
    QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    return true;
}

QStringList WizardTestDriver::sidePanelTitles() const
{
    QStringList titles;
    QWidget* list = mWindow->areas().pageListArea;
    if (!list)
        return titles;
    QList<QLabel*> labels = list->findChildren<QLabel*>();
    // Top to bottom as laid out.
    std::stable_sort(labels.begin(), labels.end(), [list](QLabel* a, QLabel* b) {
        return a->mapTo(list, QPoint(0, 0)).y() < b->mapTo(list, QPoint(0, 0)).y();
    });
    for (QLabel* label : labels) {
        // Hidden labels are dropped only after sorting, so they do not affect the order.
        if (label->isVisible())
            titles.append(label->text());
    }
    return titles;
}

QImage WizardTestDriver::grabWindow()
{
    // Settles first so pending layouts and deletions are already reflected in the image.
    settle();
    return mWindow->grab().toImage();
}
