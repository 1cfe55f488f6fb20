/*
 * Implements the before-and-after view: a combo of sample pictures, an exclusive Before/After
 * button pair, and a picture label centred in an image frame. showPage lists the pictures, renders
 * the remembered one and forces After, so each showing starts with the new profile active.
 * Toggling a button calls the model, whose picture signal comes back to setPixmap. A picture that
 * fails to render puts the combo back on the last good entry. pageShown records that the page is
 * up, so leaving or closing while Before shows switches back to After.
 */
#include "DisplayBeforeAndAfterPageView.h"

#include "BaseWizardPageModel.h"
#include "ControlResourceHelper.h"
#include "DisplayBeforeAndAfterPageModel.h"
#include "IUtilities.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

// The delay, in milliseconds, before the whole window is repainted after a profile switch.
constexpr int WINDOW_REFRESH_MS = 5;

} // namespace

DisplayBeforeAndAfterPageView::DisplayBeforeAndAfterPageView(BaseWizardPageModel* base,
                                                             DisplayBeforeAndAfterPageModel* model,
                                                             BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), baseModel(base), pageModel(model)
{
    hide();
    initPage();
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayBeforeAndAfterPageView::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &DisplayBeforeAndAfterPageView::onNextPageClicked);
    // Closing the main window while this page is up restores After.
    connect(this, &WizardViewWidget::sgBVCloseMainWindow, this,
            &DisplayBeforeAndAfterPageView::onCloseMainWindow);
    // The int overload picks the index signal. Code that refills or resets the combo blocks its
    // signals, so this slot runs only for real changes.
    connect(ui.cmbSelectImage, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DisplayBeforeAndAfterPageView::onImageSelected);
    // The buttons' state decides what shows, however they are pressed (mouse, keys, accessibility).
    connect(ui.btnAfter, &QPushButton::toggled, this, &DisplayBeforeAndAfterPageView::onAfterToggled);
    connect(ui.btnBefore, &QPushButton::toggled, this, &DisplayBeforeAndAfterPageView::onBeforeToggled);
    connect(pageModel, &DisplayBeforeAndAfterPageModel::sgXFormedImage, this,
            &DisplayBeforeAndAfterPageView::onXFormedImage);
}

DisplayBeforeAndAfterPageView::~DisplayBeforeAndAfterPageView() = default;

QString DisplayBeforeAndAfterPageView::imagesFolder()
{
    // The built-in pictures sit in a folder beside the executable; only its .tif and .tiff files
    // are listed, sorted by name.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Comparison Images/");
}

void DisplayBeforeAndAfterPageView::initPage()
{
    ui.setupUi(this);
    // The filter lets the picture be fitted again whenever the frame resizes.
    ui.imageWidget->installEventFilter(this);
    QPixmap placeholder;
    ControlResourceHelper::loadImagePixmapFromFile(placeholder, QStringLiteral("visualCheck"));
    setPixmap(placeholder);
    ui.cmbSelectImage->hide();
    ui.lblNewImage->hide();
    setPrevButtonEnabled(false);
    // Without a utilities object, the build-time flavor is used.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
    setBranchTitleTextForApplicationType(edition, MONITOR_TYPE_LCD);
    BaseViewWidget::setDevicePixmap(QStringLiteral("LCD_Monitor"));
    setPageTitleText(ui.lblPageTitle->text());
    ui.btnBefore->setCheckable(true);
    ui.btnAfter->setCheckable(true);
    // The group is parented to the page. Being exclusive, checking one button unchecks the other;
    // each switch toggles both buttons and only the checked one's slot acts.
    auto* choice = new QButtonGroup(this);
    choice->setExclusive(true);
    choice->addButton(ui.btnBefore);
    choice->addButton(ui.btnAfter);
    ui.btnBefore->setAccessibleName(tr("Before: the display as it was before profiling"));
    ui.btnAfter->setAccessibleName(tr("After: the display with its new profile"));
    ui.lblBeforeAndAfterPicture->setAccessibleName(tr("Sample picture"));
    ui.cmbSelectImage->setAccessibleName(ui.lblNewImage->text());
    ui.lblNewImage->setBuddy(ui.cmbSelectImage);
}

