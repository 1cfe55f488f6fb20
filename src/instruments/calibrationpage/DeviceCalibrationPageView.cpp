/*
 * Builds the calibration page from its generated form and keeps two drawing states, the dial
 * picture and the target picture, which every icon setter changes before redrawing. redraw derives
 * the checklist rows and a composed picture from that pair: the dial image with the target and a
 * direction arrow painted over it. describeDial gives screen readers the same information as text.
 * Dial, target and arrow pictures come through a cache filled on first use, while the connection
 * pictures, check marks and video button are loaded in the constructor. The two q9 setters bypass
 * this state and write the labels directly; showing emits sgPageShown and a non-spontaneous hide
 * emits sgPageHiding.
 */
#include "DeviceCalibrationPageView.h"

#include "ControlResourceHelper.h"
#include "IUtilities.h"

#include <QHideEvent>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>

// The widget is hidden before setupUi, so the page stays off screen until showPage. Without a
// utilities object, the edition and instrument fall back to the build's values.
DeviceCalibrationPageView::DeviceCalibrationPageView(BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas)
{
    hide();
    ui.setupUi(this);

    mConnectedPicture = load(QStringLiteral("Display_Connected"));
    mNotConnectedPicture = load(QStringLiteral("No_Device"));
    mDial = DialPicture::NotConnected;
    mTarget = TargetPicture::None;

    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
    QString title;
    if (edition == Pellmora)
        title = tr("q9 Pro Status");
    else if (edition == PellanEdition)
        title = tr("Calvane Glintra Colorimeter Status");
    else
        title = tr("Tandrel Status");
    ui.lblPageTitle->setText(title);
    setPageTitleText(title);
    setBranchTitleText(tr("Profile My Display"));

    loadPictures();

    mConnectText = tr("Connect Device");
    mConnectedText = tr("Connected!");
    mCalibrateText = tr("Calibrate Device");
    mCalibratedText = tr("Calibrated!");
    mPositionText = tr("Position to Measure");
    mPositionedText = tr("Correct Position!");

    setUpVideoButton();
    // The video area is shown only for the DEVICE_TANDREL instrument; the video itself is offered
    // in pageShowSetup.
    const MeasurementDevice instrument = utilities ? utilities->getDeviceSupported() : DEVICE_TANDREL;
    ui.widget->setVisible(instrument == DEVICE_TANDREL);

    // The help page follows the edition like the title does, with one more case: TandrelForge gets
    // its own help page but the default title.
    if (edition == Pellmora)
        setHelpPageName(QStringLiteral("q9Pro_Status.htm"));
    else if (edition == PellanEdition)
        setHelpPageName(QStringLiteral("Calvane_Glintra_Colorimeter_Status20.htm"));
    else if (edition == TandrelForge)
        setHelpPageName(QStringLiteral("Tandrel_Calibrator_Status.htm"));
    else
        setHelpPageName(QStringLiteral("Tandrel_Status.htm"));

    // Every checklist row starts pending, with the not-connected picture, matching the initial
    // mDial without a redraw.
    setRow(ui.lblConnectedIcon, ui.lblConnectedText, false, mConnectText);
    setRow(ui.lblCalibratedIcon, ui.lblCalibratedText, false, mCalibrateText);
    setRow(ui.lblPositionedIcon, ui.lblPositionedText, false, mPositionText);
    ui.deviceConnectedIconContainer->setPixmap(mNotConnectedPicture);

    // The base widget's navigation signals are re-emitted under this view's own names, and the
    // Calibrate button maps straight to sgCalibrateButtonClicked.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DeviceCalibrationPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &DeviceCalibrationPageView::sgNextPageClicked);
    connect(ui.btnCalibrate, &QPushButton::clicked, this,
            &DeviceCalibrationPageView::sgCalibrateButtonClicked);
}

DeviceCalibrationPageView::~DeviceCalibrationPageView() = default;

// The pixmap starts null, so if the helper fills nothing the caller gets a null pixmap; later code
// tests isNull on it.
QPixmap DeviceCalibrationPageView::load(const QString& name)
{
    QPixmap pixmap;
    ControlResourceHelper::loadImagePixmapFromFile(pixmap, name);
    return pixmap;
}

bool DeviceCalibrationPageView::isPhotoEdition() const
{
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
    return edition == TandrelStudio || edition == ResellerEdition;
}

