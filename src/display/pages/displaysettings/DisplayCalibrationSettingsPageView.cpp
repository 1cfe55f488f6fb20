/*
 * Builds the settings page from its form. It sets up accessible names, the help page and advanced
 * panel for each edition, the device pictures and the two luminance lists. showPage shows the
 * widget, lines up the option rows and fills the preset list once, then emits sgPageShown and
 * selects the display kind read back from the model. Leaving the page calls pageHideTeardown,
 * which sends the choices as one of two signals until the tree is released. Radio clicks emit the
 * display kind and report a luminance. levelsReady keeps list refills away from the model, and
 * every use of mModel checks it for null.
 */
#include "DisplayCalibrationSettingsPageView.h"

#include "AmbientLevelTypes.h"
#include "ControlResourceHelper.h"
#include "DisplayCalibrationSettingsPageModel.h"
#include "DisplayPreset.h"
#include "IUtilities.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "WideWrapLabel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>

namespace {

// One of these two is picked by showProjectorSettings each time the display kind or the luminance
// options change.
const char* const PROJECTOR_HELP = "Projector_ChooseSettings.htm";
const char* const PROFILE_HELP = "Profile_ChooseSettings.htm";

// Editions for which the advanced panel may appear; for any other edition, such as Pellmora,
// enableAdvancedProperties(true) still hides it.
bool hasAdvancedOptions(SolutionEnum edition)
{
    switch (edition) {
    case TandrelSketch:
    case TandrelStudio:
    case PellanEdition:
    case ResellerEdition:
    case TandrelScreen:
        return true;
    default:
        return false;
    }
}

} // namespace

// initPage must run first: the ui widgets used by the connects below exist only after setupUi.
DisplayCalibrationSettingsPageView::DisplayCalibrationSettingsPageView(
    BaseWizardPageComponentAreas& areas, DisplayCalibrationSettingsPageModel* model)
    : WizardViewWidget(areas), mModel(model)
{
    initPage();
    connect(ui.rbTargetLight, &QRadioButton::toggled, this,
            &DisplayCalibrationSettingsPageView::onLuminanceChoiceToggled);
    connect(ui.rbCurrentLight, &QRadioButton::toggled, this,
            &DisplayCalibrationSettingsPageView::onLuminanceChoiceToggled);
    // Forwards the base widget's navigation signals as this view's own, signal to signal.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayCalibrationSettingsPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &DisplayCalibrationSettingsPageView::sgNextPageClicked);
    // The page stays hidden until showPage makes it visible.
    hide();
}

DisplayCalibrationSettingsPageView::~DisplayCalibrationSettingsPageView() = default;

void DisplayCalibrationSettingsPageView::initPage()
{
    // setupUi also calls QMetaObject::connectSlotsByName, which is what wires the
    // on_<object>_<signal> slots below without explicit connects.
    ui.setupUi(this);
    showWrappedTexts();
    // Read by what they set, not by the value they show.
    ui._cbxDisplaySetting->setAccessibleName(tr("Display setting"));
    ui.cbWhitePoint->setAccessibleName(tr("White Point"));
    ui.cbAmbientLevels->setAccessibleName(tr("White Luminance in cd/m²"));
    ui.cbWhitePointProjector->setAccessibleName(tr("Target white point for your projector"));
    ui._cbxLuminance->setAccessibleName(tr("White Luminance in cd/m²"));
    // When utilities is null, TandrelStudio is taken as the edition.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : TandrelStudio;
    setBranchTitleTextForApplicationType(edition, MONITOR_TYPE_LCD);
    BaseViewWidget::setDevicePixmap(QStringLiteral("LCD_Monitor"));
    setPageTitleText(ui.lblVerifyDisplayType->text());

    switch (edition) {
    case TandrelSketch:
    case TandrelStudio:
    case ResellerEdition:
    case TandrelScreen:
        // For these editions the projector help is picked only if the projector widget is visible
        // at this point.
        showProjectorSettings(ui.projectorSettingsWidget->isVisible());
        enableAdvancedProperties(true);
        break;
    case PellanEdition:
        // This fixed help page holds only until the next showProjectorSettings call, from a radio
        // click or setMonitorTypeSelection, replaces it.
        setHelpPageName(QStringLiteral("Verify_Display_Type_Pellan20.htm"));
        enableAdvancedProperties(true);
        break;
    case Pellmora:
        setHelpPageName(QStringLiteral("Verify_Display_Type_Pellmora.htm"));
        enableAdvancedProperties(false);
        break;
    default:
        setHelpPageName(QStringLiteral("Verify_Display_Type.htm"));
        enableAdvancedProperties(false);
        break;
    }

    // Each picture label gets its image loaded by name into a fresh pixmap.
    const struct
    {
        QLabel* label;
        const char* picture;
    } pictures[] = {{ui.lblLCD, "LCD_MonitorLarge"},
                    {ui.lblLaptop, "LaptopLarge"},
                    {ui.lblProjector, "ProjectorLarge"},
                    {ui.lblPellan, "Pellan_LCD_MonitorLarge"}};
    for (const auto& entry : pictures) {
        QPixmap pixmap;
        ControlResourceHelper::loadImagePixmapFromFile(pixmap, QString::fromLatin1(entry.picture));
        entry.label->setPixmap(pixmap);
    }
    // The Pellan picture and its radio button start hidden.
    ui.lblPellan->hide();
    ui.rdPellan->hide();

    // Both lists are filled with the same items in the same order, so a single index fits both,
    // which onSetDefaultManualLuminance relies on.
    fillAmbientLevels(ui.cbAmbientLevels);
    fillAmbientLevels(ui._cbxLuminance);
}