void DisplayBeforeAndAfterPageView::showPage(PageAction action)
{
    setHelpPageName(pageModel->isProjector() ? QStringLiteral("Projector_Before_After.htm")
                                             : QStringLiteral("Before_After.htm"));
    pageShown = true;
    loadingImages = true;
    setVisible(true);
    setPrevButtonEnabled(false);
    pageModel->onPageShown(action);
    // The list is rebuilt at each showing with no path to select, so the combo lands on index 0
    // without signalling.
    findImages(QString());
    loadingImages = false;
    // The remembered entry is rendered directly, because the refill above was signal-blocked.
    onImageSelected(lastImageIndex);
    {
        // Blocked so the toggle slot does not run. After is then applied once explicitly, which
        // also covers After already being checked, when no toggle would fire.
        const QSignalBlocker blocker(ui.btnAfter);
        ui.btnAfter->setChecked(true);
    }
    pageModel->onAfterClicked();
    refreshWindowSoon();
}

void DisplayBeforeAndAfterPageView::pageShowSetup() {}

void DisplayBeforeAndAfterPageView::pageHideTeardown()
{
    // Left by any way (Home too) while Before shows: the display keeps its new profile. A window that is
    // only minimised is not left.
    if (pageShown && isHidden()) {
        // Not blocked: the toggle runs onAfterToggled and activates the new profile again. If
        // After is already checked, no toggle fires and nothing changes.
        ui.btnAfter->setChecked(true);
        pageShown = false;
    }
}

void DisplayBeforeAndAfterPageView::hidePage()
{
    hide();
}

void DisplayBeforeAndAfterPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void DisplayBeforeAndAfterPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void DisplayBeforeAndAfterPageView::refreshWindowSoon()
{
    QWidget* top = window();
    // The timer is tied to the top window, so it is dropped if that window is destroyed first. The
    // lambda repaints the whole window, not only this page.
    QTimer::singleShot(WINDOW_REFRESH_MS, top, [top] { top->update(); });
}

void DisplayBeforeAndAfterPageView::onBeforeToggled(bool checked)
{
    // Each switch reports both buttons; the unchecked one returns here, so the model is called
    // once.
    if (!checked)
        return;
    pageModel->onBeforeClicked();
    refreshWindowSoon();
}

void DisplayBeforeAndAfterPageView::onAfterToggled(bool checked)
{
    if (!checked)
        return;
    pageModel->onAfterClicked();
    refreshWindowSoon();
}

void DisplayBeforeAndAfterPageView::onPreviousPageClicked()
{
    // Cleared first so pageHideTeardown after this hide does not force After; the model applies
    // After itself on the way out.
    pageShown = false;
    hide();
    pageModel->onPreviousPageClicked();
}

void DisplayBeforeAndAfterPageView::onNextPageClicked()
{
    pageShown = false;
    hide();
    pageModel->onNextPageClicked();
}

void DisplayBeforeAndAfterPageView::onCloseMainWindow()
{
    // A close while the page is not up leaves the profile alone.
    if (pageShown)
        ui.btnAfter->setChecked(true);
}

