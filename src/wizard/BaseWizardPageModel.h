/*
 * Declares the common page model. branchData is a reference: the branch data must outlive the
 * model, and every model built on it sees the same fields. Subclasses change shouldShowPage to
 * skip a page and the virtual getters to change the texts.
 */
#pragma once

#include "BaseWizardBranchData.h"
#include "IWizardPageModel.h"

#include <QObject>

// The common model part of a page: Next and Back, branch and device name, step text.
class BaseWizardPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    explicit BaseWizardPageModel(BaseWizardBranchData& branchData);
    ~BaseWizardPageModel() override;

    // The base model always shows its page, whichever way the wizard moves.
    bool shouldShowPage(PageAction pageAction) override;
    virtual QString getBranchName();
    virtual QString getDeviceName();
    virtual QString getStepNumberText();

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction pageAction = PageNext) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

protected:
    BaseWizardBranchData& branchData;
};
