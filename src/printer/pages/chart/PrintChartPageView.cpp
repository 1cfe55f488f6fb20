/*
 * Builds the test-chart page's screen and turns user actions into signals. It shows the model's
 * flavour, preview colours, waiting state, progress and messages. Print first opens a modal
 * confirmation matched to the flavour, then emits its request after a short timer. The titles and
 * confirmations are indexed by the flavour's value.
 */
#include "PrintChartPageView.h"

#include "ControlResourceHelper.h"
#include "PatchColumnWidget.h"
#include "PatchDisplayWidget.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
// The print request goes out this many milliseconds after the confirmation closes, from the event
// loop rather than from inside the click handler.
constexpr int PRINT_DELAY_MS = 200;
// Minimum width, in pixels, of both confirmation buttons.
constexpr int DIALOG_BUTTON_WIDTH = 75;
} // namespace

PrintChartPageView::PrintChartPageView(BaseWizardPageComponentAreas& areas) : WizardViewWidget(areas)
{
    // Stays hidden until showPage.
    hide();
    initUI();
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &PrintChartPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintChartPageView::sgNextPageClicked);
}

PrintChartPageView::~PrintChartPageView() = default;

void PrintChartPageView::initUI()
{
    // The form's name-based connections, made here, join on_chkTargetPrintAvailable_stateChanged
    // and on_btnPrint_clicked.
    ui.setupUi(this);
    // Starts unticked, so the first showPage reports the chart as not printed.
    ui.chkTargetPrintAvailable->setChecked(false);
    QPixmap picture;
    // One pixmap object is loaded twice and handed to two labels in turn.
    ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("PrinterIconSmall"));
    ui.lblPrinter->setPixmap(picture);
    ui.lblPrinter->setAccessibleDescription(tr("Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("ArrowSendTo"));
    ui.lblArrowSendTo->setPixmap(picture);
    ui.lblArrowSendTo->setAccessibleDescription(tr("Send the chart to the printer"));
    setBranchTitleText(tr("Profile My Printer"));
    setPageTitleText(ui.lblPageTitle->text());
    // Next stays off until the model enables it.
    setNextButtonEnabled(false);

    // Both lists are indexed by int(flavour), so their order must follow the flavour enum's order:
    // spot, first, second.
    mTitles << tr("Print Optimization Test Chart") << tr("Print 1st Test Chart")
            << tr("Print 2nd Test Chart");
    mConfirmations
        << tr("<b>Before you print the optimization test chart:</b><br><ol>Recall the print driver settings "
              "used to print this profile.  You must use these settings to print the optimization test "
              "chart.  If you are unable to recall these settings, do not proceed.<br></ol>")
        << tr("<b>Before you print the 1st test chart:</b><br><ol><li>Configure the settings in your print "
              "driver dialogs to use the correct paper type and resolution.<br></li><li>Make sure all "
              "automatic or other color management settings are disabled (if possible.)  For more "
              "information about the color settings in your driver, refer to your printer "
              "documentation.<br></li><li>Record or save your print driver settings for future use.  For "
              "accurate results using your new printer profile, always print with your recorded "
              "settings.<br></li></ol>")
        << tr("<b>Before you print the 2nd test chart:</b><br><ol>Recall the print driver settings used to "
              "print the 1st test chart.  You must use these settings to print the 2nd test chart.  If you "
              "are unable to recall these settings, start over and be sure to record or save these "
              "settings.<br></ol>");

    // Zero margins and spacing let the container's fixed size equal the preview's size.
    mPreviewLayout = new QHBoxLayout(ui.patchesPreviewContainer);
    mPreviewLayout->setContentsMargins(0, 0, 0, 0);
    mPreviewLayout->setSpacing(0);
    ui.lblPrimaryChartInfo->hide();
    ui.lblRefinementChartInfo->hide();
    ui.lblSpotChartInfo->hide();
    ui.patchesPreviewContainer->setAccessibleName(tr("Test chart preview"));
    // The form's waiting text is kept here, so setPrintWaiting can restore it after progress text
    // has replaced it.
    mWaitingText = ui.lblPrintWaiting->text();
    ui.barPrintProgress->setAccessibleName(mWaitingText);
    // Starts with no progress, no message and Print enabled.
    setPrintWaiting(false);
    setPrintMessage(QString());
    setDefaultButton(ui.btnPrint);
}

void PrintChartPageView::setPrintWaiting(bool waiting)
{
    // Busy until the print system tells how far the chart has gone up.
    ui.lblPrintWaiting->setText(mWaitingText);
    ui.barPrintProgress->setAccessibleName(mWaitingText);
    // A 0..0 range makes QProgressBar show a busy indicator instead of a percentage.
    ui.barPrintProgress->setRange(0, 0);
    ui.lblPrintWaiting->setVisible(waiting);
    ui.barPrintProgress->setVisible(waiting);
    // Print is disabled while waiting, so the user cannot start a second job from the screen.
    ui.btnPrint->setEnabled(!waiting);
}

void PrintChartPageView::setPrintMessage(const QString& message)
{
    // Errors and notices share one label and differ only in colour. An empty text hides the label.
    ui.lblPrintMessage->setStyleSheet(QStringLiteral("color: #CF222E;"));
    ui.lblPrintMessage->setText(message);
    ui.lblPrintMessage->setVisible(!message.isEmpty());
}

void PrintChartPageView::setPrintNotice(const QString& notice)
{
    ui.lblPrintMessage->setStyleSheet(QStringLiteral("color: #1D2330;"));
    ui.lblPrintMessage->setText(notice);
    ui.lblPrintMessage->setVisible(!notice.isEmpty());
}

void PrintChartPageView::setPrintProgress(int takenKb, int chartKb)
{
    const QString text = tr("Sending the chart to the print system... %1 of %2 KB").arg(takenKb).arg(chartKb);
    ui.lblPrintWaiting->setText(text);
    ui.barPrintProgress->setAccessibleName(text);
    // Example: 120 of 480 KB fills a quarter of the bar. A chartKb of 0 gives 0..0 again, which is
    // the busy indicator. This does not change visibility, so it shows only while waiting is on.
    ui.barPrintProgress->setRange(0, chartKb);
    ui.barPrintProgress->setValue(takenKb);
}

void PrintChartPageView::showPage(PageAction action)
{
    show();
    // The order matters. The model first sets Next from the stored flag, then the check box state
    // below overrides the flag and Next.
    emit sgPageShown(action);
    emit sgPrintAvailable(ui.chkTargetPrintAvailable->isChecked());
}

void PrintChartPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintChartPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintChartPageView::hidePage()
{
    hide();
}

void PrintChartPageView::setEnableNextButton(bool enable)
{
    setNextButtonEnabled(enable);
}

void PrintChartPageView::setTargetPatchColors(int patchesPerColumn, QList<QColor> colours)
{
    // Replaces any earlier preview. On the first call this deletes nullptr, which does nothing.
    delete mPreview;
    mPreview = new PatchDisplayWidget(patchesPerColumn, colours, true, ui.patchesPreviewContainer);
    mPreview->setAccessibleName(tr("Test chart preview"));
    // Locks the container to the size the compact preview has right after construction.
    ui.patchesPreviewContainer->setFixedSize(mPreview->size());
    mPreviewLayout->addWidget(mPreview);
    // Every column is drawn as done, since this is a preview of the whole chart.
    for (PatchColumnWidget* column : mPreview->columns())
        column->setColumnState(ColumnDone);
}

void PrintChartPageView::onPageFlavor(PrintPageFlavor flavour)
{
    mFlavor = flavour;
    // The check box shows only for the first chart, so only that pass can be declared printed by
    // the user.
    ui.lblPrimaryChartInfo->setVisible(flavour != PRINT_PAGE_FLAVOR_SPOT_COLOR &&
                                       flavour != PRINT_PAGE_FLAVOR_SECOND_CHART);
    ui.lblRefinementChartInfo->setVisible(flavour == PRINT_PAGE_FLAVOR_SECOND_CHART);
    ui.lblSpotChartInfo->setVisible(flavour == PRINT_PAGE_FLAVOR_SPOT_COLOR);
    ui.chkTargetPrintAvailable->setVisible(flavour != PRINT_PAGE_FLAVOR_SPOT_COLOR &&
                                           flavour != PRINT_PAGE_FLAVOR_SECOND_CHART);
    // Any flavour other than spot or second, including -1, falls back to the first chart's title
    // and help page.
    int index = int(PRINT_PAGE_FLAVOR_FIRST_CHART);
    if (flavour == PRINT_PAGE_FLAVOR_SPOT_COLOR) {
        setHelpPageName(QStringLiteral("Print_Opt_Test_Chart.htm"));
        index = int(flavour);
    } else if (flavour == PRINT_PAGE_FLAVOR_SECOND_CHART) {
        setHelpPageName(QStringLiteral("Print_2nd_Test_Chart.htm"));
        index = int(flavour);
    } else {
        setHelpPageName(QStringLiteral("Print_1st_Test_Chart.htm"));
    }
    ui.lblPageTitle->setText(mTitles.at(index));
    setPageTitleText(ui.lblPageTitle->text());
}

void PrintChartPageView::on_chkTargetPrintAvailable_stateChanged(int state)
{
    const bool checked = state == Qt::Checked;
    emit sgPrintAvailable(checked);
    // While ticked there is no default button, so Enter does not start a print.
    setDefaultButton(checked ? nullptr : ui.btnPrint);
}

void PrintChartPageView::on_btnPrint_clicked()
{
    // The bounds check covers a flavour not yet set or out of range, using the first chart's text
    // instead.
    const int index =
        (mFlavor >= 0 && mFlavor < mConfirmations.size()) ? int(mFlavor) : int(PRINT_PAGE_FLAVOR_FIRST_CHART);
    QMessageBox box(QMessageBox::Information, tr("Print Chart"), mConfirmations.at(index),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("printConfirmation"));
    QPushButton* proceed = box.addButton(tr("C&ontinue"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    proceed->setMinimumWidth(DIALOG_BUTTON_WIDTH);
    cancel->setMinimumWidth(DIALOG_BUTTON_WIDTH);
    box.setDefaultButton(proceed);
    box.setEscapeButton(cancel);
    box.exec();
    // Cancel, Escape and closing the window all leave clickedButton different from proceed, and
    // nothing is printed.
    if (box.clickedButton() != proceed)
        return;
    // Clears the default button so a later Enter does not reopen the dialog.
    setDefaultButton(nullptr);
    // The timer is tied to this view, so it is dropped if the view is destroyed first.
    QTimer::singleShot(PRINT_DELAY_MS, this, &PrintChartPageView::onLaunchPrinting);
}

void PrintChartPageView::onLaunchPrinting()
{
    emit sgPrintClicked();
}
