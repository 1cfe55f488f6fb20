/*
 * Runs the non-modal preferences window on top of PreferencesModel. showPage fills the gamma and
 * profile-version lists from the model's maps, shows one row per display of the display branch (up
 * to four, found by the object names displayWidget1 to displayWidget4 and their siblings), and
 * then asks the model for calibration matrices. The matrices come back through
 * sgUpdateTechnologyType and refill each row's technology list. OK maps each list's text back to
 * its key, writes the global settings, then writes each visible row's technology and ADC switch
 * using the row's position minus one as the display index.
 */
#include "PreferencesView.h"

#include "BaseLauncherView.h"
#include "BrondoSettings.h"
#include "ControlResourceHelper.h"
#include "PreferencesModel.h"
#include "ui_PreferencesView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTextBrowser>
#include <QTimer>

#include <utility>

namespace {

// Items are added in the map's key order, which QMap keeps sorted, so item i holds the text of the
// i-th smallest key.
template <typename Key>
void fillList(QComboBox* list, const QMap<Key, QString>& entries)
{
    list->clear();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        list->addItem(it.value());
}

// The key whose text is the list's current text; 0 when none.
template <typename Key>
Key keyOfCurrentText(const QComboBox* list, const QMap<Key, QString>& entries)
{
    // The search matches by text, so if two keys share a text the smaller key wins.
    const QString text = list->currentText();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return static_cast<Key>(0);
}

} // namespace

// The help icon is built from a pixmap loaded by resource name and set only for the normal,
// unchecked state.
PreferencesView::PreferencesView(PreferencesModel* preferencesModel, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PreferencesClass>()), model(preferencesModel)
{
    ui->setupUi(this);
    QPixmap help;
    ControlResourceHelper::loadImagePixmapFromFile(help, QStringLiteral("IconHelpEnabled"));
    QIcon icon;
    icon.addPixmap(help, QIcon::Normal, QIcon::Off);
    ui->btnHelpPreferences->setIcon(icon);
    nameControlsByTheirLabels();
    // The model's matrix list reaches onUpdateTechnologyType, which fills the technology lists
    // after the query that showPage starts.
    connect(model, &PreferencesModel::sgUpdateTechnologyType, this, &PreferencesView::onUpdateTechnologyType);
    // The help button is not connected here: its slot's name follows the on_<object>_<signal>
    // pattern that uic's setupUi connects by object name.
    connect(ui->okButton, &QPushButton::clicked, this, &PreferencesView::on_btnOK_clicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &PreferencesView::on_btnCancel_clicked);
}

PreferencesView::~PreferencesView() = default;

void PreferencesView::nameControlsByTheirLabels()
{
    // The check boxes carry no text of their own and combo boxes would be read by their value: each
    // control takes its caption as buddy and accessible name.
    const std::pair<QLabel*, QWidget*> captions[] = {
        {ui->lblHitVideoLuts, ui->chkLuts},
        {ui->lblCheckUpdatesAtStartup, ui->chkCheckUpdatesAtStartup},
        {ui->lblGamma, ui->cbGamma},
        {ui->label_2, ui->cbDisplayProfileVersion},
        {ui->label_4, ui->cbPrinterProfileVersion},
    };
    // setBuddy lets the label's mnemonic move focus to the control.
    for (const auto& [label, control] : captions) {
        label->setBuddy(control);
        // The caption loses its mnemonic marker and trailing colon, so "&Gamma:" becomes "Gamma".
        control->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    }
    setAccessibleName(windowTitle());
}