void DisplayCalibrationSettingsPageView::showWrappedTexts()
{
    // The form sets the buttons' own texts; a wrapping button shows its text in its label.
    for (WrapRadioButton* button : {ui.rbCurrentLight, ui.rbTargetLight}) {
        // Must run again after retranslateUi, which resets only the buttons' own texts.
        button->textLabel->setText(button->text());
        // A little air between the dot and its text.
        if (button->layout())
            button->layout()->setSpacing(6);
    }
}

void DisplayCalibrationSettingsPageView::alignOptionRows()
{
    // The white point and luminance lists stand in one column: every row's text is as wide as the
    // widest, measured in the fonts the style has given them. The luminance button's longer text keeps
    // its own width, so that no list is pushed out of the page.
    QWidget* const texts[] = {ui.lblWhitePoint, ui.lblWhitePointForProjector, ui.lblsetLuminance};
    int width = 0;
    for (QWidget* text : texts) {
        // Polishing first lets sizeHint use the style's font. The minimum is reset so a width from
        // an earlier showing can shrink after, say, a language change. Widths 80, 95 and 120 all
        // end up with a minimum of 120.
        text->ensurePolished();
        text->setMinimumWidth(0);
        width = qMax(width, text->sizeHint().width());
    }
    for (QWidget* text : texts)
        text->setMinimumWidth(width);
}

void DisplayCalibrationSettingsPageView::changeEvent(QEvent* event)
{
    WizardViewWidget::changeEvent(event);
    // retranslateUi restores the form's texts, so the wrapping labels must be copied again.
    if (event->type() == QEvent::LanguageChange) {
        ui.retranslateUi(this);
        showWrappedTexts();
    }
}

void DisplayCalibrationSettingsPageView::fillAmbientLevels(QComboBox* list)
{
    // Clearing and adding items fire currentIndexChanged; with the flag down, the luminance
    // handler ignores them, so the model hears of no level while the list is half filled.
    levelsReady = false;
    list->clear();
    // QMap iterates in key order, so items follow the AmbientLevel values, whatever order they
    // were inserted in.
    const QMap<AmbientLevel, QString> levels = AmbientLevelTypes::getAmbientLevelType();
    for (const QString& text : levels)
        list->addItem(text);
    list->setCurrentIndex(LCD_LEVEL_INDEX);
    levelsReady = true;
}

void DisplayCalibrationSettingsPageView::showPage(PageAction pageAction)
{
    if (mModel)
        mModel->releaseWaitCursor();
    setVisible(true);
    // Runs after setVisible, once the labels are polished with the fonts they will show.
    alignOptionRows();
    setPageName(ui.lblVerifyDisplayType->text());
    // Filled before sgPageShown, so a default preset key the model sends in answer can be found in
    // the list.
    populateDisplayPresetsComboBox();
    emit sgPageShown(pageAction);
    if (mModel)
        mModel->releaseWaitCursor();
    // Read after the model has handled sgPageShown. Kinds other than these three check no button
    // but are still emitted.
    const MonitorType type = mModel ? mModel->getDeviceTypeSelected() : MONITOR_TYPE_LCD;
    if (type == MONITOR_TYPE_PROJECTOR)
        ui.rbProjector->setChecked(true);
    else if (type == MONITOR_TYPE_LAPTOP)
        ui.rbLaptop->setChecked(true);
    else if (type == MONITOR_TYPE_LCD)
        ui.rbLcd->setChecked(true);
    emit sgMonitorTypeSelected(type);
    reportCalibratedScreen();
}

