/*
 * Declares the success page view, which implements the page view interface with empty setup and
 * teardown and exposes its generated form for reading.
 */
#pragma once

#include "IPrintValidateResultPageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintValidateResultPageView.h"

// The validation passed: congratulations; Back is off.
class PrintValidateResultPageView : public WizardViewWidget, public IPrintValidateResultPageView
{
    Q_OBJECT

public:
    explicit PrintValidateResultPageView(BaseWizardPageComponentAreas& areas);
    ~PrintValidateResultPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    const Ui_PrintValidateResultPage& form() const { return ui; }

signals:
    // Emitted by showPage once the widget is visible; the presenter passes it to the model.
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();

private:
    Ui_PrintValidateResultPage ui;
};
