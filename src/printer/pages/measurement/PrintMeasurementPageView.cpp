/*
 * Draws the chart measurement screen and keeps track of which column is to be scanned.
 * setPatchState records each scan result, and onColumnError and a single-shot timer drive the red
 * then normal column state. onSetTargetPatchColors rebuilds the patch display whenever the model
 * sends the chart colours, then restores the column states from mCurrentColumn and the timer.
 * showPage reports the monitor index and then the page-shown action. The flavour picks one of
 * three titles.
 */
#include "PrintMeasurementPageView.h"

#include "ControlResourceHelper.h"
#include "IUtilities.h"
#include "PatchColumnWidget.h"
#include "PatchDisplayWidget.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QScreen>

PrintMeasurementPageView::PrintMeasurementPageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas)
{
    // Hidden before the form is built, so the page only appears when showPage is called.
    hide();
    initPage();
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintMeasurementPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintMeasurementPageView::sgNextPageClicked);
    connect(ui.brnImportFile, &QPushButton::clicked, this,
            &PrintMeasurementPageView::sgImportDataFileClicked);
    // Single-shot: after FLASH_MS, onTimerUpdate returns the failed column to the current state
    // once, with no repeat.
    mFlashTimer.setSingleShot(true);
    mFlashTimer.setInterval(FLASH_MS);
    connect(&mFlashTimer, &QTimer::timeout, this, &PrintMeasurementPageView::onTimerUpdate);
    ui.brnImportFile->hide();
}

PrintMeasurementPageView::~PrintMeasurementPageView() = default;

void PrintMeasurementPageView::initPage()
{
    ui.setupUi(this);
    // The test pass and fail buttons start hidden.
    ui.btnDebugMeasureOK->hide();
    ui.btnMeasureFail->hide();

    QPixmap movie;
    ControlResourceHelper::loadImagePixmapFromFile(movie, QStringLiteral("Btn_MovieHelp"));
    QIcon icon;
    icon.addPixmap(movie, QIcon::Normal);
    // Adds the disabled, hover and pressed images to the icon alongside the normal one, each under
    // its own icon mode.
    for (const auto& [name, mode] :
         {std::pair{"Btn_MovieHelpDis", QIcon::Disabled}, std::pair{"Btn_MovieHelpHov", QIcon::Selected},
          std::pair{"Btn_MovieHelpPr", QIcon::Active}}) {
        QPixmap state;
        ControlResourceHelper::loadImagePixmapFromFile(state, QLatin1String(name));
        icon.addPixmap(state, mode);
    }
    ui.btnVideoInstructions->setIcon(icon);
    // A missing normal image falls back to 32 by 32. Otherwise the size is in device-independent
    // pixels, so a 64 by 64 image at pixel ratio 2 gives a 32 by 32 button.
    const QSize movieSize = movie.isNull() ? QSize(32, 32) : movie.deviceIndependentSize().toSize();
    ui.btnVideoInstructions->setIconSize(movieSize);
    ui.btnVideoInstructions->setFixedSize(movieSize);
    ui.btnVideoInstructions->setFlat(true);
    ui.btnVideoInstructions->setText(QString());
    ui.btnVideoInstructions->setAccessibleName(tr("Play the video instructions"));

    // Order matters: onPageFlavor picks index 0, 1 or 2 from this list.
    mTitles << tr("Measure Optimization Test Chart") << tr("Measure 1st Test Chart")
            << tr("Measure 2nd Test Chart");
    setPageTitleText(ui.lblPageTitle->text());
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    mPatchLayout = new QHBoxLayout(ui.patchesPreviewContainer);
    mPatchLayout->setContentsMargins(0, 0, 0, 0);
    mPatchLayout->setSpacing(0);
    ui.patchesPreviewContainer->setAccessibleName(tr("Test chart columns"));
    setHelpPageName(QStringLiteral("Measure_Test_Chart.htm"));
}

void PrintMeasurementPageView::showPage(PageAction action)
{
    show();
    // indexOf gives -1 for a screen not in the list, and qMax turns that and a missing screen into
    // 0. The monitor index is sent before sgPageShown, so the model gets it first.
    int screen = 0;
    if (QScreen* shown = this->screen())
        screen = int(QGuiApplication::screens().indexOf(shown));
    emit sgMonitorIndex(qMax(0, screen));
    emit sgPageShown(action);
}

void PrintMeasurementPageView::pageShowSetup()
{
    ControlResourceHelper::getInstance()->offerVideo(*ui.btnVideoInstructions, instructionsVideo());
    ui.lblVideoInstructions->setEnabled(ui.btnVideoInstructions->isEnabled());
}

