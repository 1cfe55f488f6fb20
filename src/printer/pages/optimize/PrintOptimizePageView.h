/*
 * Declares the optimisation question screen. The checkbox slot is connected by its on_ name when
 * the form is set up, and the only value taken from the model is the checkbox state.
 */
#pragma once

#include "IPrintOptimizePageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintOptimizePageView.h"

// The optimisation question: finish with the first chart, or print and measure a second one.
class PrintOptimizePageView : public WizardViewWidget, public IPrintOptimizePageView
{
    Q_OBJECT

public:
    explicit PrintOptimizePageView(BaseWizardPageComponentAreas& areas);
    ~PrintOptimizePageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    const Ui_PrintOptimizePage& form() const { return ui; }

public slots:
    void onSetPerformOptimization(bool perform) override;

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgPerformOptimizationChanged(bool performOptimization);

private slots:
    // Connected by name through the form setup, so the name must match the checkbox object name.
    void on_chkPerformOptimization_stateChanged(int state);

private:
    Ui_PrintOptimizePage ui;
};
