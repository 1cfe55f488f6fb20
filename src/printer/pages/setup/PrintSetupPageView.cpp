/*
 * The setup page's view builds its widgets, connects them to PrintSetupPageModel and the spot
 * palette, and shows or hides sections as model signals arrive. Each input handler records one
 * flag: printer not chosen, paper empty, name too long, driver being read, profile not chosen or
 * picture shown. It then calls updateNextEnabled, which combines the flags into the Next button's
 * state according to the checked radio button. On Next the view hides itself before handing
 * control to the model, which shows it again through sgShowWizardPage.
 */
#include "PrintSetupPageView.h"

#include "BaseWizardPageModel.h"
#include "ControlResourceHelper.h"
#include "HomeWarningView.h"
#include "PaletteWidget.h"
#include "PrintSetupPageModel.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>

PrintSetupPageView::PrintSetupPageView(BaseWizardPageModel* baseModel, PrintSetupPageModel* model,
                                       BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), mBaseModel(baseModel), mModel(model)
{
    // initPage must come first because registerListeners connects to mPalette, which initPage
    // creates; the page then stays hidden until showPage.
    initPage();
    registerListeners();
    hide();
}

PrintSetupPageView::~PrintSetupPageView() = default;

void PrintSetupPageView::initPage()
{
    ui.setupUi(this);
    setBranchTitleText(tr("Profile My Printer"));
    setPageTitleText(ui.lblPageTitle->text());
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));

    ui.printerProfileWidget->show();
    ui.paperNameWidget->show();
    ui.spotOptimizationWidget->hide();
    ui.imageWidget->hide();
    ui.cbPrinterProfileNames->hide();
    ui.gamutWarning->hide();
    ui.printerSelect->hide();
    ui.printerWarning->hide();
    ui.searchForPrinters->hide();
    ui.lblPrintSystemSilent->hide();
    ui.lblNameTooLong->hide();
    ui.lblPrinterDriver->hide();

    // The zero-margin layout lets the palette fill its container.
    auto* paletteLayout = new QVBoxLayout(ui.paletteContainer);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    paletteLayout->setSpacing(0);
    // The palette gets the same spot limit the model uses, MAX_NUMBER_SPOT_PATCHES (5).
    mPalette = new PaletteWidget(PrintSetupPageModel::MAX_NUMBER_SPOT_PATCHES, ui.paletteContainer);
    mPalette->setAccessibleName(tr("Spot colors"));
    paletteLayout->addWidget(mPalette);

    // One pixmap member is reused: QLabel::setPixmap keeps its own copy, so reloading the member
    // for the icon leaves lblWarning's picture unchanged.
    ControlResourceHelper::loadImagePixmapFromFile(mWarningPicture, QStringLiteral("PatchCaution"));
    ui.lblWarning->setPixmap(mWarningPicture);
    ControlResourceHelper::loadImagePixmapFromFile(mWarningPicture, QStringLiteral("warning"));
    ui.lblWarningIcon->setPixmap(mWarningPicture);
    ui.lblWarning->setAccessibleDescription(tr("Warning"));
    ui.lblWarningIcon->setAccessibleDescription(tr("Warning"));

    // Remove needs a selected spot, Load Image needs a chosen profile, and Next waits for
    // updateNextEnabled, so all three start disabled.
    ui.btnRemoveSpot->setEnabled(false);
    ui.btnLoadImage->setEnabled(false);
    setNextButtonEnabled(false);

    setHelpPageName(mModel->isPhotoApp() ? QStringLiteral("Begin_Printer_Photo.htm")
                                         : QStringLiteral("Begin_Printer_Design.htm"));

    ui.cbPrinterNames->setAccessibleName(ui.lblSelectPrinter->text());
    ui.cbPrinterProfileNames->setAccessibleName(tr("Printer profile to optimize"));
    ui.txtPaperName->setAccessibleName(tr("Paper Name"));
    ui.barSearchProgress->setAccessibleName(ui.lblSearchingForPrinters->text());
    ui.lblThumbnailImage->setAccessibleName(tr("Picture"));

    // The timer ticks every 20 ms while the search runs. A 0-to-0 range makes the bar a busy
    // indicator rather than a percentage.
    mSearchTimer.setInterval(20);
    mSearchTimer.setSingleShot(false);
    ui.barSearchProgress->setRange(0, 0);
}