void DisplayBeforeAndAfterPageView::findImages(const QString& selectPath)
{
    // Blocked so clearing and refilling do not call onImageSelected for each index change.
    const QSignalBlocker blocker(ui.cmbSelectImage);
    ui.cmbSelectImage->clear();
    // Entry 0 is chosen when selectPath matches nothing, an empty path included.
    int select = 0;
    const QFileInfoList files =
        QDir(imagesFolder())
            .entryInfoList({QStringLiteral("*.tif"), QStringLiteral("*.tiff")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        // count() before addItem is the index the file is about to take: with three files, the
        // second one matches at index 1.
        if (file.absoluteFilePath() == selectPath)
            select = ui.cmbSelectImage->count();
        ui.cmbSelectImage->addItem(file.fileName(), file.absoluteFilePath());
    }
    QSettings settings;
    const QString custom = settings.value(QString::fromLatin1(CUSTOM_IMAGE_KEY)).toString();
    // A stored custom image is offered after a separator only while its file exists; a missing one
    // is removed from the settings.
    if (!custom.isEmpty() && QFileInfo::exists(custom)) {
        ui.cmbSelectImage->insertSeparator(ui.cmbSelectImage->count());
        if (QFileInfo(custom).absoluteFilePath() == selectPath)
            select = ui.cmbSelectImage->count();
        ui.cmbSelectImage->addItem(QFileInfo(custom).fileName(), QFileInfo(custom).absoluteFilePath());
    } else {
        settings.remove(QString::fromLatin1(CUSTOM_IMAGE_KEY));
    }
    ui.cmbSelectImage->insertSeparator(ui.cmbSelectImage->count());
    // The load item carries the CUSTOM_IMAGE_LOAD marker as its data. Separators carry no data,
    // which is how onImageSelected tells them apart.
    ui.cmbSelectImage->addItem(tr("Custom image..."), QString::fromLatin1(CUSTOM_IMAGE_LOAD));
    ui.cmbSelectImage->setCurrentIndex(select);
}

void DisplayBeforeAndAfterPageView::showCurrentState()
{
    // Applies whichever side is checked to the new picture, which also emits the matching
    // rendering.
    if (ui.btnAfter->isChecked())
        pageModel->onAfterClicked();
    else
        pageModel->onBeforeClicked();
}

void DisplayBeforeAndAfterPageView::onImageSelected(int index)
{
    // Out-of-range indexes, such as -1 from an emptied combo, are ignored.
    if (index < 0 || index >= ui.cmbSelectImage->count())
        return;
    const QString data = ui.cmbSelectImage->itemData(index).toString();
    if (data.isEmpty())
        return; // a separator
    if (data == QLatin1String(CUSTOM_IMAGE_LOAD)) {
        QSettings settings;
        const QString custom = settings.value(QString::fromLatin1(CUSTOM_IMAGE_KEY)).toString();
        // The dialog opens in the stored custom image's folder while that file exists, otherwise
        // in the home folder.
        const QString folder = !custom.isEmpty() && QFileInfo::exists(custom)
                                   ? QFileInfo(custom).absolutePath()
                                   : QDir::homePath();
        const QString file = QFileDialog::getOpenFileName(this, tr("Select image to load"), folder,
                                                          QStringLiteral("*.tif;*.tiff"));
        // On cancel the combo goes back without a signal, so nothing is rendered and the profile
        // does not change.
        if (file.isEmpty()) {
            const QSignalBlocker blocker(ui.cmbSelectImage);
            ui.cmbSelectImage->setCurrentIndex(lastImageIndex);
            return;
        }
        const QString path = QFileInfo(file).absoluteFilePath();
        // A file that is already listed only moves the selection to it, through a rebuilt list.
        if (ui.cmbSelectImage->findData(path) >= 0) {
            findImages(path);
            return;
        }
        // Only a picture that renders is stored as the custom image. The list is then rebuilt so
        // it shows under its separator, selected.
        if (pageModel->transformImage(path)) {
            showCurrentState();
            settings.setValue(QString::fromLatin1(CUSTOM_IMAGE_KEY), path);
            findImages(path);
            if (!loadingImages)
                lastImageIndex = ui.cmbSelectImage->currentIndex();
        } else {
            QMessageBox::warning(
                this, tr("Warning"),
                tr("The selected image file may have an embedded profile that cannot be read. Please "
                   "select a TIFF file."),
                QMessageBox::Ok);
            const QSignalBlocker blocker(ui.cmbSelectImage);
            ui.cmbSelectImage->setCurrentIndex(lastImageIndex);
        }
        return;
    }
    // A built-in or stored picture is rendered directly. On failure the combo goes back to the
    // last good entry without a message.
    if (pageModel->transformImage(data)) {
        showCurrentState();
        if (!loadingImages)
            lastImageIndex = index;
    } else {
        const QSignalBlocker blocker(ui.cmbSelectImage);
        ui.cmbSelectImage->setCurrentIndex(lastImageIndex);
    }
}

void DisplayBeforeAndAfterPageView::onXFormedImage(QPixmap pix)
{
    // A null rendering keeps the previous picture.
    if (!pix.isNull())
        setPixmap(pix);
}

void DisplayBeforeAndAfterPageView::setPixmap(const QPixmap& pix)
{
    // Kept even when null, so a later resize uses the latest picture.
    shown = pix;
    if (pix.isNull() || pix.width() <= 0 || pix.height() <= 0)
        return;
    const QSize frame = ui.imageWidget->size();
    // The factor fits the picture inside the frame and keeps its aspect ratio. A 1200×800 picture
    // in a 600×500 frame gets s = min(0.5, 0.625) = 0.5, so it becomes 600×400 and is placed at
    // (0, 50).
    const double s = std::min(double(frame.width()) / pix.width(), double(frame.height()) / pix.height());
    const int w = int(pix.width() * s);
    const int h = int(pix.height() * s);
    ui.lblBeforeAndAfterPicture->setPixmap(pix);
    ui.lblBeforeAndAfterPicture->resize(w, h);
    ui.lblBeforeAndAfterPicture->move(frame.width() / 2 - w / 2, frame.height() / 2 - h / 2);
}

bool DisplayBeforeAndAfterPageView::eventFilter(QObject* object, QEvent* event)
{
    // Frame resizes fit the picture again, and the event still goes on to the base filter.
    if (object == ui.imageWidget && event->type() == QEvent::Resize)
        setPixmap(shown);
    return WizardViewWidget::eventFilter(object, event);
}