void DisplayCalibrationSettingsPageView::reportCalibratedScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // A negative or out-of-range index falls back to the primary screen; with no model, screen 0
    // is taken.
    const int index = mModel ? mModel->calibratedScreenIndex() : 0;
    QScreen* screen =
        index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A refusal walks the wizard back (or the application quits): the second check is then not asked.
    QPointer<DisplayCalibrationSettingsPageView> alive(this);
    // Logical size times pixel ratio gives device pixels: 1920×1080 at ratio 1.5 becomes
    // 2880×1620.
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    emit sgShownResolution(size.width(), size.height());
    // alive turns null if a slot reached by the first signal destroyed this view.
    if (!alive || isHidden() || (mModel && mModel->isQuitRequested()))
        return;
    emit sgShownColorDepth(screen->depth());
}

void DisplayCalibrationSettingsPageView::hidePage()
{
    setVisible(false);
}

void DisplayCalibrationSettingsPageView::pageShowSetup() {}

void DisplayCalibrationSettingsPageView::pageHideTeardown()
{
    // After onTreeReleased, leaving the page sends nothing to the model.
    if (treeReleased)
        return;
    setCalibrationSettings();
}

void DisplayCalibrationSettingsPageView::setCalibrationSettings()
{
    if (!mModel || !mModel->isAdvancedCalibration()) {
        emit sgCalibrationSettings();
        return;
    }
    // isPreCal receives the fixed-level button's state and isLum the ambient-light button's,
    // followed by the three list texts.
    emit sgCalibrationSettingsData(ui.rbTargetLight->isChecked(), ui.rbCurrentLight->isChecked(),
                                   ui.cbAmbientLevels->currentText(), ui.cbWhitePoint->currentText(),
                                   ui.cbWhitePointProjector->currentText());
}

void DisplayCalibrationSettingsPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void DisplayCalibrationSettingsPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void DisplayCalibrationSettingsPageView::setBranchName(QString name)
{
    setBranchTitleText(name);
}

void DisplayCalibrationSettingsPageView::setDevicePixmap(QString imageName)
{
    BaseViewWidget::setDevicePixmap(imageName);
}

void DisplayCalibrationSettingsPageView::setWhitePointItems(QList<QString> items)
{
    // addItems appends, so items from each call follow those already in the list.
    ui.cbWhitePoint->addItems(items);
}

void DisplayCalibrationSettingsPageView::onSetDefaultDisplayPreset(QString key)
{
    // Matched on the key stored as item data by populateDisplayPresetsComboBox, not on the shown
    // name; separators carry no valid data and are skipped.
    for (int i = 0; i < ui._cbxDisplaySetting->count(); ++i) {
        const QVariant data = ui._cbxDisplaySetting->itemData(i, Qt::UserRole);
        if (data.isValid() && data.toString() == key) {
            ui._cbxDisplaySetting->setCurrentIndex(i);
            return;
        }
    }
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))
        ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Display preset '%1' not found.").arg(key));
    // Index -1 clears the selection, and the index handler ignores -1, so the model is not told of
    // any preset.
    ui._cbxDisplaySetting->setCurrentIndex(-1);
}

void DisplayCalibrationSettingsPageView::onSetDefaultAdvCalibration(bool advanced)
{
    setAdvancedMode(advanced);
}

void DisplayCalibrationSettingsPageView::onSetDefaultOptLuminance(AmbientMode mode)
{
    // Any other mode leaves both buttons as they are.
    if (mode == AMBIENT_MODE_FROM_AMBIENT_LIGHT)
        ui.rbCurrentLight->setChecked(true);
    else if (mode == AMBIENT_MODE_FIXED_LUMINANCE)
        ui.rbTargetLight->setChecked(true);
}