void PrintSetupPageView::registerListeners()
{
    connect(mModel, &PrintSetupPageModel::sgPrinterList, this, &PrintSetupPageView::onPrinterList);
    connect(mPalette, &PaletteWidget::sgDropReceived, this, &PrintSetupPageView::onDropReceived);
    // Selection changes go to both the model and this view, which enables the remove button.
    connect(mPalette, &PaletteWidget::sgSelectionChanged, mModel,
            &PrintSetupPageModel::onPaletteSelectionChanged);
    connect(mPalette, &PaletteWidget::sgSelectionChanged, this,
            &PrintSetupPageView::onPaletteSelectionChanged);
    connect(ui.btnRemoveSpot, &QPushButton::clicked, mModel, &PrintSetupPageModel::onRemovePaletteItem);
    connect(ui.btnLoadImage, &QPushButton::clicked, this, &PrintSetupPageView::onLoadImage);
    connect(mModel, &PrintSetupPageModel::sgShowThumbnailImage, this,
            &PrintSetupPageView::onShowThumbnailImage);
    connect(mModel, &PrintSetupPageModel::sgColorsChanged, mPalette, &PaletteWidget::onColorsChanged);
    // Both slots hang on the same signal and Qt calls them in connection order, so
    // sgNextPageClicked is re-emitted before the view hides and calls the model.
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintSetupPageView::sgNextPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintSetupPageView::onNextPageClicked);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &PrintSetupPageView::onPreviousPageClicked);
    connect(mModel, &PrintSetupPageModel::sgClearData, this, &PrintSetupPageView::onClearData);
    connect(mModel, &PrintSetupPageModel::sgNameTooLong, this, &PrintSetupPageView::onNameTooLong);
    connect(mModel, &PrintSetupPageModel::sgPrinterDriver, this, &PrintSetupPageView::onPrinterDriver);
    connect(mModel, &PrintSetupPageModel::sgShowWizardPage, this, &PrintSetupPageView::onShowWizardPage);
    connect(&mSearchTimer, &QTimer::timeout, this, &PrintSetupPageView::onSearchProgress);
    connect(mPalette, &PaletteWidget::sgGamutWarning, this, &PrintSetupPageView::onGamutWarning);
    // The palette's colours decide Next in spot mode.
    connect(mPalette, &PaletteWidget::sgDataChanged, this, &PrintSetupPageView::updateNextEnabled);
}

// The page action is passed on so the model can treat forward and backward entry differently.
void PrintSetupPageView::showPage(PageAction action)
{
    setPageName(WizardViewWidget::SETUP_PAGE_NAME());
    setVisible(true);
    mModel->onPageShown(action);
}

void PrintSetupPageView::pageShowSetup() {}

void PrintSetupPageView::pageHideTeardown() {}

// In optimise mode a chosen profile plus either palette colours or a shown picture is enough. For
// example, a profile with an empty palette and no picture keeps Next off, and one dropped colour
// turns it on. Create mode needs all four flags clear.
void PrintSetupPageView::updateNextEnabled()
{
    bool enabled = false;
    if (ui.rbOptimizeExisting->isChecked())
        enabled = !mProfileNotChosen && (!mPalette->getColors().isEmpty() || mPictureShown);
    else
        enabled = !mPrinterNotChosen && !mPaperEmpty && !mNameTooLong && !mReadingDriver;
    setNextButtonEnabled(enabled);
}

