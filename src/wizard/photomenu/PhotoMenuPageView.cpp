/*
 * Builds the start page over widgets placed by the designer form, then shows or hides the branch
 * buttons for the running edition. The designer's placeholder buttons only give positions: the
 * real large and small button widgets are moved onto them and the placeholders are hidden. Each
 * click is routed to the page model, which does the branch work. The model's device-type signal
 * comes back to set the page's types. Showing the page also reports, once, what the start-up found
 * of an interrupted display calibration.
 */
#include "PhotoMenuPageView.h"

#include "ControlResourceHelper.h"
#include "DisplayRecoveryNotice.h"
#include "IUtilities.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageModel.h"
#include "PhotoMenuSmallButtonWidget.h"
#include "ui_PhotoMenuPage.h"

#include <QMessageBox>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>

PhotoMenuPageView::PhotoMenuPageView(PhotoMenuPageModel* pageModel,
                                     BaseWizardPageComponentAreas& componentAreas,
                                     IUtilities* utilitiesService)
    : CustomViewWidget(componentAreas), model(pageModel), ui(std::make_unique<Ui::PhotoMenuPage>())
{
    // A null service leaves the utilities member as it was, and initPage then falls back to the
    // build's own edition.
    if (utilitiesService)
        utilities = utilitiesService;
    // The page starts hidden; showPage makes it visible when the walk reaches it.
    hide();
    initPage();
    registerListeners();
}

PhotoMenuPageView::~PhotoMenuPageView() = default;

void PhotoMenuPageView::pageShowSetup() {}

void PhotoMenuPageView::pageHideTeardown() {}

void PhotoMenuPageView::initPage()
{
    ui->setupUi(this);
    // The box only holds the page's parts: it draws no frame of its own.
    ui->BackgroundBox->setStyleSheet(
        QStringLiteral("QGroupBox#BackgroundBox { border: none; margin: 0; padding: 0; }"));
    // The edition decides the logo, which buttons exist and where they sit. Without a utilities
    // service the build-time flavour is used.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;

    QPixmap logo;
    ControlResourceHelper::loadImagePixmapFromFile(logo, edition == ResellerEdition
                                                             ? QStringLiteral("ResellerLogo")
                                                             : QStringLiteral("TandrelStudioLogo"));
    ui->lblTandrelLogo->setPixmap(logo);
    QPixmap background;
    ControlResourceHelper::loadImagePixmapFromFile(background, QStringLiteral("black"));
    ui->lblBlackBackground->setPixmap(background);

    // Each large button has an image key, a translated title and a description, and is a child of
    // the background box, so it is freed with it.
    displayButton = new PhotoMenuLargeButtonWidget(
        QStringLiteral("Display"), tr("Profile My Display"),
        tr("Create a display profile to accurately view colors on your display."), ui->BackgroundBox);
    printerButton = new PhotoMenuLargeButtonWidget(
        QStringLiteral("Printer"), tr("Profile My Printer"),
        tr("Create a printer profile to accurately reproduce colors on your printer."), ui->BackgroundBox);
    displayAndPrinterButton = new PhotoMenuLargeButtonWidget(
        QStringLiteral("DisplayPrinter"), tr("Match My Printer to My Display"),
        tr("Create both a display and printer profile to achieve screen to print color matching."),
        ui->BackgroundBox);
    projectorButton = new PhotoMenuLargeButtonWidget(
        QStringLiteral("Projector"), tr("Profile My Projector"),
        tr("Create a display profile to accurately view colors on your projector."), ui->BackgroundBox);
    tintrixButton = new PhotoMenuSmallButtonWidget(tr("Photo Tintrix"), ui->BackgroundBox);
    carrovaButton = new PhotoMenuSmallButtonWidget(tr("DigitalCarrova"), ui->BackgroundBox);
    displayButton->setObjectName(QStringLiteral("displayButton"));
    printerButton->setObjectName(QStringLiteral("printerButton"));
    displayAndPrinterButton->setObjectName(QStringLiteral("displayAndPrinterButton"));
    projectorButton->setObjectName(QStringLiteral("projectorButton"));
    tintrixButton->setObjectName(QStringLiteral("tintrixButton"));
    carrovaButton->setObjectName(QStringLiteral("carrovaButton"));

    // The form's placeholders carry the layout, and each real button takes its placeholder's
    // position.
    displayButton->move(ui->m_DisplayButton->pos());
    printerButton->move(ui->m_PrinterButton->pos());
    displayAndPrinterButton->move(ui->m_DisplayPrinterButton->pos());
    // The projector button shares the printer slot and stays hidden unless the screen-only edition
    // shows it below.
    projectorButton->move(ui->m_PrinterButton->pos());
    projectorButton->hide();
    tintrixButton->move(ui->m_Tintrix->pos());
    carrovaButton->move(ui->m_DigitalCarrova->pos());

    // With only two large buttons, both are lifted by half their own height. For example, a
    // 200-pixel-high button at y 300 moves to y 200. The other three are disabled as well as
    // hidden, so they cannot be reached from the keyboard either.
    if (edition == ResellerEdition) {
        displayButton->move(displayButton->x(), displayButton->y() - displayButton->height() / 2);
        printerButton->move(printerButton->x(), printerButton->y() - printerButton->height() / 2);
        for (QWidget* button : {static_cast<QWidget*>(displayAndPrinterButton),
                                static_cast<QWidget*>(tintrixButton), static_cast<QWidget*>(carrovaButton)}) {
            button->setEnabled(false);
            button->hide();
        }
    } else if (edition == TandrelScreen) {
        // The projector takes the display's slot, and the display drops to the combined slot. The
        // projector must be moved first because it copies the display's position before that
        // position changes. All printer-related and companion buttons go.
        projectorButton->move(displayButton->pos());
        projectorButton->show();
        displayButton->move(ui->m_DisplayPrinterButton->pos());
        for (QWidget* button :
             {static_cast<QWidget*>(printerButton), static_cast<QWidget*>(displayAndPrinterButton),
              static_cast<QWidget*>(tintrixButton), static_cast<QWidget*>(carrovaButton)}) {
            button->setEnabled(false);
            button->hide();
        }
    }

    // The placeholders have served their purpose; left visible they would sit under the real
    // buttons.
    ui->m_DisplayPrinterButton->hide();
    ui->m_DisplayButton->hide();
    ui->m_PrinterButton->hide();
    ui->m_DigitalCarrova->hide();
    ui->m_Tintrix->hide();
}