void PrintMeasurementPageView::hidePage()
{
    hide();
}

void PrintMeasurementPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintMeasurementPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintMeasurementPageView::onSetNextButtonEnabled(bool enable)
{
    setNextButtonEnabled(enable);
}

void PrintMeasurementPageView::onSetMeasurementStatus(QString)
{
    // The instruction text stays; a rejected scan shows only as the red flash.
}

void PrintMeasurementPageView::onGoBack()
{
    hidePage();
    emit sgPreviousPageClicked();
}

void PrintMeasurementPageView::onPageFlavor(PrintPageFlavor flavour)
{
    // Spot colour selects the optimisation title (0), the second chart selects index 2, and every
    // other flavour selects the first chart title (1).
    const int index = flavour == PRINT_PAGE_FLAVOR_SPOT_COLOR     ? 0
                      : flavour == PRINT_PAGE_FLAVOR_SECOND_CHART ? 2
                                                                  : 1;
    ui.lblPageTitle->setText(mTitles.at(index));
    setPageTitleText(ui.lblPageTitle->text());
}

void PrintMeasurementPageView::onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours)
{
    // The old column pointers are dropped before the display that holds them is deleted. Deleting
    // a null mDisplay on the first call does nothing.
    mColumns.clear();
    delete mDisplay;
    mDisplay = new PatchDisplayWidget(patchesPerColumn, colours, false, ui.patchesPreviewContainer);
    mDisplay->setAccessibleName(tr("Test chart columns"));
    ui.patchesPreviewContainer->setFixedSize(mDisplay->size());
    mPatchLayout->addWidget(mDisplay);
    mColumns = mDisplay->columns();
    // The new display starts fresh, so columns before mCurrentColumn are marked done again. The
    // current column stays red if the flash timer is still running.
    for (int c = 0; c < mCurrentColumn && c < mColumns.size(); ++c)
        mColumns.at(c)->setColumnState(ColumnDone);
    if (mCurrentColumn < mColumns.size())
        mColumns.at(mCurrentColumn)->setColumnState(mFlashTimer.isActive() ? ColumnFailed : ColumnCurrent);
}

void PrintMeasurementPageView::setPatchState(int column, QList<PatchState> states)
{
    // Stored before the range check, so an out-of-range column still moves mCurrentColumn.
    mCurrentColumn = column;
    if (column < 0 || column >= mColumns.size())
        return;
    // A single patch needing attention fails the whole column; mCurrentColumn stays on it, so the
    // timer returns it to current for a rescan.
    if (states.contains(PatchNeedsAttention)) {
        mColumns.at(column)->setColumnState(ColumnFailed);
        mFlashTimer.start();
    } else {
        mFlashTimer.stop();
        mColumns.at(column)->setColumnState(ColumnDone);
        // For example, with 5 columns, passing column 4 sets mCurrentColumn to 5. The later timer
        // and error calls then find no column and do nothing.
        if (column + 1 < mColumns.size()) {
            mCurrentColumn = column + 1;
            mColumns.at(mCurrentColumn)->setColumnState(ColumnCurrent);
        } else {
            mCurrentColumn = int(mColumns.size());
        }
    }
    // Paints at once rather than waiting for the event loop.
    repaint();
}

void PrintMeasurementPageView::onColumnError()
{
    if (mCurrentColumn < 0 || mCurrentColumn >= mColumns.size())
        return;
    mColumns.at(mCurrentColumn)->setColumnState(ColumnFailed);
    mFlashTimer.start();
}

// Timer timeout: the failed column goes back to current, unless all columns are done.
void PrintMeasurementPageView::onTimerUpdate()
{
    if (mCurrentColumn < mColumns.size())
        mColumns.at(mCurrentColumn)->setColumnState(ColumnCurrent);
}

QString PrintMeasurementPageView::instructionsVideo() const
{
    // Without utilities, the edition fixed at build time chooses the video.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
    return (edition == TandrelStudio || edition == ResellerEdition)
               ? QStringLiteral("TandrelMeasuringVideo_photo")
               : QStringLiteral("TandrelMeasuringVideo");
}

void PrintMeasurementPageView::on_btnVideoInstructions_clicked()
{
    ControlResourceHelper::getInstance()->launchMediaPlayer(instructionsVideo());
}

// The fail and OK buttons, hidden in initPage, emit the test signals that the presenter turns into
// testColumnComplete.
void PrintMeasurementPageView::on_btnMeasureFail_clicked()
{
    emit sgFailCol();
}

void PrintMeasurementPageView::on_btnDebugMeasureOK_clicked()
{
    emit sgPassCol();
}