void PreferencesView::showPage()
{
    // The last-check label is filled below but stays hidden.
    ui->lblDateLastChecked->hide();
    initDisplayTypes();
    populateGammaComboBox();
    populateDisplayProfileVersionComboBox();
    populatePrinterProfileVersionComboBox();

    // The video-LUT switch and its caption are shown or hidden together, and the switch is set
    // from the model in both cases.
    const bool hitTarget = model->showHitTargetLumSettings();
    ui->chkLuts->setVisible(hitTarget);
    ui->lblHitVideoLuts->setVisible(hitTarget);
    ui->chkLuts->setChecked(model->isTargetLuminosityEnabled());
    ui->printerProfileSettingsWidget->setVisible(model->showPrinterSettings());
    // The section's separator goes with it.
    ui->line_2->setVisible(model->showPrinterSettings());
    ui->chkCheckUpdatesAtStartup->setChecked(BrondoSettings::getInstance()->checkUpdatesAtStartup());

    QDateTime lastCheck;
    if (BrondoSettings::getInstance()->lastCheckUpdate(lastCheck))
        ui->lblDateLastChecked->setText(tr("Online updates were last checked on %1.")
                                            .arg(QLocale().toString(lastCheck.date(), QLocale::ShortFormat)));
    else
        ui->lblDateLastChecked->setText(tr("Online updates have not been checked."));

    const SolutionEnum edition = model->edition();
    // The Sketch and Studio editions get no technology column and no help button, and for them no
    // matrix query is started.
    const bool withTechnology = edition != TandrelSketch && edition != TandrelStudio;
    ui->label_8->setVisible(withTechnology);
    for (QComboBox* list :
         {ui->comboDispTechType1, ui->comboDispTechType2, ui->comboDispTechType3, ui->comboDispTechType4})
        list->setVisible(withTechnology);
    ui->btnHelpPreferences->setVisible(withTechnology);

    adjustSize();
    setWindowModality(Qt::NonModal);
    setFocusPolicy(Qt::StrongFocus);
    show();

    // The query is deferred to the event loop so the window is already shown when it starts; its
    // answer arrives asynchronously through the model's signal.
    if (withTechnology)
        QTimer::singleShot(10, this, &PreferencesView::on_QueryMatrices);
}

// When the branch data is not the display branch, the rows keep whatever state they had.
void PreferencesView::initDisplayTypes()
{
    QList<MonitorInfo*> list;
    if (!model->monitors(list))
        return;
    for (int row = 1; row <= 4; ++row) {
        auto* rowWidget = findChild<QWidget*>(QStringLiteral("displayWidget%1").arg(row));
        if (!rowWidget)
            continue;
        // Row n shows the display at list position n - 1; a row past the end of the list or over a
        // null entry is hidden, so with two displays rows 3 and 4 are hidden.
        if (list.size() < row || !list.at(row - 1)) {
            rowWidget->hide();
            continue;
        }
        rowWidget->show();
        const MonitorInfo* monitor = list.at(row - 1);
        if (auto* name = findChild<QLabel*>(QStringLiteral("displayName%1").arg(row)))
            name->setText(monitor->monitorDisplayName);
        if (auto* ddc = findChild<QCheckBox*>(QStringLiteral("cbADCDisplay%1").arg(row))) {
            // The display index is the display's place in the branch's list.
            ddc->setProperty(MONITOR_INDEX_PROPERTY, row - 1);
            ddc->setChecked(monitor->monitorDDCEnabled);
            ddc->setAccessibleName(tr("Enable ADC for %1").arg(monitor->monitorDisplayName));
        }
        if (auto* technology = findChild<QComboBox*>(QStringLiteral("comboDispTechType%1").arg(row))) {
            technology->setAccessibleName(tr("Technology Type of %1").arg(monitor->monitorDisplayName));
            // Before the matrix list has arrived the technology list may be empty, so findText
            // returns -1 and the selection is left as it is; onUpdateTechnologyType selects again
            // once the list is filled.
            const int index = technology->findText(monitor->monitorMatrixCalibration, Qt::MatchExactly);
            if (index >= 0)
                technology->setCurrentIndex(index);
        }
    }
}

void PreferencesView::populateGammaComboBox()
{
    const QMap<eGamma, QString> gammas = model->buildGammaMap();
    fillList(ui->cbGamma, gammas);
    // QMap::value yields an empty string for a gamma the map lacks.
    const QString current = gammas.value(model->getGammaIndex());
    // A stored gamma the list does not offer shows no selection.
    ui->cbGamma->setCurrentIndex(current.isEmpty() ? -1 : ui->cbGamma->findText(current));
}

void PreferencesView::populateDisplayProfileVersionComboBox()
{
    const QMap<ProfileVersion, QString> versions = model->buildDisplayProfileVersionMap();
    fillList(ui->cbDisplayProfileVersion, versions);
    // The stored version is taken as either 2 or 4, so any value that is not version 2 selects
    // version 4.
    const ProfileVersion current = model->isVersion2DisplayProfile() ? PROFILE_VERSION_2 : PROFILE_VERSION_4;
    const int index = ui->cbDisplayProfileVersion->findText(versions.value(current));
    // When the map does not offer that version, or its text is not in the list, the first item is
    // selected instead: a version-2 setting with a map that holds only version 4 shows item 0.
    ui->cbDisplayProfileVersion->setCurrentIndex(versions.contains(current) && index >= 0 ? index : 0);
}

