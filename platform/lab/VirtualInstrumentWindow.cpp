/*
 * Builds the tool window that stands in for the instrument and keeps it in step with the
 * VirtualLab in both directions. Each widget's signal goes to a slot that writes one setting into
 * the lab by the chosen instrument's name or screen index. A 250 ms timer runs onRefresh, which
 * reads the lab's state back into the widgets with their signals blocked, so showing a value never
 * writes it again. Closing only hides the window, except while an application Quit is being
 * handled, which the window sees through an event filter on the application object.
 */
#include "VirtualInstrumentWindow.h"

#include "VirtualLab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include <array>

// Builds the widgets top to bottom, connects them only once they all exist, starts the refresh
// timer, loads the first instrument's placement, then installs the application-wide event filter.
VirtualInstrumentWindow::VirtualInstrumentWindow(VirtualLab& lab, QWidget* parent)
    // It stands for a device that stays on the desk: closing only hides it, and the program's menu
    // shows it again.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      mLab(lab)
{
    setWindowTitle(tr("Virtual instrument"));
    auto* layout = new QVBoxLayout(this);

    const QString refusal = lab.description().refusal;
    // The refusal label exists only when the lab description carries a refusal; otherwise mRefusal
    // stays null.
    if (!refusal.isEmpty()) {
        mRefusal =
            new QLabel(tr("The lab file was not used (%1). The built-in lab is running.").arg(refusal), this);
        mRefusal->setObjectName(QStringLiteral("labFileRefused"));
        mRefusal->setWordWrap(true);
        mRefusal->setStyleSheet(QStringLiteral("color: #CF222E;"));
        layout->addWidget(mRefusal);
    }

    auto* dialBox = new QGroupBox(tr("Dial"), this);
    // Two by two: the window stays narrow when it is folded to its dial.
    auto* dialLayout = new QGridLayout(dialBox);
    // Button ids are the dial positions 1 to 4 that the lab uses, so id 0 is never a button and
    // mDial->button(0) finds nothing.
    mDial = new QButtonGroup(this);
    const QStringList positions{tr("1 Measure"), tr("2 Calibrate"), tr("3 Projector"), tr("4 Ambient")};
    for (int i = 0; i < positions.size(); ++i) {
        auto* button = new QRadioButton(positions.at(i), dialBox);
        mDial->addButton(button, i + 1);
        // Row i / 2 and column i % 2: buttons 0 and 1 go in row 0, buttons 2 and 3 in row 1.
        dialLayout->addWidget(button, i / 2, i % 2);
    }
    layout->addWidget(dialBox);

    // Checked means unfolded; setFolded stores the inverse of its argument here.
    mFold = new QToolButton(this);
    mFold->setObjectName(QStringLiteral("foldButton"));
    mFold->setCheckable(true);
    mFold->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mFold->setAutoRaise(true);
    layout->addWidget(mFold);

    // Everything but the dial: hidden while the window is folded.
    mDetails = new QWidget(this);
    mDetails->setObjectName(QStringLiteral("instrumentDetails"));
    auto* details = new QVBoxLayout(mDetails);
    details->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mDetails);

    auto* instrumentRow = new QFormLayout;
    mInstrument = new QComboBox(mDetails);
    mInstrument->addItems(lab.instrumentNames());
    instrumentRow->addRow(tr("Instrument"), mInstrument);
    details->addLayout(instrumentRow);

    mPlugged = new QCheckBox(tr("Plugged in"), mDetails);
    details->addWidget(mPlugged);

    auto* placeBox = new QGroupBox(tr("Place on screen"), mDetails);
    auto* placeLayout = new QHBoxLayout(placeBox);
    mScreen = new QComboBox(placeBox);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The item's row equals the index into QGuiApplication::screens(), and that index is what goes
    // to the lab as the screen number.
    for (int i = 0; i < screens.size(); ++i) {
        mScreen->addItem(QStringLiteral("%1: %2").arg(i).arg(screens.at(i)->name()));
    }
    mX = new QSpinBox(placeBox);
    mY = new QSpinBox(placeBox);
    for (QSpinBox* spin : {mX, mY}) {
        // -1 is the minimum and is shown as "centre"; onPlaceClicked passes it on unchanged as the
        // coordinate.
        spin->setRange(-1, 100000);
        spin->setSpecialValueText(tr("centre"));
        spin->setValue(-1);
    }
    mPlace = new QPushButton(tr("Place"), placeBox);
    auto* xLabel = new QLabel(tr("X"), placeBox);
    xLabel->setBuddy(mX);
    auto* yLabel = new QLabel(tr("Y"), placeBox);
    yLabel->setBuddy(mY);
    mX->setAccessibleName(tr("X position"));
    mY->setAccessibleName(tr("Y position"));
    placeLayout->addWidget(mScreen);
    placeLayout->addWidget(xLabel);
    placeLayout->addWidget(mX);
    placeLayout->addWidget(yLabel);
    placeLayout->addWidget(mY);
    placeLayout->addWidget(mPlace);
    details->addWidget(placeBox);

    // Where the instrument points when it stands away from a projected image (projector position).
    auto* aimBox = new QGroupBox(tr("Aim at the projection"), mDetails);
    auto* aimLayout = new QFormLayout(aimBox);
    mAimRight = new QSpinBox(aimBox);
    mAimUp = new QSpinBox(aimBox);
    for (QSpinBox* spin : {mAimRight, mAimUp}) {
        // Percent of the projection: onAimChanged divides by 100, so -300 to 300 becomes -3.0 to
        // 3.0.
        spin->setRange(-300, 300);
        spin->setSuffix(tr(" %"));
    }
    mAimRight->setObjectName(QStringLiteral("aimRight"));
    mAimUp->setObjectName(QStringLiteral("aimUp"));
    mAimRight->setAccessibleName(tr("Aim right of the centre"));
    mAimUp->setAccessibleName(tr("Aim above the centre"));
    aimLayout->addRow(tr("Right of centre"), mAimRight);
    aimLayout->addRow(tr("Above centre"), mAimUp);
    details->addWidget(aimBox);

    auto* stripBox = new QGroupBox(tr("Printed chart"), mDetails);
    auto* stripLayout = new QHBoxLayout(stripBox);
    mChart = new QLabel(stripBox);
    mColumn = new QSpinBox(stripBox);
    // onRefresh overwrites this with the lab's next column whenever the box has no focus.
    mColumn->setRange(0, 9999);
    mColumn->setPrefix(tr("column "));
    mScan = new QPushButton(tr("Scan strip"), stripBox);
    stripLayout->addWidget(mChart);
    stripLayout->addWidget(mColumn);
    stripLayout->addWidget(mScan);
    details->addWidget(stripBox);

    auto* roomBox = new QGroupBox(tr("Room light"), mDetails);
    auto* roomLayout = new QFormLayout(roomBox);
    mLux = new QDoubleSpinBox(roomBox);
    mLux->setRange(0.0, 200000.0);
    mLux->setSuffix(tr(" lx"));
    // The initial values are set before the valueChanged connections below, so construction writes
    // nothing back into the lab.
    mLux->setValue(lab.roomLight().lux());
    mKelvin = new QDoubleSpinBox(roomBox);
    mKelvin->setRange(1000.0, 25000.0);
    mKelvin->setDecimals(0);
    mKelvin->setSuffix(tr(" K"));
    mKelvin->setValue(lab.roomLight().kelvin());
    roomLayout->addRow(tr("Illuminance"), mLux);
    roomLayout->addRow(tr("Colour temperature"), mKelvin);
    details->addWidget(roomBox);

    // The monitor's own buttons: they act on the display of the screen chosen above.
    auto* displayBox = new QGroupBox(tr("Display controls"), mDetails);
    auto* displayLayout = new QFormLayout(displayBox);
    // Builds one horizontal slider from 0 to the given maximum inside the display box.
    const auto slider = [displayBox](const QString& name, const QString& accessible, int maximum) {
        auto* control = new QSlider(Qt::Horizontal, displayBox);
        control->setObjectName(name);
        control->setAccessibleName(accessible);
        control->setRange(0, maximum);
        return control;
    };
    mBrightness = slider(QStringLiteral("displayBrightness"), tr("Display brightness"), 100);
    // The contrast slider counts tenths: a slider value of 455 sets contrast 45.5, and a page step
    // of 10 is one whole unit.
    mContrast = slider(QStringLiteral("displayContrast"), tr("Display contrast"), 1000);
    mContrast->setPageStep(10);
    mGains[0] = slider(QStringLiteral("displayRedGain"), tr("Display red gain"), 100);
    mGains[1] = slider(QStringLiteral("displayGreenGain"), tr("Display green gain"), 100);
    mGains[2] = slider(QStringLiteral("displayBlueGain"), tr("Display blue gain"), 100);
    displayLayout->addRow(tr("Brightness"), mBrightness);
    displayLayout->addRow(tr("Contrast"), mContrast);
    displayLayout->addRow(tr("Red gain"), mGains[0]);
    displayLayout->addRow(tr("Green gain"), mGains[1]);
    displayLayout->addRow(tr("Blue gain"), mGains[2]);
    mDisplayValues = new QLabel(displayBox);
    mDisplayValues->setObjectName(QStringLiteral("displayControlValues"));
    displayLayout->addRow(mDisplayValues);
    details->addWidget(displayBox);

    mStatus = new QLabel(mDetails);
    details->addWidget(mStatus);

    connect(mFold, &QToolButton::toggled, this, [this](bool unfolded) { setFolded(!unfolded); });
    // The details start out visible, so this call only sets the button's text, arrow and checked
    // state and returns before any resizing.
    setFolded(false);
    connect(mInstrument, &QComboBox::currentIndexChanged, this, &VirtualInstrumentWindow::onInstrumentChosen);
    // Toggled, not clicked: a position set through the accessibility action counts like a click.
    connect(mDial, &QButtonGroup::idToggled, this, [this](int position, bool checked) {
        if (checked)
            onDialChosen(position);
    });
    connect(mPlugged, &QCheckBox::toggled, this, &VirtualInstrumentWindow::onPluggedToggled);
    connect(mPlace, &QPushButton::clicked, this, &VirtualInstrumentWindow::onPlaceClicked);
    connect(mScan, &QPushButton::clicked, this, &VirtualInstrumentWindow::onScanClicked);
    connect(mLux, &QDoubleSpinBox::valueChanged, this, &VirtualInstrumentWindow::onRoomLightChanged);
    connect(mAimRight, &QSpinBox::valueChanged, this, &VirtualInstrumentWindow::onAimChanged);
    connect(mAimUp, &QSpinBox::valueChanged, this, &VirtualInstrumentWindow::onAimChanged);
    connect(mKelvin, &QDoubleSpinBox::valueChanged, this, &VirtualInstrumentWindow::onRoomLightChanged);
    // Each control turns only its own setting: what a program turned meanwhile stays.
    connect(mBrightness, &QSlider::valueChanged, this, [this](int value) {
        // currentIndex is -1 when the combo box is empty; qMax sends such changes to display 0.
        mLab.display(qMax(0, mScreen->currentIndex())).setBrightness(value);
        showDisplayControls();
    });
    connect(mContrast, &QSlider::valueChanged, this, [this](int value) {
        mLab.display(qMax(0, mScreen->currentIndex())).setContrast(value / 10.0);
        showDisplayControls();
    });
    // The three gain sliders share one slot, which tells them apart by sender().
    for (QSlider* gain : mGains)
        connect(gain, &QSlider::valueChanged, this, &VirtualInstrumentWindow::onGainChanged);
    connect(mScreen, &QComboBox::currentIndexChanged, this, &VirtualInstrumentWindow::showDisplayControls);
    connect(&mRefresh, &QTimer::timeout, this, &VirtualInstrumentWindow::onRefresh);
    // Polling picks up changes a program or test makes in the lab while the window is open.
    mRefresh.start(250);
    onInstrumentChosen();
    // Quit is delivered to the application object, so only a filter on it lets eventFilter see the
    // quit begin.
    QCoreApplication::instance()->installEventFilter(this);
}

