#pragma once

class QWidget;

// A frame with a title in the side panel: child pages put their titles into its containers. Frames that
// offer Home emit sgBVHomeClicked().
class IWizardPageTitle
{
public:
    virtual ~IWizardPageTitle() = default;
    virtual void setPageTitleVisible(bool visible) = 0;
    virtual void createPageTitle(QWidget* parentWidget) = 0;
    virtual QWidget* beforeContainer() = 0;
    virtual QWidget* afterContainer() = 0;
};