void DeviceCalibrationPageView::loadPictures()
{
    mGreenCheck = load(QStringLiteral("GreenCheck"));
    mPending = load(QStringLiteral("PendingMark"));
    // The dial, target and arrow pictures are read when the page first draws them; the picture's place
    // takes the dial's size now, from the file's header alone.
    const QSize dialSize =
        QImageReader(ControlResourceHelper::imagePath(dialPictureName(QStringLiteral("BrondoEmissive"))))
            .size();
    // QImageReader::size reads only the header and is invalid when the file is missing or
    // unreadable; the container then keeps its form size. The emissive dial's size fixes the area
    // for every dial picture.
    if (dialSize.isValid())
        ui.deviceConnectedIconContainer->setFixedSize(dialSize);
}

QString DeviceCalibrationPageView::dialPictureName(const QString& name) const
{
    // The photo editions show the black instrument.
    return isPhotoEdition() ? name + QStringLiteral("Black") : name;
}

// The lookup and the insert both go through a std::map, whose references stay valid when later
// names are inserted, so redraw can hold the target's reference while loading the arrow. A failed
// load is stored as a null pixmap and is not retried.
const QPixmap& DeviceCalibrationPageView::picture(const QString& name) const
{
    auto found = mPictures.find(name);
    if (found == mPictures.end())
        found = mPictures.emplace(name, load(name)).first;
    return found->second;
}

void DeviceCalibrationPageView::setUpVideoButton()
{
    const QPixmap normal = load(QStringLiteral("Btn_MovieHelp"));
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(load(QStringLiteral("Btn_MovieHelpDis")), QIcon::Disabled);
    icon.addPixmap(load(QStringLiteral("Btn_MovieHelpHov")), QIcon::Selected);
    icon.addPixmap(load(QStringLiteral("Btn_MovieHelpPr")), QIcon::Active);
    ui.btnVideoInstructions->setIcon(icon);
    // The size is fixed only when the normal picture loaded; otherwise the button keeps its form
    // size. The text is cleared so only the icon shows, and the accessible name gives screen
    // readers a label instead.
    if (!normal.isNull()) {
        ui.btnVideoInstructions->setIconSize(normal.size());
        ui.btnVideoInstructions->setFixedSize(normal.size());
    }
    ui.btnVideoInstructions->setFlat(true);
    ui.btnVideoInstructions->setText(QString());
    ui.btnVideoInstructions->setAccessibleName(tr("Play the video instructions"));
}

// Shared by pageShowSetup and the video button, so both use the same video for the edition.
QString DeviceCalibrationPageView::instructionsVideo() const
{
    return isPhotoEdition() ? QStringLiteral("CalibrateDeviceVideo_photo")
                            : QStringLiteral("CalibrateDeviceVideo");
}

void DeviceCalibrationPageView::showPage(PageAction pageAction)
{
    // The widget is made visible before sgPageShown, which the presenter passes to the model's
    // onPageShown, so the model's first status signals reach visible widgets.
    setVisible(true);
    setPageName(TANDREL_CALIBRATION_PAGE_NAME());
    emit sgPageShown(pageAction);
}

void DeviceCalibrationPageView::setDeviceName(const QString& deviceName)
{
    setBranchDeviceName(deviceName);
}

void DeviceCalibrationPageView::setStepNumberText(const QString& stepNumberText)
{
    setPageStepNumberText(stepNumberText);
}

void DeviceCalibrationPageView::hidePage()
{
    // setVisible(false) raises a non-spontaneous hide event, so hidePage also emits sgPageHiding
    // through hideEvent.
    setVisible(false);
}

void DeviceCalibrationPageView::pageShowSetup()
{
    ControlResourceHelper::getInstance()->offerVideo(*ui.widget, instructionsVideo());
}

void DeviceCalibrationPageView::pageHideTeardown() {}

void DeviceCalibrationPageView::onDeviceDisabled() {}

void DeviceCalibrationPageView::hideEvent(QHideEvent* event)
{
    // A minimised window hides the page without leaving it.
    if (!event->spontaneous())
        emit sgPageHiding();
    // The base class gets every hide event, spontaneous or not.
    WizardViewWidget::hideEvent(event);
}

void DeviceCalibrationPageView::on_btnVideoInstructions_clicked()
{
    ControlResourceHelper::getInstance()->launchMediaPlayer(instructionsVideo());
}

void DeviceCalibrationPageView::setBranchName(const QString& branchName)
{
    setBranchTitleText(branchName);
}

