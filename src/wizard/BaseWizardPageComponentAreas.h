#pragma once

class BaseLauncherView;
class QLabel;
class QStackedWidget;
class QTextBrowser;
class QWidget;

// The main-window regions that page views fill. Plain value: every holder keeps a copy; the regions
// belong to the main window, which outlives every page view.
class BaseWizardPageComponentAreas
{
public:
    BaseWizardPageComponentAreas() = default;
    BaseWizardPageComponentAreas(const BaseWizardPageComponentAreas&) = default;
    BaseWizardPageComponentAreas& operator=(const BaseWizardPageComponentAreas&) = default;
    virtual ~BaseWizardPageComponentAreas();

    // The second page-list member, the help window and the backdrop take no part.
    bool operator==(const BaseWizardPageComponentAreas& other) const;
    bool operator!=(const BaseWizardPageComponentAreas& other) const { return !(*this == other); }

    QWidget* footerArea = nullptr;
    QWidget* headerArea = nullptr;
    QWidget* pageListArea = nullptr;
    QWidget* pageTitleArea = nullptr;
    QLabel* headerDevicePicture = nullptr;
    QWidget* branchPageArea = nullptr;
    BaseLauncherView* launcherView = nullptr;
    QTextBrowser* helpWindow = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* fullScreenBackdrop = nullptr;
};
