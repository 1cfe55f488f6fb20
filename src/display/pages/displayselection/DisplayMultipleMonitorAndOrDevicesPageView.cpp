/*
 * Shows one selectable tile per display in a grid and hands the choice to the page model,
 * alongside the controls for matching another display's profile settings. The model's
 * sgMonitorInfo builds the tiles; clicking a tile, or preselecting the main screen's tile, calls
 * onDisplaySelected with the tile's object name, which findDisplay resolves. The match checkbox
 * and combo box send a display name to onMatchDisplay, and the sgMatchInfo signals fill the
 * summary labels. Next and Previous hide the page before handing over to the model. A progress
 * dialog follows sgShowPellanProgress until a negative value closes it.
 */
#include "DisplayMultipleMonitorAndOrDevicesPageView.h"

#include "ControlResourceHelper.h"
#include "DisplayMonitorNameWidget.h"
#include "DisplayMultipleMonitorAndOrDevicesPageModel.h"
#include "Utilities.h"
#include "WizardStepPaneFooter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>

namespace {

// Tiles fill columns top to bottom: tile i goes to row i % 3 and column i / 3, so the fifth tile
// (i = 4) lands in row 1, column 1.
constexpr int TILES_PER_COLUMN = 3;
// Used by the TandrelScreen help case, by showPage and by onSetMonitorTypeSelection for
// projectors.
const char* const PROJECTOR_HELP_PAGE = "Projector_ChooseDisplay.htm";

// The key a tile carries: the display's name, or the shown name when the display has no name of its own
// (several unnamed displays would otherwise all answer to the empty name).
QString tileKey(const MonitorInfo* display)
{
    return display->monitorName.isEmpty() ? display->monitorDisplayName : display->monitorName;
}

QString numberText(double value)
{
    // Six significant digits, as in the model: 250.0 shows as "250".
    return QString::number(value, 'g', 6);
}

} // namespace

DisplayMultipleMonitorAndOrDevicesPageView::DisplayMultipleMonitorAndOrDevicesPageView(
    BaseWizardPageModel* baseModel, DisplayMultipleMonitorAndOrDevicesPageModel* pageModel,
    QtWrapper* qtWrapper, BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), baseModel(baseModel), qtWrapper(qtWrapper), pageModel(pageModel)
{
    // Stays hidden until showPage. The UI is built before the listeners because the connections
    // use its widgets.
    hide();
    initPage();
    registerListeners();
}

DisplayMultipleMonitorAndOrDevicesPageView::~DisplayMultipleMonitorAndOrDevicesPageView()
{
    // Frees a progress dialog that is still open when the page goes.
    delete progressDialog;
}

void DisplayMultipleMonitorAndOrDevicesPageView::initPage()
{
    ui.setupUi(this);
    ui.cboTargetDisplay->setAccessibleName(tr("Choose target display"));
    const SolutionEnum edition = Utilities::appFlavor();
    // Kelm2Edition gets its own prompt and hides the footer's home button.
    if (edition == Kelm2Edition) {
        ui.lblMultipleDisplays->setText(
            tr("Multiple displays detected. Please choose the one you want to calibrate."));
        if (stepFooter())
            stepFooter()->setIsHomeButtonVisible(false);
    }
    setBranchTitleTextForApplicationType(edition, MONITOR_TYPE_LCD);
    setPageTitleText(ui.lblPageTitle->text());

    ControlResourceHelper::loadImagePixmapFromFile(monitorPicture, QStringLiteral("LCD_MonitorLarge"));
    ControlResourceHelper::loadImagePixmapFromFile(laptopPicture, QStringLiteral("LaptopLarge"));
    ControlResourceHelper::loadImagePixmapFromFile(projectorPicture, QStringLiteral("ProjectorLarge"));

    tileLayout = new QGridLayout(ui.deviceListPanel);
    tileLayout->setSpacing(10);
    tileLayout->setContentsMargins(40, 0, 0, 20);
    tileLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Exclusive, so only one tile is checked at a time; onDeviceClicked also sets each tile's
    // radio to match.
    tileGroup = new QButtonGroup(this);
    tileGroup->setExclusive(true);
    connect(tileGroup, &QButtonGroup::buttonClicked, this,
            &DisplayMultipleMonitorAndOrDevicesPageView::onDeviceClicked);

    // Hidden until onMonitorNames receives more than one display.
    ui.multipleDisplaysWidget->hide();
    setHelpInfoFileName();
}