void DeviceCalibrationPageView::setCalibrateButtonEnabled(bool enabled)
{
    // Enter goes to Calibrate only while the button is enabled; when it is disabled, the default
    // button is cleared so Enter does not land on it.
    setDefaultButton(enabled ? ui.btnCalibrate : nullptr);
    ui.btnCalibrate->setEnabled(enabled);
}

void DeviceCalibrationPageView::setCalibrationMsg(const QString& message)
{
    ui.lblInstructions->setText(message);
}

void DeviceCalibrationPageView::setNextButtonEnabled(bool enabled)
{
    // This call is qualified with the base class; unqualified, it would call this override again
    // without end.
    WizardViewWidget::setNextButtonEnabled(enabled);
}

// The target is dropped on every call, but redraw runs only when the dial picture changes.
// Example: with the dial already NotConnected, a not-connected notice only clears the target and
// draws nothing.
void DeviceCalibrationPageView::setDeviceConnectedIcon(bool connected)
{
    mTarget = TargetPicture::None;
    const DialPicture dial = connected ? DialPicture::Connected : DialPicture::NotConnected;
    if (dial == mDial)
        return;
    mDial = dial;
    redraw();
}

void DeviceCalibrationPageView::setq9ProCalibrationSetting(const QString& calibrationMessage,
                                                           bool isConnected, bool isCalibrated,
                                                           bool isNextEnabled)
{
    // Writes the labels and the dial area directly, leaving mDial and mTarget as they were, so the
    // next redraw from another setter draws over this.
    ui.lblInstructions->setText(calibrationMessage);
    if (isConnected) {
        ui.lblConnectedIcon->setPixmap(mGreenCheck);
        ui.deviceConnectedIconContainer->setPixmap(mConnectedPicture);
        ui.lblCalibratedIcon->setPixmap(isCalibrated ? mGreenCheck : mPending);
    } else {
        ui.deviceConnectedIconContainer->setPixmap(mNotConnectedPicture);
        ui.lblConnectedIcon->setPixmap(mPending);
        ui.lblCalibratedIcon->setPixmap(mPending);
    }
    // Here the positioned row is hidden, and the calibrated row follows isCalibrated only while
    // connected; otherwise it stays pending.
    ui.lblPositionedIcon->hide();
    ui.lblPositionedText->hide();
    setNextButtonEnabled(isNextEnabled);
}

void DeviceCalibrationPageView::setq9CalibrationSetting(const QString& calibrationMessage, bool isNextEnabled,
                                                        bool isConnected)
{
    // Like the setter above but cut down to the connected row: the calibrated and positioned rows
    // and the Calibrate button are hidden.
    ui.lblInstructions->setText(calibrationMessage);
    ui.lblConnectedIcon->setPixmap(isConnected ? mGreenCheck : mPending);
    ui.deviceConnectedIconContainer->setPixmap(isConnected ? mConnectedPicture : mNotConnectedPicture);
    ui.lblCalibratedIcon->hide();
    ui.lblCalibratedText->hide();
    ui.lblPositionedIcon->hide();
    ui.lblPositionedText->hide();
    ui.btnCalibrate->hide();
    setNextButtonEnabled(isNextEnabled);
}

void DeviceCalibrationPageView::setDeviceIconCalibrate()
{
    setDialPicture(DialPicture::Calibrate);
}

void DeviceCalibrationPageView::setDeviceIconReflective()
{
    // The measure position is drawn with the emissive dial, the same picture that
    // setDeviceIconEmissive uses.
    setDialPicture(DialPicture::Emissive);
}

void DeviceCalibrationPageView::setDeviceIconEmissive()
{
    setDialPicture(DialPicture::Emissive);
}

void DeviceCalibrationPageView::setDeviceIconProjector()
{
    setDialPicture(DialPicture::Projector);
}

void DeviceCalibrationPageView::setDeviceIconAmbient()
{
    setDialPicture(DialPicture::Ambient);
}

void DeviceCalibrationPageView::setTargetIconCalibrate()
{
    setTargetPicture(TargetPicture::Calibrate);
}

void DeviceCalibrationPageView::setTargetIconReflective()
{
    // Likewise, the measure target uses the emissive target picture.
    setTargetPicture(TargetPicture::Emissive);
}

void DeviceCalibrationPageView::setTargetIconEmissive()
{
    setTargetPicture(TargetPicture::Emissive);
}

void DeviceCalibrationPageView::setTargetIconProjector()
{
    setTargetPicture(TargetPicture::Projector);
}

void DeviceCalibrationPageView::setTargetIconAmbient()
{
    setTargetPicture(TargetPicture::Ambient);
}