void PhotoMenuPageView::registerListeners()
{
    // The model's branch slots do the work; the view only forwards the clicks.
    connect(displayButton, &QPushButton::clicked, model, &PhotoMenuPageModel::onDisplayBranch);
    connect(printerButton, &QPushButton::clicked, model, &PhotoMenuPageModel::onPrinterBranch);
    connect(displayAndPrinterButton, &QPushButton::clicked, model,
            &PhotoMenuPageModel::onDisplayAndPrinterBranch);
    connect(carrovaButton, &QPushButton::clicked, model, &PhotoMenuPageModel::onDigitalCarrovaCllicked);
    connect(projectorButton, &QPushButton::clicked, model, &PhotoMenuPageModel::onDisplayProjectorBranch);
    // The model announces the chosen edition and display type, and the view passes them on to
    // setTypes.
    connect(model, &PhotoMenuPageModel::sgDeviceTypeSelected, this, &PhotoMenuPageView::onDeviceTypeSelected);
    connect(tintrixButton, &QPushButton::clicked, model, &PhotoMenuPageModel::onTintrix);
    // Only these three choices also hide the page. The projector and companion clicks leave the
    // page as it is; the model decides what comes next.
    for (QPushButton* choice :
         {static_cast<QPushButton*>(displayButton), static_cast<QPushButton*>(printerButton),
          static_cast<QPushButton*>(displayAndPrinterButton)})
        connect(choice, &QPushButton::clicked, this, &QWidget::hide);
}

void PhotoMenuPageView::resizeEvent(QResizeEvent* event)
{
    CustomViewWidget::resizeEvent(event);
    // The box and the side picture take the larger of the page height and the inner widget's
    // height. For example, a 700-pixel page with a 760-pixel widget gives 760. The box width never
    // shrinks below its current width.
    const int pageHeight = std::max(height(), ui->widget->height());
    ui->BackgroundBox->resize(std::max(width(), ui->BackgroundBox->width()), pageHeight);
    ui->lblBlackBackground->resize(ui->lblBlackBackground->width(), pageHeight);
}