void VirtualInstrumentWindow::setFolded(bool folded)
{
    {
        // Without the blocker, setting the checked state would fire toggled and call setFolded
        // again.
        const QSignalBlocker blocker(mFold);
        mFold->setChecked(!folded);
    }
    const QString text = folded ? tr("Show all controls") : tr("Fold to the dial");
    mFold->setText(text);
    mFold->setAccessibleName(text);
    mFold->setArrowType(folded ? Qt::RightArrow : Qt::DownArrow);
    // The text and arrow are refreshed even when nothing changes; only the resize and move are
    // skipped.
    if (mDetails->isHidden() == folded)
        return;
    mDetails->setVisible(!folded);
    // The window takes the size of what it shows; unfolded, it stays on its screen.
    adjustSize();
    // A hidden window has no frame on a screen to keep inside.
    if (!isVisible())
        return;
    if (QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        QRect frame = frameGeometry();
        // The frame is clamped into the available area: with an area spanning x 0 to 1919 and a
        // 400-wide frame at left 1700, min(1700, 1919 - 400 + 1) gives 1520 and max(0, 1520) keeps
        // 1520, so the right edge ends at 1919.
        frame.moveLeft(
            std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
        frame.moveTop(
            std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
        move(frame.topLeft());
    }
}

bool VirtualInstrumentWindow::isFolded() const
{
    // Folded state is read from the details' visibility, not from the fold button.
    return mDetails->isHidden();
}

void VirtualInstrumentWindow::closeEvent(QCloseEvent* event)
{
    // The lab keeps running for the whole session; its window only gets out of the way. Quitting the
    // program closes it like every other window.
    if (mQuitting) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the widget and its connections alive; only its visibility changes.
    event->ignore();
    hide();
}

bool VirtualInstrumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The application asks every window to close before it quits; a refused quit ends this state.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        // The close events that the quit sends are accepted while this flag is set.
        mQuitting = true;
        // The queued reset runs on a later pass of the event loop; if the quit was refused, the
        // loop keeps running and later closes hide the window again.
        QMetaObject::invokeMethod(
            this, [this] { mQuitting = false; }, Qt::QueuedConnection);
    }
    // The event is never consumed here, so the application still handles its Quit.
    return QWidget::eventFilter(watched, event);
}