void DeviceCalibrationPageView::setDialPicture(DialPicture dial)
{
    // Unlike setDeviceConnectedIcon, these setters redraw even when the value is unchanged.
    mDial = dial;
    redraw();
}

void DeviceCalibrationPageView::setTargetPicture(TargetPicture target)
{
    mTarget = target;
    redraw();
}

const QPixmap& DeviceCalibrationPageView::dialPixmap(DialPicture dial) const
{
    // A static null pixmap gives a valid reference for the None case; a temporary returned through
    // this reference would dangle.
    static const QPixmap none;
    switch (dial) {
    case DialPicture::Connected:
        return mConnectedPicture;
    case DialPicture::NotConnected:
        return mNotConnectedPicture;
    case DialPicture::Calibrate:
        // Position dials go through the cache with the edition suffix; the two connection pictures
        // are the ones loaded in the constructor.
        return picture(dialPictureName(QStringLiteral("BrondoCalibrate")));
    case DialPicture::Emissive:
        return picture(dialPictureName(QStringLiteral("BrondoEmissive")));
    case DialPicture::Projector:
        return picture(dialPictureName(QStringLiteral("BrondoProjector")));
    case DialPicture::Ambient:
        return picture(dialPictureName(QStringLiteral("BrondoAmbient")));
    case DialPicture::None:
        break;
    }
    return none;
}

const QPixmap& DeviceCalibrationPageView::targetPixmap(TargetPicture target) const
{
    static const QPixmap none;
    switch (target) {
    case TargetPicture::Calibrate:
        // Target pictures carry no edition suffix.
        return picture(QStringLiteral("TargetCalibrate"));
    case TargetPicture::Emissive:
        return picture(QStringLiteral("TargetEmissive"));
    case TargetPicture::Projector:
        return picture(QStringLiteral("TargetProjector"));
    case TargetPicture::Ambient:
        return picture(QStringLiteral("TargetAmbient"));
    case TargetPicture::None:
        break;
    }
    return none;
}

void DeviceCalibrationPageView::setRow(QLabel* icon, QLabel* text, bool done, const QString& caption)
{
    icon->setPixmap(done ? mGreenCheck : mPending);
    text->setText(caption);
}

QString DeviceCalibrationPageView::dialPositionName(DialPicture dial)
{
    // Returns empty for the connection pictures and None. describeDial asks only about position
    // dials, so the text it builds never gets an empty name.
    switch (dial) {
    case DialPicture::Calibrate:
        return tr("Calibration position");
    case DialPicture::Emissive:
        return tr("screen position");
    case DialPicture::Projector:
        return tr("projector position");
    case DialPicture::Ambient:
        return tr("ambient light position");
    case DialPicture::Connected:
    case DialPicture::NotConnected:
    case DialPicture::None:
        break;
    }
    return QString();
}

void DeviceCalibrationPageView::describeDial()
{
    // The picture says where the dial stands and where to turn it: a screen reader reads the same.
    QLabel* picture = ui.deviceConnectedIconContainer;
    picture->setAccessibleName(tr("Instrument"));
    QString description;
    if (mDial == DialPicture::NotConnected || mDial == DialPicture::None) {
        description = tr("The instrument is not connected.");
    } else if (mDial == DialPicture::Connected) {
        description = tr("The instrument is connected.");
    } else {
        description = tr("The dial stands at the %1.").arg(dialPositionName(mDial));
        const DialPicture wanted = mTarget == TargetPicture::Calibrate   ? DialPicture::Calibrate
                                   : mTarget == TargetPicture::Emissive  ? DialPicture::Emissive
                                   : mTarget == TargetPicture::Projector ? DialPicture::Projector
                                   : mTarget == TargetPicture::Ambient   ? DialPicture::Ambient
                                                                         : mDial;
        // With no target, wanted equals the dial and no turn sentence is added. Example: the
        // Ambient dial with the Emissive target says the dial stands at the ambient light
        // position, then asks to turn it to the screen position.
        if (wanted != mDial)
            description += QLatin1Char(' ') + tr("Turn it to the %1.").arg(dialPositionName(wanted));
    }
    picture->setAccessibleDescription(description);
}

