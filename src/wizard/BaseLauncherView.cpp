/*
 * Implements the base main window. It hands page views an areas value holding itself and the help
 * browser, and switches the area stack to the reload page. Closing the window hides the help
 * browser and emits sgCloseMainWindow. The help browser is a static pointer shared by the whole
 * process. createHelpWindow and destroyHelpWindow manage it, and helpWidget returns it, logging an
 * error while it is missing.
 */
#include "BaseLauncherView.h"

#include "HelpBrowser.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QTextBrowser>

namespace {

constexpr int RELOAD_PAGE_INDEX = 2;

} // namespace

HelpBrowser* BaseLauncherView::mHelpWindow = nullptr;

BaseLauncherView::BaseLauncherView(QWidget* parent) : QWidget(parent) {}

BaseLauncherView::~BaseLauncherView() = default;

BaseWizardPageComponentAreas BaseLauncherView::getBaseWizardPageComponentAreas()
{
    BaseWizardPageComponentAreas areas;
    areas.launcherView = this;
    // The static pointer as it is at call time; areas fetched before createHelpWindow carry null.
    areas.helpWindow = mHelpWindow;
    return areas;
}

void BaseLauncherView::hidePage()
{
    hide();
}

void BaseLauncherView::onShowReloadPage()
{
    // The call is virtual. In this base class stackedWidget stays null and nothing happens, so
    // only a window that fills the stack switches pages.
    if (QStackedWidget* stack = getBaseWizardPageComponentAreas().stackedWidget)
        stack->setCurrentIndex(RELOAD_PAGE_INDEX);
}

void BaseLauncherView::closeEvent(QCloseEvent* event)
{
    // The help browser has no parent, so it does not go with the window unless it is hidden here.
    if (mHelpWindow)
        mHelpWindow->hide();
    emit sgCloseMainWindow();
    event->accept();
}

QTextBrowser* BaseLauncherView::helpWidget()
{
    if (!mHelpWindow)
        Logger::getInstance(DISPLAY_LOGGER)
            ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Help widget has not been initialized."));
    // Still returns the null pointer after logging, so callers must check it.
    return mHelpWindow;
}

void BaseLauncherView::createHelpWindow()
{
    // Deleting first means a second call never leaves an earlier browser alive; on the first call
    // it deletes null, which does nothing.
    destroyHelpWindow();
    mHelpWindow = new HelpBrowser();
}

void BaseLauncherView::destroyHelpWindow()
{
    delete mHelpWindow;
    mHelpWindow = nullptr;
}

void sgCloseMainWindow_wrap(BaseLauncherView* window)
{
    // A null window emits nothing.
    if (window)
        emit window->sgCloseMainWindow();
}