// Only one spot section is ever visible: the picture section in the photo app, the palette
// otherwise.
void PrintSetupPageView::showSpotSection(bool show)
{
    const bool picture = mModel->isPhotoApp();
    ui.imageWidget->setVisible(show && picture);
    ui.spotOptimizationWidget->setVisible(show && !picture);
}

// There are three cases. An empty list shows the warning and counts as no printer. A single entry
// of type PrinterType(3) shows the search area and runs the progress timer. Otherwise the selector
// is shown.
void PrintSetupPageView::onPrinterList(QList<PrinterInfo*> printerInfos)
{
    if (printerInfos.isEmpty()) {
        ui.printerSelect->hide();
        ui.searchForPrinters->hide();
        ui.printerWarning->show();
        mSearchTimer.stop();
        mPrinterNotChosen = true;
    } else if (printerInfos.size() == 1 && printerInfos.first() &&
               printerInfos.first()->type == PrinterType(3)) {
        ui.printerSelect->hide();
        ui.printerWarning->hide();
        ui.searchForPrinters->show();
        mSearchTimer.start();
    } else {
        ui.printerSelect->show();
        ui.printerWarning->hide();
        ui.searchForPrinters->hide();
        mSearchTimer.stop();
        // Names already in the combo box are skipped, so repeated lists add no duplicates; null
        // entries are ignored and existing names are never removed.
        for (const PrinterInfo* info : std::as_const(printerInfos)) {
            if (info && ui.cbPrinterNames->findText(info->name, Qt::MatchExactly) < 0)
                ui.cbPrinterNames->addItem(info->name);
        }
    }
    // The silent-print-system note follows the model's flag after each list.
    ui.lblPrintSystemSilent->setVisible(!mModel->printSystemAnswered());
    updateNextEnabled();
}

void PrintSetupPageView::onSearchProgress()
{
    ui.barSearchProgress->setValue(ui.barSearchProgress->value() + 2);
}

// Item 0 counts as no printer chosen and is not sent to the model.
void PrintSetupPageView::on_cbPrinterNames_activated(int index)
{
    if (index != 0) {
        mModel->setPrinter(ui.cbPrinterNames->itemText(index));
        mPrinterNotChosen = false;
    } else {
        mPrinterNotChosen = true;
    }
    updateNextEnabled();
}

// An empty paper name is not passed to the model, and it clears any too-long warning because there
// is no name left to be too long.
void PrintSetupPageView::on_txtPaperName_textChanged(const QString& paperName)
{
    if (!paperName.isEmpty()) {
        mModel->setPaperType(paperName);
        mPaperEmpty = false;
    } else {
        mPaperEmpty = true;
        onNameTooLong(QString());
    }
    updateNextEnabled();
}

void PrintSetupPageView::onNameTooLong(const QString& text)
{
    mNameTooLong = !text.isEmpty();
    ui.lblNameTooLong->setText(text);
    ui.lblNameTooLong->setVisible(mNameTooLong);
    updateNextEnabled();
}

// While the driver is being read Next stays off, even if the text is empty.
void PrintSetupPageView::onPrinterDriver(const QString& text, bool reading)
{
    mReadingDriver = reading;
    ui.lblPrinterDriver->setText(text);
    ui.lblPrinterDriver->setVisible(!text.isEmpty());
    updateNextEnabled();
}

// After leaving spot mode, the printer still selected in the combo box is sent to the model again
// so both agree.
void PrintSetupPageView::on_rbCreateNewProfile_clicked()
{
    ui.rbCreateNewProfile->setChecked(true);
    ui.printerProfileWidget->show();
    ui.paperNameWidget->show();
    showSpotSection(false);
    ui.cbPrinterProfileNames->hide();
    mModel->setSpotMode(false);
    if (ui.cbPrinterNames->currentIndex() != 0) {
        mModel->setPrinter(ui.cbPrinterNames->currentText());
        mPrinterNotChosen = false;
    } else {
        mPrinterNotChosen = true;
    }
    updateNextEnabled();
}

