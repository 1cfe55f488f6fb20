#pragma once

#include "BaseLauncherView.h"
#include "BaseWizardPageComponentAreas.h"

class QGroupBox;
class QLabel;
class QStackedWidget;

// The main window's regions as the main window lays them out (its size on this screen: header column with the
// device picture and header area, side panel with the page list, branch page area, footer, and the
// stack of wizard pages, custom pages and the reload page), for tests and the page gallery.
class WizardHostWindow : public BaseLauncherView
{
    Q_OBJECT

public:
    explicit WizardHostWindow(QWidget* parent = nullptr);
    ~WizardHostWindow() override;

    BaseWizardPageComponentAreas& areas() { return mAreas; }
    QStackedWidget* stack() const { return mStack; }
    QWidget* fullScreenBackdrop() const { return mBackdrop; }

    // Fusion with the program's palette and font, so that pages look as in the program while the
    // application style is not installed; leaves an installed application style alone.
    static void applyLook();

private:
    BaseWizardPageComponentAreas mAreas;
    QStackedWidget* mStack = nullptr;
    QWidget* mBackdrop = nullptr;
};