QString VirtualInstrumentWindow::instrument() const
{
    // The combo box text is the name under which every lab call finds the instrument.
    return mInstrument->currentText();
}

void VirtualInstrumentWindow::onInstrumentChosen()
{
    // Blocked so the screen change does not run showDisplayControls on its own; the onRefresh call
    // at the end shows the controls once.
    const QSignalBlocker blocker(mScreen);
    // The lab returns -1 for an unknown instrument, which leaves the combo box with no current
    // item.
    mScreen->setCurrentIndex(mLab.instrumentScreen(instrument()));
    // An unknown instrument's position is (-1, -1), which the spin boxes show as "centre".
    mX->setValue(mLab.instrumentPosition(instrument()).x());
    mY->setValue(mLab.instrumentPosition(instrument()).y());
    onRefresh();
}

void VirtualInstrumentWindow::onDialChosen(int position)
{
    // The lab may refuse the position; the refresh then re-checks the button the lab reports, so a
    // refused choice snaps back.
    mLab.setDial(position, instrument());
    onRefresh();
}

void VirtualInstrumentWindow::onPluggedToggled(bool plugged)
{
    if (plugged) {
        mLab.plug(instrument());
    } else {
        mLab.unplug(instrument());
    }
    onRefresh();
}

void VirtualInstrumentWindow::onPlaceClicked()
{
    // Placement takes effect only on this click, not when the screen or coordinates change.
    mLab.placeOnScreen(mScreen->currentIndex(), QPoint(mX->value(), mY->value()), instrument());
}

