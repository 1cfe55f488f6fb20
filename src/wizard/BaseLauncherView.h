#pragma once

#include "HelpBrowser.h"
#include "IBaseLauncherView.h"

#include <QWidget>

class QTextBrowser;

// Base of the application's main window: the regions that page views fill, the reload page between two
// runs of a branch and the process-wide help browser.
class BaseLauncherView : public QWidget, public IBaseLauncherView
{
    Q_OBJECT

public:
    explicit BaseLauncherView(QWidget* parent = nullptr);
    ~BaseLauncherView() override;

    // The help browser of the process; none (and an error in the log) before the window made it.
    static QTextBrowser* helpWidget();

    // The window itself and the help browser; a window with a layout of its own fills the rest.
    BaseWizardPageComponentAreas getBaseWizardPageComponentAreas() override;

public slots:
    // Hides the window.
    void hidePage() override;
    // Puts the stack of the window's areas on the reload page.
    void onShowReloadPage() override;

signals:
    void sgCloseMainWindow();

protected:
    // Hides the help browser and tells the pages that the window closes.
    void closeEvent(QCloseEvent* event) override;

    // Makes the help browser, parentless, deleting an earlier one first.
    static void createHelpWindow();
    static void destroyHelpWindow();

    static HelpBrowser* mHelpWindow;
};

// Emits the window's sgCloseMainWindow().
void sgCloseMainWindow_wrap(BaseLauncherView* window);
