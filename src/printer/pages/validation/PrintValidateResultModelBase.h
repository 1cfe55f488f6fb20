#pragma once

#include "PageAction.h"

#include <QObject>
#include <QString>

class IWizardPageModel;
class PrinterBranchData;

// What the two validation result pages' models share: the page's signals, the shared page model's
// completions passed on, and which outcome of the validation shows the page.
class PrintValidateResultModelBase : public QObject
{
    Q_OBJECT

public:
    // The page shows when the validation's outcome is shownWhenPassed.
    PrintValidateResultModelBase(IWizardPageModel* baseModel, PrinterBranchData& data, bool shownWhenPassed);
    ~PrintValidateResultModelBase() override;

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);

protected:
    bool showsForOutcome() const;

    IWizardPageModel* mBaseModel;
    PrinterBranchData& mData;

private:
    bool mShownWhenPassed;
};