void VirtualInstrumentWindow::onScanClicked()
{
    // The next column advances only if the lab accepted the scan: scanning column 3 successfully
    // makes column 4 the next one.
    if (mLab.scanColumn(mColumn->value(), instrument())) {
        mLab.setNextColumn(mColumn->value() + 1);
    }
    onRefresh();
}

void VirtualInstrumentWindow::onRoomLightChanged()
{
    // Both room-light boxes feed this slot; the lab clamps the values to the same ranges the boxes
    // allow.
    mLab.setRoomLight(mLux->value(), mKelvin->value());
}

void VirtualInstrumentWindow::onGainChanged()
{
    VirtualDisplay& display = mLab.display(qMax(0, mScreen->currentIndex()));
    // Starting from the lab's gains means only the moved slider's channel changes: gains (100, 80,
    // 90) with green moved to 70 become (100, 70, 90).
    std::array<double, 3> gains = display.rgbGains();
    for (int c = 0; c < 3; ++c) {
        if (sender() == mGains[c])
            gains[c] = mGains[c]->value();
    }
    display.setRgbGains(gains[0], gains[1], gains[2]);
    showDisplayControls();
}

void VirtualInstrumentWindow::showDisplayControls()
{
    const VirtualDisplay& display = mLab.display(qMax(0, mScreen->currentIndex()));
    QSlider* controls[] = {mBrightness, mContrast, mGains[0], mGains[1], mGains[2]};
    const std::array<double, 3> gains = display.rgbGains();
    // Contrast is scaled to the slider's tenths: contrast 45.5 becomes 455.
    const int values[] = {qRound(display.brightness()), qRound(display.contrast() * 10.0), qRound(gains[0]),
                          qRound(gains[1]), qRound(gains[2])};
    // The lab's state, also when a program or test turned it: showing it is no choice of the user's.
    for (int i = 0; i < 5; ++i) {
        QSlider* control = controls[i];
        // A slider being dragged is left alone so the handle is not pulled from under the mouse;
        // equal values need no update.
        if (control->isSliderDown() || control->value() == values[i])
            continue;
        // Without the blocker, setValue would emit valueChanged and write the rounded value back
        // into the lab.
        const QSignalBlocker blocker(control);
        control->setValue(values[i]);
    }
    // The label shows the lab's unrounded values, contrast to one decimal place.
    mDisplayValues->setText(tr("brightness %1, contrast %2, gains %3 / %4 / %5")
                                .arg(display.brightness(), 0, 'f', 0)
                                .arg(display.contrast(), 0, 'f', 1)
                                .arg(gains[0], 0, 'f', 0)
                                .arg(gains[1], 0, 'f', 0)
                                .arg(gains[2], 0, 'f', 0));
}

