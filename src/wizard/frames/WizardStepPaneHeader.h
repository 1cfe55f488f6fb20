#pragma once

#include "ui_WizardStepPaneHeader.h"

#include <QWidget>

// A page's header: the branch title. The device name is kept but never shown.
class WizardStepPaneHeader : public QWidget
{
public:
    explicit WizardStepPaneHeader(QWidget* parent);
    ~WizardStepPaneHeader() override;

    void setBranchName(const QString& name);
    void setDeviceName(const QString& name);

    QString branchName() const { return ui.lblBranchName->text(); }
    QString deviceName() const { return ui.lblDeviceName->text(); }

private:
    Ui_WizardStepPaneHeader ui;
};