void DisplayCalibrationSettingsPageView::onSetDefaultManualLuminance(bool setManualLum, double targetLum,
                                                                     bool isNative)
{
    ui.rbTargetLight->setChecked(setManualLum);
    // Native picks the native level; otherwise the value is converted, and -1 (no matching level)
    // falls back to the 120 level. That level's text is then searched in the list, and a text not
    // found gives index 0.
    int level = isNative ? int(AMBIENT_LEVEL_NATIVE) : AmbientLevelTypes::convertFromDouble(targetLum);
    if (level == -1)
        level = AMBIENT_LEVEL_120;
    const QString text = AmbientLevelTypes::getAmbientLevelType().value(AmbientLevel(level));
    int index = 0;
    for (int i = 0; i < ui.cbAmbientLevels->count(); ++i) {
        if (ui.cbAmbientLevels->itemText(i) == text) {
            index = i;
            break;
        }
    }
    ui.cbAmbientLevels->setCurrentIndex(index);
    // With levelsReady set, this change makes on__cbxLuminance_currentIndexChanged pass the same
    // text on to the model.
    ui._cbxLuminance->setCurrentIndex(index);
}

void DisplayCalibrationSettingsPageView::setDefaultWhitepoint(QString const& text)
{
    // Every entry can be the default, the first one included.
    for (int i = 0; i < ui.cbWhitePoint->count(); ++i) {
        // contains, not equality: the first entry whose text includes the given text is selected;
        // with no match the selection is left alone.
        if (ui.cbWhitePoint->itemText(i).contains(text)) {
            ui.cbWhitePoint->setCurrentIndex(i);
            return;
        }
    }
}

void DisplayCalibrationSettingsPageView::setDefaultWhitepointForProjector(QString const& text)
{
    // The model always offers "Native" here: moving to the first entry would undo the user's choice
    // each time the target is applied again.
    for (int i = 0; i < ui.cbWhitePointProjector->count(); ++i) {
        if (ui.cbWhitePointProjector->itemText(i).contains(text)) {
            if (i > 0)
                ui.cbWhitePointProjector->setCurrentIndex(i);
            return;
        }
    }
}

void DisplayCalibrationSettingsPageView::onEnableLuminanceAndExpertOptions(bool status)
{
    // false disables the ambient-light choice and selects the projector help; true enables it and
    // selects the profile help.
    ui.rbCurrentLight->setEnabled(status);
    showProjectorSettings(!status);
}

void DisplayCalibrationSettingsPageView::setMonitorTypeSelection(MonitorType type)
{
    // Checks no radio button: only the help page and the advanced panel follow the kind; both
    // Pellan kinds hide the advanced panel.
    showProjectorSettings(type == MONITOR_TYPE_PROJECTOR);
    onSetPellanMonitorEnable(type == MONITOR_TYPE_LCD_PELLAN || type == MONITOR_TYPE_LAPTOP_PELLAN);
}

void DisplayCalibrationSettingsPageView::onSetProjectorEnable(bool on)
{
    // Shows or hides the projector choice together with its picture.
    ui.rbProjector->setVisible(on);
    ui.lblProjector->setVisible(on);
}

void DisplayCalibrationSettingsPageView::onSetPellanMonitorEnable(bool on)
{
    enableAdvancedProperties(!on);
}

void DisplayCalibrationSettingsPageView::onPellanMonitorName(QString) {}

void DisplayCalibrationSettingsPageView::populateDisplayPresetsComboBox()
{
    // Filled once; later showings keep the list and its selection. Presets of adjacent differing
    // categories get a separator between them: categories A, A, B give item, item, separator,
    // item.
    if (!mModel || ui._cbxDisplaySetting->count() > 0)
        return;
    const QList<DisplayPreset*> presets = mModel->getDisplayPresetList();
    for (int i = 0; i < presets.size(); ++i) {
        const DisplayPreset* preset = presets.at(i);
        if (i > 0 && preset->category != presets.at(i - 1)->category)
            ui._cbxDisplaySetting->insertSeparator(ui._cbxDisplaySetting->count());
        ui._cbxDisplaySetting->addItem(preset->name, preset->keyName);
    }
}

void DisplayCalibrationSettingsPageView::on__cbxDisplaySetting_currentIndexChanged(int index)
{
    // -1 arrives when the selection is cleared and is not sent to the model.
    if (!mModel || index < 0)
        return;
    mModel->setCurrentDisplayPreset(ui._cbxDisplaySetting->itemData(index, Qt::UserRole).toString());
}