void VirtualInstrumentWindow::onAimChanged()
{
    // Percent becomes a fraction of the projection: 25 % right and -10 % up give (0.25, -0.10).
    mLab.setAim(QPointF(mAimRight->value() / 100.0, mAimUp->value() / 100.0), instrument());
}

void VirtualInstrumentWindow::onRefresh()
{
    showDisplayControls();
    const QString name = instrument();
    const QPointF aim = mLab.aim(name);
    for (auto [spin, value] : {std::pair{mAimRight, aim.x()}, std::pair{mAimUp, aim.y()}}) {
        // A box with focus keeps what the user is typing; the others show the lab's aim rounded,
        // so 0.254 becomes 25.
        if (!spin->hasFocus()) {
            const QSignalBlocker blocker(spin);
            spin->setValue(qRound(value * 100.0));
        }
    }
    {
        // Blocked so showing the state does not call plug or unplug.
        const QSignalBlocker blocker(mPlugged);
        mPlugged->setChecked(mLab.isPlugged(name));
    }
    const int dial = mLab.dial(name);
    // No button matches a dial outside 1 to 4, such as the 0 an unknown instrument reports; the
    // previous check then stays.
    if (QAbstractButton* button = mDial->button(dial)) {
        // Showing the lab's state is no choice of the user's.
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    const QList<int> positions = mLab.dialPositions(name);
    // Only the positions the lab lists for this instrument are enabled; an empty list disables the
    // whole dial.
    for (QAbstractButton* button : mDial->buttons()) {
        button->setEnabled(positions.contains(mDial->id(button)));
    }

    const int chart = mLab.currentChart();
    const int columns = mLab.printer().chart(chart).columnCount();
    // Charts are shown counted from 1, so internal chart 0 reads as "chart 1".
    mChart->setText(chart < 0 ? tr("nothing printed")
                              : tr("chart %1, %2 columns").arg(chart + 1).arg(columns));
    if (!mColumn->hasFocus()) {
        const QSignalBlocker blocker(mColumn);
        mColumn->setValue(mLab.nextColumn());
    }
    // Scanning is offered only while the current chart has at least one column.
    mScan->setEnabled(columns > 0);

    QString calibration;
    // The lab's status codes: 1 calibrated, -1 calibration running, anything else not calibrated.
    switch (mLab.calibrationStatus(name)) {
    case 1:
        calibration = tr("calibrated");
        break;
    case -1:
        calibration = tr("calibrating");
        break;
    default:
        calibration = tr("not calibrated");
        break;
    }
    const QString mode = mLab.mode(name);
    // An empty mode is shown as "(none)".
    mStatus->setText(tr("%1, mode %2").arg(calibration, mode.isEmpty() ? tr("(none)") : mode));
}
