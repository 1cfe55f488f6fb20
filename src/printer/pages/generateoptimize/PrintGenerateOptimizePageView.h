/*
 * Declares the second-chart page's screen. The presenter listens to sgPageShown and sgPageHiding,
 * and calls hidePage and errorCreatingOptimizePatches in return. isBusy reports whether the
 * progress timer is running.
 */
#pragma once

#include "IPrintGenerateOptimizePageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintGenerateOptimizePageView.h"

#include <QTimer>

// The second-chart generation page's screen: a busy indicator while the chart is computed, the error text
// with Back when nothing came of it.
class PrintGenerateOptimizePageView : public WizardViewWidget, public IPrintGenerateOptimizePageView
{
    Q_OBJECT

public:
    explicit PrintGenerateOptimizePageView(BaseWizardPageComponentAreas& areas);
    ~PrintGenerateOptimizePageView() override;

    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void pageShowSetup() override;
    void pageHideTeardown() override;
    void errorCreatingOptimizePatches(const QString& text) override;

    const Ui_PrintGenerateOptimizePage& form() const { return ui; }
    bool isBusy() const { return mProgressTimer.isActive(); }

public slots:
    void showPage(PageAction action) override;
    // Argument-free slot that shows the page as if arriving with Next.
    void showPage() { showPage(PageNext); }
    void hidePage() override;
    void timerUpdate();

signals:
    void sgPageShown(PageAction action);
    void sgPageHiding();
    void sgPreviousPageClicked();
    void sgNextPageClicked();

protected:
    // Overridden so that every hide, not just hidePage, reaches the model.
    void hideEvent(QHideEvent* event) override;

private:
    void initPage();

    Ui_PrintGenerateOptimizePage ui;
    QTimer mProgressTimer;
};
