#pragma once

#include "IWizardPageModel.h"

#include <QObject>
#include <QString>

class DisplayBranchData;
class IBrondoSettings;

// The maximum-contrast instruction after a failed clip test: measures nothing, holds the visibility
// rule and records whether the monitor has a contrast control at all.
class DisplayMaxContrastPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    // Neither is owned.
    DisplayMaxContrastPageModel(DisplayBranchData& branchData, IBrondoSettings* settings);

    bool shouldShowPage(PageAction action) override;
    int getMonitorType() const;
    int getMonitorIndex() const;
    void setContrastAvailable(bool available);

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    DisplayBranchData& branchData;
    IBrondoSettings* settings;
};