void PreferencesView::populatePrinterProfileVersionComboBox()
{
    const QMap<ProfileVersion, QString> versions = model->buildPrinterProfileVersionMap();
    fillList(ui->cbPrinterProfileVersion, versions);
    // Same as the display list: anything other than version 2 counts as version 4, and an
    // unavailable version falls back to item 0.
    const ProfileVersion current = model->isVersion2PrinterProfile() ? PROFILE_VERSION_2 : PROFILE_VERSION_4;
    const int index = ui->cbPrinterProfileVersion->findText(versions.value(current));
    ui->cbPrinterProfileVersion->setCurrentIndex(versions.contains(current) && index >= 0 ? index : 0);
}

void PreferencesView::on_btnOK_clicked()
{
    // The maps are rebuilt so that each list's current text can be turned back into its key; a
    // text that matches no entry passes 0 to the model.
    model->setGamma(keyOfCurrentText(ui->cbGamma, model->buildGammaMap()));
    model->setDisplayProfileVersion(
        keyOfCurrentText(ui->cbDisplayProfileVersion, model->buildDisplayProfileVersionMap()));
    model->setPrinterProfileVersion(
        keyOfCurrentText(ui->cbPrinterProfileVersion, model->buildPrinterProfileVersionMap()));
    model->setTargetLuminosity(ui->chkLuts->isChecked());
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(ui->chkCheckUpdatesAtStartup->isChecked());

    QList<MonitorInfo*> list;
    if (model->monitors(list)) {
        // Only rows that exist in the list and are visible are written, so the display index row -
        // 1 always lines up with the branch's list.
        for (int row = 1; row <= 4 && row <= list.size(); ++row) {
            auto* rowWidget = findChild<QWidget*>(QStringLiteral("displayWidget%1").arg(row));
            if (!rowWidget || !rowWidget->isVisible())
                continue;
            auto* ddc = findChild<QCheckBox*>(QStringLiteral("cbADCDisplay%1").arg(row));
            auto* technology = findChild<QComboBox*>(QStringLiteral("comboDispTechType%1").arg(row));
            // The whole CalibrationMatrix was stored as item data by onUpdateTechnologyType; a
            // list without item data yields a default-constructed matrix, whose internalKey is
            // written as it is.
            const CalibrationMatrix matrix =
                technology ? technology->currentData().value<CalibrationMatrix>() : CalibrationMatrix();
            model->setDisplayTechnologyType(matrix.internalKey, row - 1);
            if (ddc)
                model->setCheckForDDC(ddc->isChecked(), row - 1);
        }
    }
    // Cancel, Escape and OK all end in close(); only OK writes anything.
    close();
}

void PreferencesView::on_QueryMatrices()
{
    model->queryq9D3Calibrations();
}

void PreferencesView::on_btnCancel_clicked()
{
    close();
}

void PreferencesView::on_btnHelpPreferences_clicked()
{
    // Without a shared help browser the click does nothing.
    QTextBrowser* help = BaseLauncherView::helpWidget();
    if (!help)
        return;
    // The page is named relatively, so the browser resolves it against its own source and search
    // paths.
    help->setSource(QUrl(QStringLiteral("Preferences.htm")));
    help->show();
    help->raise();
}

// Unlike initDisplayTypes, this checks only that a row exists, not whether it is visible, so
// hidden rows are refilled as well.
void PreferencesView::onUpdateTechnologyType(const CalibrationMatrixList& calibrationMatrices)
{
    QList<MonitorInfo*> list;
    if (!model->monitors(list))
        return;
    for (int row = 1; row <= 4 && row <= list.size(); ++row) {
        if (!findChild<QWidget*>(QStringLiteral("displayWidget%1").arg(row)) || !list.at(row - 1))
            continue;
        auto* technology = findChild<QComboBox*>(QStringLiteral("comboDispTechType%1").arg(row));
        if (!technology)
            continue;
        // Each list is rebuilt from scratch; every item carries the full matrix as data, which OK
        // later reads back.
        technology->clear();
        for (const CalibrationMatrix& matrix : calibrationMatrices.matrices)
            technology->addItem(matrix.displayName, QVariant::fromValue(matrix));
        const int index = calibrationMatrices.findIndexFromName(list.at(row - 1)->monitorMatrixCalibration);
        // The display's stored calibration is matched by name; with no match the first matrix is
        // selected.
        technology->setCurrentIndex(index < 0 ? 0 : index);
    }
}

void PreferencesView::keyPressEvent(QKeyEvent* event)
{
    // Only the keypad Enter key confirms; the main Return key sends Qt::Key_Return and is not
    // handled here.
    if (event->key() == Qt::Key_Enter && (event->modifiers() & Qt::KeypadModifier))
        on_btnOK_clicked();
    else if (event->key() == Qt::Key_Escape)
        close();
    // Every key ends here: none reaches the parent.
    event->accept();
}