void PhotoMenuPageView::showPage(PageAction pageAction)
{
    // The page is shown before the model reacts, so anything the model emits lands on a visible
    // page. The notice comes last, over the page.
    show();
    model->onPageShown(pageAction);
    showRecoveryNotice();
}

void PhotoMenuPageView::showRecoveryNotice()
{
    // A notice that was not found means there was nothing to report.
    const DisplayRecoveryNotice::Notice notice = DisplayRecoveryNotice::take();
    if (!notice.found)
        return;
    // Colour-manager and restore problems come first. When any of them is present, only their
    // texts are shown, joined into one message, and the record-related text below is not used.
    if (!notice.originalsNotPutBack.isEmpty() || !notice.displaysLeftInColord.isEmpty() ||
        !notice.displaysNotGivenBackInColord.isEmpty()) {
        QStringList texts;
        if (!notice.originalsNotPutBack.isEmpty())
            texts
                << tr("TandrelStudio found a display calibration that was interrupted. The profile these "
                      "displays had before could not be given back, and they now have no profile: %1. Choose "
                      "their profile again in your desktop's colour settings.")
                       .arg(notice.originalsNotPutBack.join(QStringLiteral(", ")));
        if (!notice.displaysLeftInColord.isEmpty())
            texts
                << tr("Your desktop's colour manager still keeps the measuring profile %1 of an interrupted "
                      "calibration for these displays, and TandrelStudio could not take it off: %2. In your "
                      "desktop's colour settings, remove that profile from them and choose their own profile "
                      "again.")
                       .arg(notice.linearProfileName, notice.displaysLeftInColord.join(QStringLiteral(", ")));
        if (!notice.displaysNotGivenBackInColord.isEmpty())
            texts
                << tr("Your desktop's colour manager could not be given back the profile %1 these displays "
                      "had before an interrupted calibration: %2. In your desktop's colour settings, choose "
                      "their own profile again.")
                       .arg(notice.profilesNotGivenBack.join(QStringLiteral(", ")),
                            notice.displaysNotGivenBackInColord.join(QStringLiteral(", ")));
        showNotice(texts.join(QLatin1Char(' ')));
        return;
    }
    // Otherwise the record itself is the problem: either a folder blocks its place, or it could
    // not be read.
    QString text =
        notice.folderInRecordsPlace.isEmpty()
            ? tr("TandrelStudio found a display calibration that was interrupted, and its record of your "
                 "display profiles could not be read.")
            : tr("A folder is in the place of TandrelStudio's record of your display profiles: %1. Displays "
                 "cannot be calibrated until that folder is removed or renamed.")
                  .arg(notice.folderInRecordsPlace);
    // When there is no display to list, the "none left set up" sentence is added only for the
    // unreadable-record case. For example, with a blocking folder and no displays, only the folder
    // sentence is shown.
    if (notice.displaysWithoutProfile.isEmpty()) {
        if (notice.folderInRecordsPlace.isEmpty())
            text += QLatin1Char(' ') + tr("No display was left set up for measuring.");
    } else {
        text += QLatin1Char(' ') +
                tr("These displays were left set up for measuring and now have no profile: %1. Choose their "
                   "profile again in your desktop's colour settings.")
                    .arg(notice.displaysWithoutProfile.join(QStringLiteral(", ")));
    }
    showNotice(text);
}

void PhotoMenuPageView::showNotice(const QString& text)
{
    // The box is parented to the top-level window, so it stays over the wizard.
    auto* box = new QMessageBox(QMessageBox::Information, tr("Interrupted Calibration"), text,
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("recoveryNotice"));
    // open() does not block. The box deletes itself when closed, so nothing here keeps or frees
    // it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void PhotoMenuPageView::onPreviousPageClicked()
{
    // The page hides before the model moves the walk on, so the next page does not appear under
    // it.
    hide();
    model->onPreviousPageClicked();
}

void PhotoMenuPageView::onNextPageClicked()
{
    hide();
    model->onNextPageClicked();
}

void PhotoMenuPageView::onDeviceTypeSelected(SolutionEnum appFlavor, MonitorType displayType)
{
    // Forwards the model's choice to the base widget.
    setTypes(appFlavor, displayType);
}