void DisplayCalibrationSettingsPageView::on__cbxLuminance_currentIndexChanged(int)
{
    if (!levelsReady || !mModel)
        return;
    const QString text = ui._cbxLuminance->currentText();
    // An empty text, as when the list has no current item, is not reported.
    if (!text.isEmpty())
        mModel->setManualLuminance(true, text);
}

void DisplayCalibrationSettingsPageView::reportManualLuminance()
{
    const QString text = ui.cbAmbientLevels->currentText();
    if (mModel && !text.isEmpty())
        mModel->setManualLuminance(true, text);
}

void DisplayCalibrationSettingsPageView::on_rbLcd_clicked()
{
    // The type is emitted before the level changes, so the model gets the display kind first and
    // the luminance second.
    ui.rbLcd->setChecked(true);
    emit sgMonitorTypeSelected(MONITOR_TYPE_LCD);
    // The level list has no change handler of its own, so reportManualLuminance passes the new
    // text on explicitly; LCD picks index 4, laptop index 2.
    ui.cbAmbientLevels->setCurrentIndex(LCD_LEVEL_INDEX);
    enableAdvancedProperties(true);
    showProjectorSettings(false);
    reportManualLuminance();
}

void DisplayCalibrationSettingsPageView::on_rbLaptop_clicked()
{
    ui.rbLaptop->setChecked(true);
    emit sgMonitorTypeSelected(MONITOR_TYPE_LAPTOP);
    ui.cbAmbientLevels->setCurrentIndex(LAPTOP_LEVEL_INDEX);
    enableAdvancedProperties(true);
    showProjectorSettings(false);
    reportManualLuminance();
}

// The projector keeps whatever level was chosen before.
void DisplayCalibrationSettingsPageView::on_rbProjector_clicked()
{
    ui.rbProjector->setChecked(true);
    emit sgMonitorTypeSelected(MONITOR_TYPE_PROJECTOR);
    enableAdvancedProperties(true);
    showProjectorSettings(true);
    reportManualLuminance();
}

// Unlike the other kinds, no luminance is reported and the advanced panel is hidden.
void DisplayCalibrationSettingsPageView::on_rdPellan_clicked()
{
    ui.rdPellan->setChecked(true);
    emit sgMonitorTypeSelected(MONITOR_TYPE_LCD_PELLAN);
    enableAdvancedProperties(false);
}

void DisplayCalibrationSettingsPageView::onLuminanceChoiceToggled(bool checked)
{
    // When the two buttons are exclusive, each switch sends two toggles. This skips only the
    // fixed-level button's own on toggle, and the other button's off toggle then enables the list.
    // Going the other way, both toggles disable it.
    if (ui.rbTargetLight->isChecked() && checked)
        return;
    ui.cbAmbientLevels->setEnabled(ui.rbTargetLight->isChecked());
}

void DisplayCalibrationSettingsPageView::enableAdvancedProperties(bool on)
{
    // With utilities null, TandrelStudio is assumed, as in initPage.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : TandrelStudio;
    ui.advancedProperties->setVisible(on && hasAdvancedOptions(edition));
}

void DisplayCalibrationSettingsPageView::setAdvancedMode(bool advanced)
{
    const DisplayPreset* preset = mModel ? mModel->currentDisplayPreset() : nullptr;
    const bool selectableLuminance = preset && preset->luminanceSelectable;
    const bool projector = mModel && mModel->monitorType() == MONITOR_TYPE_PROJECTOR;
    // A preset with a selectable luminance shows the luminance row even outside advanced mode. For
    // example, advanced off and selectable on show the custom and luminance widgets but hide both
    // settings widgets.
    ui.customWidget->setVisible(advanced || selectableLuminance);
    // The display and projector settings widgets never show together: the model's monitor type
    // picks one, and with no model the projector one stays hidden.
    ui.displaySettingsWidget->setVisible(advanced && !projector);
    ui.projectorSettingsWidget->setVisible(advanced && projector);
    ui._luminanceWidget->setVisible(selectableLuminance);
}

void DisplayCalibrationSettingsPageView::showProjectorSettings(bool projector)
{
    // Changes only the help page name; no widget is shown or hidden here.
    setHelpPageName(QString::fromLatin1(projector ? PROJECTOR_HELP : PROFILE_HELP));
}
