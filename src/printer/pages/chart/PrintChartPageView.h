/*
 * Declares the test-chart page's screen. It is a wizard view widget that implements the page's
 * view interface, with the form, the preview and its flavour-indexed texts.
 */
#pragma once

#include "IPrintChartPageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintChartPageView.h"

#include <QStringList>

class PatchDisplayWidget;
class QHBoxLayout;

// A test-chart page's screen: which chart this is, a compact preview of its patches, Print with a
// confirmation of the print-driver settings, and "I have already printed my target."
class PrintChartPageView : public WizardViewWidget, public IPrintChartPageView
{
    Q_OBJECT

public:
    // The widget is created hidden.
    explicit PrintChartPageView(BaseWizardPageComponentAreas& areas);
    ~PrintChartPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    // These hooks are empty. All setup happens in showPage and hidePage.
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    // Read-only access to the form's widgets.
    const Ui_PrintChartPage& form() const { return ui; }
    // Null until the first setTargetPatchColors call.
    PatchDisplayWidget* preview() const { return mPreview; }
    // The flavour last received from the model, and the first chart until one arrives.
    PrintPageFlavor flavor() const { return mFlavor; }

public slots:
    void setTargetPatchColors(int patchesPerColumn, QList<QColor> colours) override;
    void setEnableNextButton(bool enable) override;
    void onPageFlavor(PrintPageFlavor flavour) override;
    void setPrintWaiting(bool waiting) override;
    void setPrintMessage(const QString& message) override;
    void setPrintNotice(const QString& notice) override;
    void setPrintProgress(int takenKb, int chartKb) override;

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgPrintClicked();
    void sgPrintAvailable(bool printAvailable);

private slots:
    // Joined by name through the form's automatic slot connection, so renaming either slot or
    // widget breaks the link.
    void on_chkTargetPrintAvailable_stateChanged(int state);
    void on_btnPrint_clicked();
    // Runs from the single-shot timer after confirmation and emits sgPrintClicked.
    void onLaunchPrinting();

private:
    void initUI();

    Ui_PrintChartPage ui;
    // Owned by the preview container once created.
    QHBoxLayout* mPreviewLayout = nullptr;
    // Parented to the container, yet deleted directly each time it is replaced.
    PatchDisplayWidget* mPreview = nullptr;
    PrintPageFlavor mFlavor = PRINT_PAGE_FLAVOR_FIRST_CHART;
    // Both lists are filled in initUI in spot, first, second order.
    QStringList mTitles;
    QStringList mConfirmations;
    // The waiting label's text from the form, restored at each setPrintWaiting call.
    QString mWaitingText;
};
