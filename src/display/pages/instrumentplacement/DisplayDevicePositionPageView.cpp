/*
 * Builds the instrument placement page from its form and keeps it in step with the model.
 * updateTitle picks the stacked page, the title label and the help topic from the instrument and
 * the projector setting. The model's state signals, connected in registerListeners, swap status
 * texts, the bottom-left picture and the Next button's state. Next first shows the one-time
 * flatness hint, then hides the page and hands over to the model; a refusal from the model brings
 * the page back with a message box or with a label that stays below the placement area. paintEvent
 * draws whatever background the last state handler stored.
 */
#include "DisplayDevicePositionPageView.h"

#include "BaseWizardPageModel.h"
#include "BrondoSettings.h"
#include "ControlResourceHelper.h"
#include "DisplayDevicePositionPageModel.h"
#include "IUtilities.h"
#include "Kelm2CalibrationStatusMapper.h"
#include "ProfileWriteFailure.h"
#include "VideoWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The setting holds a bool; once it is true, showWarningDialog returns before building the hint.
const char* const DisplayDevicePositionPageView::WARNING_HIDE_KEY = "DevicePositionUserWarningHide";

namespace {

// Pixel sizes for the text painted onto the target picture and for the lblPlaceTandrel label,
// followed by the hint dialog's layout sizes.
constexpr int PLACE_TEXT_ON_TARGET_PX = 16;
constexpr int PLACE_TEXT_PX = 15;
constexpr int DIALOG_MARGIN = 20;
constexpr int DIALOG_SPACING = 10;
constexpr int DIALOG_BUTTON_MIN_WIDTH = 100;
constexpr int DIALOG_OFFSET = 20;

// A default QPixmap is null and stays null unless the helper fills it in; initPage checks isNull
// before painting on the result.
QPixmap loadPicture(const char* name)
{
    QPixmap picture;
    ControlResourceHelper::loadImagePixmapFromFile(picture, QString::fromLatin1(name));
    return picture;
}

// The state handlers use this to turn whole groups of labels on or off in one call.
void showWidgets(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

} // namespace

DisplayDevicePositionPageView::DisplayDevicePositionPageView(BaseWizardPageModel* baseModel,
                                                             DisplayDevicePositionPageModel* model,
                                                             BaseWizardPageComponentAreas& componentAreas)
    : WizardViewWidget(componentAreas), basePageModel(baseModel), pageModel(model)
{
    // initPage runs setupUi, which creates every ui widget the slots touch, so the connections are
    // made only after it.
    hide();
    initPage();
    registerListeners();
}

DisplayDevicePositionPageView::~DisplayDevicePositionPageView() = default;

SolutionEnum DisplayDevicePositionPageView::edition() const
{
    // Without the utilities service, the build's own flavour decides the layout and the video
    // choices.
    return utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
}

void DisplayDevicePositionPageView::registerListeners()
{
    // The model's sgGoBack and sgGoNext go through the same slots as the frame buttons, so a move
    // started by the model also hides the page, and on Next it still shows the hint.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayDevicePositionPageView::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &DisplayDevicePositionPageView::onNextPageClicked);
    connect(this, &WizardViewWidget::sgBVCloseMainWindow, this,
            &DisplayDevicePositionPageView::onCloseMainWindow);
    connect(pageModel, &DisplayDevicePositionPageModel::sgBranchDataChanged, this,
            &DisplayDevicePositionPageView::onBranchDataChanged);
    connect(pageModel, &DisplayDevicePositionPageModel::sgGoBack, this,
            &DisplayDevicePositionPageView::onPreviousPageClicked);
    connect(pageModel, &DisplayDevicePositionPageModel::sgGoNext, this,
            &DisplayDevicePositionPageView::onNextPageClicked);
    connect(pageModel, &DisplayDevicePositionPageModel::sgLaptopError, this,
            &DisplayDevicePositionPageView::onLaptopError);
    connect(pageModel, &DisplayDevicePositionPageModel::sgReady, this,
            &DisplayDevicePositionPageView::onReady);
    connect(pageModel, &DisplayDevicePositionPageModel::sgWrongMode, this,
            &DisplayDevicePositionPageView::onErrorWrongMode);
    connect(pageModel, &DisplayDevicePositionPageModel::sgRecoveryRecordNotWritten, this,
            &DisplayDevicePositionPageView::onRecoveryRecordNotWritten);
    connect(pageModel, &DisplayDevicePositionPageModel::sgNoDevice, this,
            &DisplayDevicePositionPageView::onErrorNoDevice);
    connect(pageModel, &DisplayDevicePositionPageModel::sgDisplayNotLinear, this,
            &DisplayDevicePositionPageView::onDisplayNotLinear);
}

void DisplayDevicePositionPageView::initPage()
{
    ui.setupUi(this);
    updateTitle();

    const SolutionEnum flavor = edition();
    // Only these two editions get the drawn target pictures and the projector how-to picture, and
    // for them both video links are hidden.
    if (flavor == TandrelSketch || flavor == TandrelStudio) {
        displayMeasureSmall = loadPicture("DisplayMeasureSmall");
        displayMeasureTarget = loadPicture("DisplayMeasureTarget");
        // QPixmap is implicitly shared, so painting on this copy detaches it and leaves
        // displayMeasureTarget unmarked.
        displayMeasureTargetWithText = loadPicture("DisplayMeasureTarget");
        if (!displayMeasureTargetWithText.isNull()) {
            QPainter painter(&displayMeasureTargetWithText);
            painter.setRenderHint(QPainter::TextAntialiasing);
            QFont font = painter.font();
            font.setPixelSize(PLACE_TEXT_ON_TARGET_PX);
            painter.setFont(font);
            painter.setPen(QApplication::palette().color(QPalette::WindowText));
            // The text rectangle uses the logical size, the same coordinates the painter uses on a
            // high-DPI pixmap, so the three lines stay centred.
            const QRect area(QPoint(0, 0), displayMeasureTargetWithText.deviceIndependentSize().toSize());
            painter.drawText(area, Qt::AlignCenter, tr("Place\nTandrel\nHere"));
        }
        ui.lblDisplayMeasureSmall->setPixmap(displayMeasureSmall);
        ui.lblDisplayMeasureTarget->setPixmap(displayMeasureTargetWithText);
        ui.lblDisplayMeasureTarget->setAccessibleName(tr("Place Tandrel Here"));
        ui.lblDisplayMeasureTarget->setAccessibleDescription(
            tr("The place on the display where the instrument goes, marked Place Tandrel Here."));
        projectorHowTo = loadPicture("ProjectorHowTo");
        ui.lblProjectorHowTo->setPixmap(projectorHowTo);
        ui.videoLink->hide();
        ui.videoLinkProjector->hide();
    }

    QFont placeFont = ui.lblPlaceTandrel->font();
    placeFont.setPixelSize(PLACE_TEXT_PX);
    ui.lblPlaceTandrel->setFont(placeFont);
    ui.videoLink->videoName = QStringLiteral("1B");
    ui.videoLinkProjector->videoName = QStringLiteral("projector");
    // The status label stays hidden until onErrorNoDevice shows it.
    ui.lblStatus->hide();
    // One of the two projector lists is shown: the photo edition's instrument, or the q9 line's.
    if (flavor == TandrelStudio)
        ui.lblAlignText_q9Display->hide();
    else
        ui.lblAlignText_Brondo->hide();

    // The normal picture also sets the button's size; the other three pictures fill the disabled,
    // selected and active icon states.
    const QPixmap movie = loadPicture("Btn_MovieHelp");
    QIcon icon;
    icon.addPixmap(movie, QIcon::Normal);
    icon.addPixmap(loadPicture("Btn_MovieHelpDis"), QIcon::Disabled);
    icon.addPixmap(loadPicture("Btn_MovieHelpHov"), QIcon::Selected);
    icon.addPixmap(loadPicture("Btn_MovieHelpPr"), QIcon::Active);
    ui.btnVideoInstructions->setIcon(icon);
    const QSize movieSize = movie.deviceIndependentSize().toSize();
    ui.btnVideoInstructions->setIconSize(movieSize);
    // The button is fixed to the icon's logical size, and with setFlat and no text it shows only
    // the picture.
    ui.btnVideoInstructions->setFixedSize(movieSize);
    ui.btnVideoInstructions->setFlat(true);
    ui.btnVideoInstructions->setText(QString());
    ui.btnVideoInstructions->setAccessibleName(tr("Play the video instructions"));
    const QPixmap warning = loadPicture("warning");
    ui.lblWarning->setPixmap(warning);
    ui.label_2Icon->setPixmap(warning);

    // The hint stands in the secondary text colour beside the projector instructions, still readable.
    QPalette hintPalette = ui.lblProjectorHint->palette();
    const QColor secondary = QApplication::palette().color(QPalette::Light);
    // Only the Active and Inactive groups change, so a disabled hint keeps the default disabled
    // colour.
    hintPalette.setColor(QPalette::Active, QPalette::WindowText, secondary);
    hintPalette.setColor(QPalette::Inactive, QPalette::WindowText, secondary);
    ui.lblProjectorHint->setPalette(hintPalette);

    // With no utilities service, ui.widget stays visible; otherwise it is hidden unless the
    // supported device is Tandrel. pageShowSetup offers the video in this same widget.
    if (utilities && utilities->getDeviceSupported() != DEVICE_TANDREL)
        ui.widget->hide();
    setBranchDeviceName(basePageModel ? basePageModel->getDeviceName() : QString());
    setHelpPageName(QStringLiteral("Place_Tandrel.htm"));
}

// Each case picks three things: the stacked page index, the label whose text becomes the frame's
// page title, and the help topic. For example, DEVICE_Q9D3 with a projector gives page 3, the
// title from lblProjectorTitle and Projector_Alignment.htm; without one it gives page 1, with
// "Place Tandrel on Display" written into both title labels.
void DisplayDevicePositionPageView::updateTitle()
{
    const int device = pageModel->device();
    const bool projector = pageModel->isProjector();
    QString title;
    int page = 0;
    QLabel* sideTitle = ui.lblPageTitle;
    QString help;
    switch (device) {
    case DEVICE_Q9_DISPLAY:
        title = tr("Position q9Display");
        page = 1;
        help = QStringLiteral("Place_q9D2_On_Display.htm");
        break;
    case DEVICE_Q9_VELKO:
        title = tr("Place Tandrel on Display");
        page = 1;
        help = QStringLiteral("Place_q9D2_On_Display.htm");
        break;
    case DEVICE_Q9_PELLAN:
        title = tr("Position Glintra Device");
        page = 1;
        help = QStringLiteral("Place_Calvane_Glintra_Colorimeter20.htm");
        break;
    case DEVICE_Q9_PRO:
        title = tr("Position q9Pro");
        page = 1;
        help = QStringLiteral("Place_q9Pro_On_Display.htm");
        break;
    // The laptop sensor gets page 2 and its own title label, and no title text is written.
    case DisplayDevicePositionPageModel::LAPTOP_SENSOR_DEVICE:
        page = 2;
        sideTitle = ui.lblPageTitle_kelm2;
        help = QStringLiteral("Place_Kelm_On_Display.htm");
        break;
    case DEVICE_Q9D3:
        if (projector) {
            page = 3;
            sideTitle = ui.lblProjectorTitle;
            help = QStringLiteral("Projector_Alignment.htm");
        } else {
            title = tr("Place Tandrel on Display");
            page = 1;
            help = QStringLiteral("Place_Tandrel.htm");
        }
        break;
    // Any other instrument uses page 3 for a projector, or page 0 with whatever text lblPageTitle
    // already holds.
    default:
        if (projector) {
            page = 3;
            sideTitle = ui.lblProjectorTitle;
            help = QStringLiteral("Align_Tandrel.htm");
        } else {
            page = 0;
            help = QStringLiteral("Place_Tandrel.htm");
        }
        break;
    }
    // An empty title leaves both labels with the text they already had, and that older text then
    // feeds setPageTitleText.
    if (!title.isEmpty()) {
        ui.lblPageTitle->setText(title);
        ui.lblPageTitle_2->setText(title);
    }
    ui.positionStackedWidget->setCurrentIndex(page);
    setPageTitleText(sideTitle->text());
    // This help topic replaces the one set at the end of initPage.
    setHelpPageName(help);
}

void DisplayDevicePositionPageView::showPage(PageAction action)
{
    // The step text, branch title and stacked page are set before the page becomes visible. The
    // model is told the page is shown before it is asked to check the device.
    setPageStepNumberText(basePageModel ? basePageModel->getStepNumberText() : QString());
    setBranchTitleTextForApplicationType(edition(), MONITOR_TYPE_LCD);
    updateTitle();
    setVisible(true);
    pageModel->onPageShown(action);
    pageModel->checkDevice();
}

void DisplayDevicePositionPageView::pageShowSetup()
{
    updateTitle();
    // The laptop sensor starts with Next disabled; onReady turns Next on again.
    setNextButtonEnabled(pageModel->device() != DisplayDevicePositionPageModel::LAPTOP_SENSOR_DEVICE);
    ControlResourceHelper::getInstance()->offerVideo(*ui.widget, instructionsVideo());
}

// Hiding leaves nothing to undo.
void DisplayDevicePositionPageView::pageHideTeardown() {}

void DisplayDevicePositionPageView::onPreviousPageClicked()
{
    // The page hides before the model acts, so it is not left on screen when the model moves on.
    hide();
    pageModel->onPreviousPageClicked();
}

void DisplayDevicePositionPageView::onNextPageClicked()
{
    // The hint runs its own event loop while the page still follows the instrument: a page walked back
    // (instrument unplugged) or released meanwhile must not go on when the hint closes.
    QPointer<DisplayDevicePositionPageView> self(this);
    showWarningDialog();
    if (!self || isHidden())
        return;
    // Any earlier recording failure is cleared before the new attempt; a new
    // sgRecoveryRecordNotWritten sets it again.
    recordProblem = AtomicFile::Result();
    if (recordProblemLabel)
        recordProblemLabel->hide();
    // The page is hidden here; onDisplayNotLinear and onRecoveryRecordNotWritten show it again if
    // the model refuses.
    hide();
    pageModel->onNextPageClicked();
}

void DisplayDevicePositionPageView::onBranchDataChanged()
{
    updateTitle();
}

void DisplayDevicePositionPageView::onCloseMainWindow()
{
    // Quitting only tells the model; the view changes nothing.
    pageModel->handleQuitApplication();
}

void DisplayDevicePositionPageView::on_btnVideoInstructions_clicked()
{
    ControlResourceHelper::getInstance()->launchMediaPlayer(instructionsVideo());
}

QString DisplayDevicePositionPageView::instructionsVideo() const
{
    const SolutionEnum flavor = edition();
    // Studio and Reseller editions both get the photo video; every other edition gets the plain
    // one.
    const bool photo = flavor == TandrelStudio || flavor == ResellerEdition;
    return photo ? QStringLiteral("TandrelTascheVideo_photo") : QStringLiteral("TandrelTascheVideo");
}

void DisplayDevicePositionPageView::onLaptopError(Kelm2CalibrationStatus status)
{
    const QString text = kelm2CalibrationStatusMessages.translated(status);
    // Without the utilities service, the laptop sensor's status is not shown at all.
    if (utilities)
        utilities->showMessageBox(tr("Error"), text, false, this);
}

void DisplayDevicePositionPageView::setCurrentBackground(const QPixmap& picture, int margin)
{
    currentBackground = picture;
    // The margin is applied as the top margin of the target text layout on the next paint.
    backgroundTextMargin = margin;
}

// Shows the placement instructions, hides every error widget, enables Next and shows any stored
// record problem again, so the problem survives changes in the instrument's state.
void DisplayDevicePositionPageView::onReady()
{
    const bool photoEdition = edition() == TandrelStudio;
    showWidgets({ui.lblInstructions_q9d3, ui.lblPlaceTandrel, ui.videoLink}, true);
    if (photoEdition)
        ui.lblAlignText_Brondo->show();
    else
        ui.lblAlignText_q9Display->show();
    showWidgets(
        {ui.statusWidget, ui.lblStatus_2, ui.lblStatus, ui.label, ui.label_2, ui.label_2Icon, ui.lblWarning},
        false);
    // Only the photo edition keeps the projector hint visible.
    if (!photoEdition)
        ui.lblProjectorHint->hide();
    // The backgrounds are read when their state first comes, not with the page.
    const char* placement = pageModel->isProjector() ? "ProjectorAlignment"
                            : pageModel->isLaptop()  ? "PositionDeviceLaptop"
                                                     : "PositionDevice";
    // The background is chosen in this order: projector, then laptop, then the plain placement
    // picture.
    setCurrentBackground(loadPicture(placement), STATE_TEXT_MARGIN);
    setNextButtonEnabled(true);
    // This returns at once when no record problem is stored.
    showRecordProblem();
    repaint();
}

void DisplayDevicePositionPageView::onErrorNoDevice()
{
    // The reverse of onReady: the warning widgets show, the instructions hide, and Next stays off
    // until a ready state comes.
    showWidgets({ui.statusWidget, ui.label_2, ui.label_2Icon, ui.lblWarning, ui.lblStatus}, true);
    showWidgets({ui.lblInstructions_q9d3, ui.lblPlaceTandrel, ui.lblAlignText_q9Display,
                 ui.lblAlignText_Brondo, ui.label, ui.videoLink, ui.lblStatus_2},
                false);
    if (edition() != TandrelStudio)
        ui.lblProjectorHint->hide();
    ui.label_2->setText(tr("Tandrel Screen not connected.  Please connect now."));
    ui.lblStatus->setText(tr("Tandrel Screen not connected. Please connect now."));
    ui.lblStatus_2->clear();
    const QPixmap warning = loadPicture("warning");
    ui.label_2Icon->setPixmap(warning);
    ui.lblWarning->setPixmap(warning);
    setCurrentBackground(loadPicture("No_Device"), STATE_TEXT_MARGIN);
    // Next stays disabled until onReady enables it.
    setNextButtonEnabled(false);
    repaint();
}

void DisplayDevicePositionPageView::onDisplayNotLinear(const AtomicFile::Result& failure)
{
    // Next hid the page before the model refused: it comes back with the reason.
    show();
    // Without the utilities service the page only comes back, with no message.
    if (!utilities)
        return;
    QString text;
    // An ok result carries no file failure, so only the general sentence is shown. A full disk
    // gets its own text; any other failure gets its cause and remedy.
    if (failure.ok()) {
        text = tr("The display could not be made ready for measuring.");
    } else if (failure.failure == AtomicFile::Failure::DiskFull) {
        text = tr("The display could not be made ready for measuring because its settings could not be "
                  "saved. Make room on the disk, then click Next again.");
    } else {
        text = tr("The display could not be made ready for measuring because %1. %2, then click Next again.")
                   .arg(ProfileWriteFailure::cause(failure), ProfileWriteFailure::remedy(failure));
    }
    utilities->showMessageBox(tr("Error"), text, false, this);
}

void DisplayDevicePositionPageView::onRecoveryRecordNotWritten(const AtomicFile::Result& problem)
{
    // The page stays: the user can put the cause right and go on.
    recordProblem = problem;
    setVisible(true);
    showRecordProblem();
    repaint();
}

void DisplayDevicePositionPageView::showRecordProblem()
{
    // Nothing is created until the first failure; on later calls the label already exists and only
    // its text changes.
    if (recordProblem.ok())
        return;
    // Below every kind of placement the page shows, so that it reads the same for every instrument.
    if (!recordProblemLabel) {
        recordProblemLabel = new QLabel(this);
        recordProblemLabel->setObjectName(QStringLiteral("lblRecordProblem"));
        recordProblemLabel->setWordWrap(true);
        recordProblemLabel->setContentsMargins(24, 0, 24, 16);
        // The label is appended to pageLayout once, below every stacked page, and paintEvent uses
        // its top edge as the bottom of the picture.
        ui.pageLayout->addWidget(recordProblemLabel);
    }
    // A profile too large to keep gets a fixed text with no reason, because the remedy is to
    // choose a smaller profile.
    if (recordProblem.failure == AtomicFile::Failure::TooLarge) {
        recordProblemLabel->setText(
            tr("Your display was not changed for measuring: its profile is too large to keep, so it could "
               "not be given back should the calibration be interrupted. Choose a smaller profile for it in "
               "your desktop's colour settings, then click Next again."));
        recordProblemLabel->show();
        return;
    }
    // For example, a DiskFull result reads its reason, then "Free some disk space, then click Next
    // again."; any other failure takes its remedy from ProfileWriteFailure.
    recordProblemLabel->setText(
        tr("Your display was not changed for measuring: the record that gives it back "
           "its profile, should the calibration be interrupted, could not be written. "
           "%1 %2, then click Next again.")
            .arg(recordProblem.reason, recordProblem.failure == AtomicFile::Failure::DiskFull
                                           ? tr("Free some disk space")
                                           : ProfileWriteFailure::remedy(recordProblem)));
    recordProblemLabel->show();
}

void DisplayDevicePositionPageView::onErrorWrongMode()
{
    // The photo edition only hides the q9Display text and sets the status text. The background,
    // the other widgets and the Next state stay as they were.
    if (edition() == TandrelStudio) {
        ui.lblAlignText_q9Display->hide();
        ui.lblStatus_2->setText(tr("Wrong Mode"));
        return;
    }
    showWidgets({ui.lblStatus_2, ui.label}, true);
    showWidgets({ui.lblAlignText_Brondo, ui.lblProjectorHint, ui.label_2, ui.label_2Icon, ui.lblStatus,
                 ui.lblWarning, ui.lblInstructions_q9d3, ui.lblPlaceTandrel, ui.videoLink},
                false);
    ui.lblStatus_2->setText(tr("Ambient diffuser is covering the lens. Please rotate to the rear position."));
    ui.lblStatus->clear();
    // The diffuser picture depends on the projector setting; Next stays off until a ready state
    // comes.
    setCurrentBackground(
        loadPicture(pageModel->isProjector() ? "rotateDiffuserProjector" : "MeasuringDiffuser"),
        STATE_TEXT_MARGIN);
    setNextButtonEnabled(false);
    repaint();
}

void DisplayDevicePositionPageView::paintEvent(QPaintEvent* event)
{
    // The top margin is set again on every paint from backgroundTextMargin, so the last state
    // handler's margin takes effect here.
    QMargins margins = ui.targetTextLayoutV->contentsMargins();
    margins.setTop(backgroundTextMargin);
    ui.targetTextLayoutV->setContentsMargins(margins);
    if (!currentBackground.isNull()) {
        QPainter painter(this);
        const int pictureHeight = qRound(currentBackground.deviceIndependentSize().height());
        // Above the record problem's lines when they show, else at the page's foot.
        const int bottom = recordProblemLabel && recordProblemLabel->isVisible()
                               ? recordProblemLabel->geometry().top()
                               : height();
        painter.drawPixmap(QPoint(0, bottom - pictureHeight), currentBackground);
    }
    // The base class paints after the picture.
    WizardViewWidget::paintEvent(event);
}

void DisplayDevicePositionPageView::showWarningDialog()
{
    // Projector setups never get the flatness hint.
    if (pageModel->isProjector())
        return;
    IBrondoSettings* settings = BrondoSettings::getInstance();
    if (settings->getValue(QString::fromLatin1(WARNING_HIDE_KEY), false))
        return;

    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("DevicePositionWarningDialog"));
    dialog->setWindowTitle(tr("Position Device"));
    dialog->setModal(true);
    auto* row = new QHBoxLayout(dialog);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(DIALOG_MARGIN, DIALOG_MARGIN, DIALOG_MARGIN, DIALOG_MARGIN);
    column->setSpacing(DIALOG_SPACING);
    auto* text = new QLabel(
        tr("For accurate results, please ensure your device is<br>completely flat against your monitor."),
        dialog);
    text->setAlignment(Qt::AlignCenter);
    auto* dontShow = new QCheckBox(tr("Don't show this again"), dialog);
    dontShow->setObjectName(QStringLiteral("cbDontShowAgain"));
    dontShow->setChecked(false);
    auto* ok = new QPushButton(tr("OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setMinimumWidth(DIALOG_BUTTON_MIN_WIDTH);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(text, 0, Qt::AlignCenter);
    column->addWidget(dontShow, 0, Qt::AlignCenter);
    column->addWidget(ok, 0, Qt::AlignCenter);
    row->addLayout(column);
    auto* picture = new QLabel(dialog);
    picture->setPixmap(loadPicture("deviceFlat"));
    row->addWidget(picture);

    // The dialog opens 20 pixels above the page's top-left corner, in screen coordinates.
    dialog->move(mapToGlobal(QPoint(0, 0)) - QPoint(0, DIALOG_OFFSET));
    dialog->raise();
    // Released with the view should the tree go while the hint is open.
    QPointer<QDialog> guard(dialog);
    // The checkbox is read after exec only if it still exists.
    QPointer<QCheckBox> box(dontShow);
    dialog->exec();
    if (box && box->isChecked())
        settings->setValue(QString::fromLatin1(WARNING_HIDE_KEY), true);
    // deleteLater frees the dialog once control is back in the event loop. If the view went first,
    // the dialog went with it as its child, and guard is null.
    if (guard)
        guard->deleteLater();
}