void DisplayMultipleMonitorAndOrDevicesPageView::registerListeners()
{
    using View = DisplayMultipleMonitorAndOrDevicesPageView;
    using Model = DisplayMultipleMonitorAndOrDevicesPageModel;
    // Model signals are wired only when a model exists; the UI and base-class signals are wired
    // either way.
    if (pageModel) {
        connect(pageModel, &Model::sgMonitorInfo, this, &View::onMonitorNames);
        connect(pageModel, &Model::sgSetDeviceTypePixmap, this, &View::onSetMonitorTypeSelection);
        connect(pageModel, &Model::sgMatchableDisplays, this, &View::onMatchableDispays);
        connect(pageModel, &Model::sgMatchInfoWhitePoint, this, &View::onMatchInfoWhitePoint);
        connect(pageModel, &Model::sgMatchInfoTargetLuminance, this, &View::onMatchInfoTargetLuminance);
        connect(pageModel, &Model::sgMatchInfoMeasuredAmbient, this, &View::onMatchInfoMeasuredAmbient);
        connect(pageModel, &Model::sgMatchInfoFlareCorrect, this, &View::onMatchInfoFlareCorrect);
        connect(pageModel, &Model::sgMatchInfoAmbientMonitoring, this, &View::onMatchInfoAmbientMonitoring);
        connect(this, &View::sgDisplayMatchSelection, pageModel, &Model::onMatchDisplay);
        connect(pageModel, &Model::sgShowPellanProgress, this, &View::onShowPellanProgress);
    }
    connect(ui.chkMatchDisplay, &QCheckBox::toggled, this, qOverload<bool>(&View::onDisplayMatchSelection));
    connect(ui.cboTargetDisplay, &QComboBox::textActivated, this,
            qOverload<QString>(&View::onDisplayMatchSelection));
    // Qt calls slots in connection order, so sgNextPageClicked is re-emitted before
    // onNextPageClicked hides the page and informs the model.
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &View::sgNextPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &View::onNextPageClicked);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &View::onPreviousPageClicked);
}

void DisplayMultipleMonitorAndOrDevicesPageView::setHelpInfoFileName()
{
    QString page;
    // One help page per edition. Under TandrelScreen the page depends on the projector workflow,
    // and any other edition gets the default page.
    switch (Utilities::appFlavor()) {
    case TandrelSketch:
        page = QStringLiteral("Choose_Settings.htm");
        break;
    case PellanEdition:
        page = QStringLiteral("Choose_Settings_Pellan20.htm");
        break;
    case Pellmora:
        page = QStringLiteral("Choose_Settings_Pellmora.htm");
        break;
    case Kelm2Edition:
        page = QStringLiteral("Choose_Settings_Kelm.htm");
        break;
    case TandrelScreen:
        page = pageModel && pageModel->isProjectorWorkflow() ? QString::fromLatin1(PROJECTOR_HELP_PAGE)
                                                             : QStringLiteral("Profile_Choose.htm");
        break;
    default:
        page = QStringLiteral("Choose_Settings_Create.htm");
        break;
    }
    setHelpPageName(page);
}

void DisplayMultipleMonitorAndOrDevicesPageView::showPage(PageAction action)
{
    setNextButtonEnabled(true);
    setPageName(WizardViewWidget::SETUP_PAGE_NAME());
    // Texts and the device pixmap follow the projector workflow; the model's onPageShown then runs
    // last and may rebuild the tiles on the first show.
    if (pageModel && pageModel->isProjectorWorkflow()) {
        setDevicePixmap(QStringLiteral("Projector"));
        setHelpPageName(QString::fromLatin1(PROJECTOR_HELP_PAGE));
        ui.lblMultipleDisplays->setText(tr("We've detected multiple monitors or projectors connected to your "
                                           "computer. Choose the projector you wish to profile now."));
        ui.lblPageTitle->setText(tr("Choose Projector"));
    } else {
        setDevicePixmap(QStringLiteral("LCD_Monitor"));
        ui.lblMultipleDisplays->setText(tr("We've detected multiple displays connected to your computer. "
                                           "Choose the display you wish to profile now."));
        ui.lblPageTitle->setText(tr("Choose Display"));
    }
    setPageTitleText(ui.lblPageTitle->text());
    setVisible(true);
    if (pageModel)
        pageModel->onPageShown(action);
}

void DisplayMultipleMonitorAndOrDevicesPageView::pageShowSetup()
{
    // The target display chooser stays visible only while matching is checked.
    ui.chooseDisplayMatchWidget->setVisible(ui.chkMatchDisplay->isChecked());
}