void PrintSetupPageView::on_rbOptimizeExisting_clicked()
{
    ui.rbOptimizeExisting->setChecked(true);
    ui.printerProfileWidget->hide();
    ui.paperNameWidget->hide();
    showSpotSection(true);
    // Profile names are merged without duplicates. The activation handler then re-checks the
    // current profile so Load Image and Next match it.
    for (const QString& name : mModel->getPrinterProfiles()) {
        if (ui.cbPrinterProfileNames->findText(name, Qt::MatchExactly) < 0)
            ui.cbPrinterProfileNames->addItem(name);
    }
    ui.cbPrinterProfileNames->show();
    mModel->setSpotMode(true);
    on_cbPrinterProfileNames_activated();
}

void PrintSetupPageView::on_cbPrinterProfileNames_activated()
{
    // Index 0 means no profile, and a picture can only be loaded once a profile is chosen.
    if (ui.cbPrinterProfileNames->currentIndex() != 0) {
        mModel->setProfileName(ui.cbPrinterProfileNames->currentText());
        mProfileNotChosen = false;
        ui.btnLoadImage->setEnabled(true);
    } else {
        mProfileNotChosen = true;
        ui.btnLoadImage->setEnabled(false);
    }
    updateNextEnabled();
}

// A cancelled dialog returns an empty path and nothing happens. Otherwise the thumbnail arrives
// later through onShowThumbnailImage.
void PrintSetupPageView::onLoadImage()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Image"), QDir::homePath(),
                                                      tr("Image Files (*.jpeg *.jpg *.tiff *.tif)"));
    if (!path.isEmpty())
        mModel->makeThumbnail(path);
}

// In optimise mode, a shown picture alone satisfies the colour condition for Next.
void PrintSetupPageView::onShowThumbnailImage(const QPixmap& pixmap)
{
    ui.lblThumbnailImage->setPixmap(pixmap);
    mPictureShown = true;
    updateNextEnabled();
}

// The drop goes to the model with the index of the screen showing this view. A null screen, or one
// not in the list (indexOf gives -1), falls back to 0.
void PrintSetupPageView::onDropReceived(const QMimeData* dropData)
{
    if (!dropData)
        return;
    int screenNumber = 0;
    if (QScreen* current = screen())
        screenNumber = int(QGuiApplication::screens().indexOf(current));
    mModel->onDropReceived(*dropData, screenNumber < 0 ? 0 : screenNumber);
}

void PrintSetupPageView::onPaletteSelectionChanged(int index)
{
    // -1 means no palette item is selected.
    ui.btnRemoveSpot->setEnabled(index != -1);
}

void PrintSetupPageView::onGamutWarning(bool warn)
{
    // The gamut warning takes the place of the hint text.
    ui.gamutWarning->setVisible(warn);
    ui.lblHint->setVisible(!warn);
    ui.lblHintText->setVisible(!warn);
}

void PrintSetupPageView::onNextPageClicked()
{
    // The view hides first; the model brings it back through sgShowWizardPage if the page must
    // stay.
    hide();
    mModel->onNextPageClicked();
}

void PrintSetupPageView::onShowWizardPage()
{
    show();
}

void PrintSetupPageView::onPreviousPageClicked()
{
    // Back on the first page of the branch asks before going home.
    if (HomeWarningView* warning = homeWarningView())
        warning->show();
}

// This resets to create-new mode. setCurrentIndex does not emit activated and setChecked does not
// emit clicked, so the flags are set here rather than through those handlers, and the model's spot
// mode is left unchanged.
void PrintSetupPageView::onClearData()
{
    ui.printerProfileWidget->show();
    ui.paperNameWidget->show();
    showSpotSection(false);
    ui.cbPrinterProfileNames->hide();
    ui.txtPaperName->clear();
    onNameTooLong(QString());
    ui.cbPrinterNames->setCurrentIndex(0);
    mPrinterNotChosen = true;
    ui.rbCreateNewProfile->setChecked(true);
    updateNextEnabled();
}
