#pragma once

#include "BaseWizardPageComponentAreas.h"
#include "IWizardPageFrame.h"
#include "MonitorType.h"
#include "SolutionEnum.h"

#include <QPixmap>
#include <QWidget>

class IUtilities;
class WizardStepPaneFooter;
class WizardStepPaneHeader;

// Base of every wizard page view: the main-window regions, the page's header and footer (made by
// the frames), the Back / Next state that follows from the page's place in its branch, the branch
// title and the device picture.
class BaseViewWidget : public QWidget, public IWizardPageFrame
{
    Q_OBJECT

public:
    explicit BaseViewWidget(BaseWizardPageComponentAreas& areas);
    ~BaseViewWidget() override;

    static void setTypes(SolutionEnum solutionType, MonitorType monitorType);
    static SolutionEnum solutionType() { return theSolutionType; }
    static MonitorType monitorType() { return theMonitorType; }

    void setFirstPage(bool firstPage) override;
    void setFirstBranchPage(bool firstBranchPage) override;
    void setLastPage(bool lastPage) override;
    virtual void pageShowSetup();
    virtual void pageHideTeardown();
    virtual void setPageStepNumberText(const QString& text);
    virtual void setBranchTitleText(const QString& text);
    virtual void setBranchTitleTextForApplicationType(SolutionEnum solutionType, MonitorType monitorType);
    virtual void setBranchDeviceName(const QString& name);
    virtual void setDevicePixmap(QString name);
    virtual void setNextButtonEnabled(bool enabled);
    virtual void setPrevButtonEnabled(bool enabled);
    virtual void setPageNextButtonText(const QString& text);

    bool isFirstPage() const { return firstPage; }
    bool isFirstBranchPage() const { return firstBranchPage; }
    WizardStepPaneHeader* stepHeader() const { return header; }
    WizardStepPaneFooter* stepFooter() const { return footer; }
    const BaseWizardPageComponentAreas& componentAreas() const { return areas; }

signals:
    void sgBVNextPageClicked();
    void sgBVPreviousPageClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The branch title that edition 8 shows for the chosen monitor type.
    static QString projectorOrDisplayTitle(MonitorType monitorType);
    void updatePreviousButton();

    bool firstPage = false;
    bool previousEnabled = true;
    bool firstBranchPage = false;
    WizardStepPaneHeader* header = nullptr;
    WizardStepPaneFooter* footer = nullptr;
    BaseWizardPageComponentAreas areas;
    IUtilities* utilities = nullptr;
    QPixmap devicePixmap;

    static SolutionEnum theSolutionType;
    static MonitorType theMonitorType;
};