void DisplayMultipleMonitorAndOrDevicesPageView::pageHideTeardown() {}

void DisplayMultipleMonitorAndOrDevicesPageView::onMonitorNames(QList<MonitorInfo*> displays)
{
    // Old tiles are removed from the group and deleted before new ones are built.
    const QList<QAbstractButton*> oldTiles = tileGroup->buttons();
    for (QAbstractButton* tile : oldTiles) {
        tileGroup->removeButton(tile);
        delete tile;
    }

    // A single display is selected directly and no grid is shown. An empty list builds no tiles,
    // but the empty panel is still shown.
    if (displays.size() == 1) {
        if (pageModel && displays.first())
            pageModel->onDisplaySelected(tileKey(displays.first()));
        ui.multipleDisplaysWidget->hide();
        return;
    }

    const SolutionEnum edition = Utilities::appFlavor();
    const bool projector = pageModel && pageModel->isProjectorWorkflow();
    const QString primaryMark = projector ? tr("(Primary)") : tr("(Primary Display)");
    DisplayMonitorNameWidget* mainTile = nullptr;
    for (int i = 0; i < displays.size(); ++i) {
        const MonitorInfo* display = displays.at(i);
        if (!display)
            continue;
        auto* tile = new DisplayMonitorNameWidget(ui.deviceListPanel);
        tileLayout->addWidget(tile, i % TILES_PER_COLUMN, i / TILES_PER_COLUMN, Qt::AlignLeft | Qt::AlignTop);
        tileGroup->addButton(tile);
        // The laptop picture is used only for the Kelm2 panel; in the projector workflow every
        // tile shows a projector.
        const bool laptop = edition == Kelm2Edition && display->monitorType == MONITOR_TYPE_LCD_KELM2;
        // Choosing a projector shows projectors.
        tile->setMonitorPixmap(projector ? projectorPicture : laptop ? laptopPicture : monitorPicture);

        QString text = display->monitorDisplayName;
        // The primary mark is left off under Kelm2Edition.
        if (display->isMainScreen && edition != Kelm2Edition)
            text += QLatin1Char(' ') + primaryMark;
        // A second line with the driver's value is added when that value is set and is not "0".
        if (!display->monitorPellanValue.isEmpty() && display->monitorPellanValue != QLatin1String("0"))
            text += QStringLiteral("\r\n") + tr("Serial Number") + QStringLiteral(": ") +
                    display->monitorPellanValue;
        tile->setMonitorName(text);
        // The object name is the key the model resolves, not the text shown.
        tile->setObjectName(tileKey(display));
        // Only the first main screen tile is preselected.
        if (display->isMainScreen && !mainTile)
            mainTile = tile;
    }
    // Preselecting goes through the same path as a click, so the model selects the main display
    // too.
    if (mainTile)
        onDeviceClicked(mainTile);
    ui.multipleDisplaysWidget->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onDeviceClicked(QAbstractButton* monitor)
{
    if (!monitor)
        return;
    const QList<QAbstractButton*> tiles = tileGroup->buttons();
    for (QAbstractButton* button : tiles) {
        if (auto* tile = qobject_cast<DisplayMonitorNameWidget*>(button))
            tile->setCheckedRadio(button == monitor);
    }
    // Remembered so that matching does not offer the display that is being calibrated.
    selectedTileName = monitor->objectName();
    if (pageModel)
        pageModel->onDisplaySelected(selectedTileName);
}

void DisplayMultipleMonitorAndOrDevicesPageView::onSetMonitorTypeSelection(MonitorType type)
{
    // The help page is reset to the edition's page first; a projector then overrides it.
    setHelpInfoFileName();
    if (type == MONITOR_TYPE_PROJECTOR) {
        setDevicePixmap(QStringLiteral("Projector"));
        setHelpPageName(QString::fromLatin1(PROJECTOR_HELP_PAGE));
    } else if (type == MONITOR_TYPE_LAPTOP || type == MONITOR_TYPE_LCD_KELM2) {
        setDevicePixmap(QStringLiteral("Laptop"));
    } else {
        setDevicePixmap(QStringLiteral("LCD_Monitor"));
    }
}

void DisplayMultipleMonitorAndOrDevicesPageView::onDeviceTypeSelected(SolutionEnum appFlavor,
                                                                      MonitorType displayType)
{
    // Only refreshes the title and help page; tiles and the device pixmap stay as they are.
    setBranchTitleTextForApplicationType(appFlavor, displayType);
    setHelpInfoFileName();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchableDispays(QStringList displayNames)
{
    ui.cboTargetDisplay->clear();
    // Matching is offered only when candidates exist and the edition is not TandrelStudio.
    // Unchecking a checked box emits toggled, which calls onDisplayMatchSelection(false) and so
    // makes the model leave matching.
    if (displayNames.isEmpty() || Utilities::appFlavor() == TandrelStudio) {
        ui.chkMatchDisplay->setChecked(false);
        ui.chkMatchDisplay->setEnabled(false);
        ui.displayMatchWidget->hide();
        return;
    }
    ui.displayMatchWidget->show();
    ui.chkMatchDisplay->setEnabled(true);
    ui.cboTargetDisplay->addItems(displayNames);
    ui.cboTargetDisplay->setCurrentIndex(0);
}

void DisplayMultipleMonitorAndOrDevicesPageView::onDisplayMatchSelection(bool displayMatch)
{
    ui.chooseDisplayMatchWidget->setVisible(displayMatch);
    if (!pageModel)
        return;
    if (!displayMatch) {
        pageModel->onMatchDisplay(QString());
        return;
    }
    // If the current entry equals the tile being calibrated, the next entry is taken, wrapping
    // around. With two entries, index 0 becomes 1; with one entry, (0 + 1) % 1 keeps 0.
    const int count = ui.cboTargetDisplay->count();
    if (count > 0 && ui.cboTargetDisplay->currentText() == selectedTileName)
        ui.cboTargetDisplay->setCurrentIndex((ui.cboTargetDisplay->currentIndex() + 1) % count);
    pageModel->onMatchDisplay(ui.cboTargetDisplay->currentText());
}

void DisplayMultipleMonitorAndOrDevicesPageView::onDisplayMatchSelection(QString display)
{
    // Combo box choices reach the model only while matching is checked.
    if (ui.chkMatchDisplay->isChecked())
        emit sgDisplayMatchSelection(display);
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchInfoText(QString)
{
    // The text is ignored; only the info frame is shown.
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchInfoWhitePoint(QString whitePoint)
{
    ui.whitePointValueLabel->setText(whitePoint);
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchInfoMeasuredAmbient(double lux)
{
    // Zero lux reads "0 Lux".
    ui.luminanceValueLabel->setText(tr("%1 Lux").arg(numberText(lux)));
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchInfoTargetLuminance(double luminance)
{
    ui.targetLuminanceValueLabel->setText(
        luminance < 0.0 ? tr("Native") : tr("%1 cd/m<sup>2</sup>").arg(numberText(luminance)));
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchInfoFlareCorrect(bool on)
{
    ui.FlareValueLabel->setText(on ? tr("Enabled") : tr("Disabled"));
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onMatchInfoAmbientMonitoring(bool on)
{
    ui.printSimulationValueLabel->setText(on ? tr("Enabled") : tr("Disabled"));
    ui.frame->show();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onShowPellanProgress(int progress)
{
    // A negative value closes and forgets the dialog; the next non-negative value creates a new
    // one.
    if (progress < 0) {
        delete progressDialog;
        progressDialog = nullptr;
        return;
    }
    if (!progressDialog) {
        progressDialog = new QProgressDialog(tr("Detecting Glintra Settings..."), QString(), 0, 100, this);
        progressDialog->setCancelButton(nullptr);
        // Window-modal with no cancel button, so the page cannot be used while detection runs.
        progressDialog->setWindowModality(Qt::WindowModal);
        progressDialog->show();
    }
    // The value is taken modulo 100, so 150 shows as 50.
    progressDialog->setValue(progress % 100);
}

void DisplayMultipleMonitorAndOrDevicesPageView::setWindowPosition(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // An index outside the screen list, such as -1 when no display is chosen, leaves the geometry
    // unchanged.
    if (screen >= 0 && screen < screens.size())
        setGeometry(screens.at(screen)->geometry());
}

void DisplayMultipleMonitorAndOrDevicesPageView::onShowWizardPage()
{
    if (pageModel)
        setWindowPosition(pageModel->getMonitorIndex());
    setPageName(QStringLiteral("MultipleDisplaysAndDevices"));
    setVisible(true);
}

void DisplayMultipleMonitorAndOrDevicesPageView::onNextPageClicked()
{
    // Hidden before the model may block on the driver query.
    hide();
    if (pageModel)
        pageModel->onNextPageClicked();
}

void DisplayMultipleMonitorAndOrDevicesPageView::onPreviousPageClicked()
{
    // Hidden before the model completes the page backwards.
    hide();
    if (pageModel)
        pageModel->onPreviousPageClicked();
}