void DeviceCalibrationPageView::redraw()
{
    // Counted on every call, including the early returns, so redrawCount reports calls rather than
    // pictures drawn.
    ++mRedraws;
    // The dial is described first so the accessible text is current on every exit below. The arrow
    // name is cleared so no earlier arrow survives a redraw that picks none.
    describeDial();
    mArrowName.clear();
    // With no dial picture, the rows are reset but the container keeps whatever picture it had.
    if (mDial == DialPicture::None) {
        setRow(ui.lblConnectedIcon, ui.lblConnectedText, false, mConnectText);
        setRow(ui.lblCalibratedIcon, ui.lblCalibratedText, false, mCalibrateText);
        setRow(ui.lblPositionedIcon, ui.lblPositionedText, false, mPositionText);
        return;
    }
    const bool connectionPicture = mDial == DialPicture::Connected || mDial == DialPicture::NotConnected;
    // A connection picture, or no target, shows only the connected row's state: the calibrated and
    // positioned rows stay pending and the plain dial or connection picture is shown.
    if (mTarget == TargetPicture::None || connectionPicture) {
        const bool connected = mDial == DialPicture::Connected;
        setRow(ui.lblConnectedIcon, ui.lblConnectedText, connected,
               connected ? mConnectedText : mConnectText);
        setRow(ui.lblCalibratedIcon, ui.lblCalibratedText, false, mCalibrateText);
        setRow(ui.lblPositionedIcon, ui.lblPositionedText, false, mPositionText);
        ui.deviceConnectedIconContainer->setPixmap(dialPixmap(mDial));
        repaint();
        return;
    }

    // A dial and the wanted position: the instrument is connected; whether it is calibrated and turned
    // follows from where the dial stands against the target.
    bool calibrated = true;
    bool positioned = false;
    // Calibrated stays true except for the Calibrate target, and positioned holds only when the
    // dial is at the target. Example: the Projector target with the Emissive dial leaves
    // calibrated true, positioned false and the arrow ArrowProjectorFromBelow; from Ambient the
    // arrow comes from above.
    switch (mTarget) {
    case TargetPicture::Ambient:
        positioned = mDial == DialPicture::Ambient;
        if (!positioned) {
            mArrowName = QStringLiteral("ArrowAmbientFromBelow");
        }
        break;
    // The Calibrate target never counts as positioned, and a dial already at Calibrate gets no
    // arrow.
    case TargetPicture::Calibrate:
        calibrated = false;
        if (mDial == DialPicture::Ambient || mDial == DialPicture::Projector) {
            mArrowName = QStringLiteral("ArrowCalibrateFromAbove");
        } else if (mDial == DialPicture::Emissive) {
            mArrowName = QStringLiteral("ArrowCalibrateFromBelow");
        }
        break;
    case TargetPicture::Emissive:
        positioned = mDial == DialPicture::Emissive;
        if (!positioned) {
            mArrowName = QStringLiteral("ArrowEmissiveFromAbove");
        }
        break;
    case TargetPicture::Projector:
        positioned = mDial == DialPicture::Projector;
        if (mDial == DialPicture::Ambient) {
            mArrowName = QStringLiteral("ArrowProjectorFromAbove");
        } else if (!positioned) {
            mArrowName = QStringLiteral("ArrowProjectorFromBelow");
        }
        break;
    case TargetPicture::None:
        break;
    }
    setRow(ui.lblConnectedIcon, ui.lblConnectedText, true, mConnectedText);
    setRow(ui.lblCalibratedIcon, ui.lblCalibratedText, calibrated,
           calibrated ? mCalibratedText : mCalibrateText);
    setRow(ui.lblPositionedIcon, ui.lblPositionedText, positioned,
           positioned ? mPositionedText : mPositionText);

    const QPixmap& dial = dialPixmap(mDial);
    // A missing dial file clears the picture instead of painting the target and arrow on nothing.
    if (dial.isNull()) {
        ui.deviceConnectedIconContainer->setPixmap(dial);
        repaint();
        return;
    }
    // The dial is copied into a premultiplied ARGB image, the format QPainter draws into most
    // directly, so the cached pixmap is left untouched.
    QImage composed = dial.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&composed);
    // Target and arrow are drawn at the origin at their own size, so they line up only with dial
    // pictures of the same size; a null one is skipped.
    const QPixmap& target = targetPixmap(mTarget);
    if (!target.isNull())
        painter.drawPixmap(0, 0, target);
    if (!mArrowName.isEmpty() && !picture(mArrowName).isNull())
        painter.drawPixmap(0, 0, picture(mArrowName));
    // The painter is ended before the image becomes a pixmap. repaint paints at once, where update
    // would only queue a paint.
    painter.end();
    ui.deviceConnectedIconContainer->setPixmap(QPixmap::fromImage(composed));
    repaint();
}
