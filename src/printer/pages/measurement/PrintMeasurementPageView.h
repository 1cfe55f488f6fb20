/*
 * Declares the chart measurement screen. It keeps the list of column widgets, the index of the
 * column to scan next and a single-shot flash timer. Together these decide each column's state.
 * The presenter calls its slots, and its signals carry navigation, monitor and test events back.
 */
#pragma once

#include "IPrintMeasurementPageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintMeasurementPageView.h"

#include <QStringList>
#include <QTimer>

class PatchColumnWidget;
class PatchDisplayWidget;
class QHBoxLayout;

// The chart measurement page's screen: the chart's columns, a yellow marquee on the column to scan next,
// OK marks on the scanned ones, a red marquee for three seconds after a rejected scan.
class PrintMeasurementPageView : public WizardViewWidget, public IPrintMeasurementPageView
{
    Q_OBJECT

public:
    // Interval of the flash timer in milliseconds. While it runs, isFlashing is true and a rebuilt
    // display keeps the current column red.
    static constexpr int FLASH_MS = 3000;

    explicit PrintMeasurementPageView(BaseWizardPageComponentAreas& areas);
    ~PrintMeasurementPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override;
    void pageHideTeardown() override {}

    // Read-only access to the form, the columns, the current column and the flash state.
    const Ui_PrintMeasurementPage& form() const { return ui; }
    const QList<PatchColumnWidget*>& columns() const { return mColumns; }
    int currentColumn() const { return mCurrentColumn; }
    bool isFlashing() const { return mFlashTimer.isActive(); }

public slots:
    void setPatchState(int column, QList<PatchState> states) override;
    void onPageFlavor(PrintPageFlavor flavour) override;
    void onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours) override;
    void onSetMeasurementStatus(QString errorMessage) override;
    void onSetNextButtonEnabled(bool enable) override;
    void onColumnError() override;
    void onGoBack() override;

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgMonitorIndex(int monitorIndex);
    void sgImportDataFileClicked();
    void sgPassCol();
    void sgFailCol();

private slots:
    void on_btnVideoInstructions_clicked();
    void on_btnMeasureFail_clicked();
    void on_btnDebugMeasureOK_clicked();
    void onTimerUpdate();

private:
    void initPage();
    QString instructionsVideo() const;

    Ui_PrintMeasurementPage ui;
    QList<PatchColumnWidget*> mColumns;
    QTimer mFlashTimer;
    // Index of the column to scan. It equals the column count once all are done, and it is kept
    // across display rebuilds.
    int mCurrentColumn = 0;
    QHBoxLayout* mPatchLayout = nullptr;
    // Owned and replaced on each onSetTargetPatchColors call; the column pointers in mColumns
    // belong to it.
    PatchDisplayWidget* mDisplay = nullptr;
    // Three titles, indexed 0 to 2 by onPageFlavor.
    QStringList mTitles;
};
