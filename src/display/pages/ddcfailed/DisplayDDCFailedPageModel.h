/*
 * Declares the model of the DDC failure notice page, which reads the shared branch data to decide
 * visibility and answers the view's Back and Next by emitting sgPageCompleted.
 */
#pragma once

#include "IWizardPageModel.h"
#include "PageAction.h"

#include <QObject>
#include <QString>

class DisplayBranchData;

// The notice that the monitor was not adjusted automatically: shown whenever ddcCalibrated is false.
class DisplayDDCFailedPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    explicit DisplayDDCFailedPageModel(DisplayBranchData& branchData);

    bool shouldShowPage(PageAction action) override;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction pageAction) override;
    void onPageShown() { onPageShown(PageNext); }
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    // Held by reference, so the branch data must outlive this model.
    DisplayBranchData& mBranchData;
};
