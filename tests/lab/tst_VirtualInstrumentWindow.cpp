// The virtual instrument window drives the lab as a person would drive the instrument.
#include "LabClient.h"

#include "VirtualInstrumentWindow.h"
#include "VirtualLab.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// Returns the first child of type T, searched at any depth, whose text() equals text exactly, or
// null when there is none; T needs a text() member.
template <typename T>
T* childWithText(QWidget& window, const QString& text)
{
    for (T* child : window.findChildren<T*>()) {
        if (child->text() == text) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

class tst_VirtualInstrumentWindow : public QObject
{
    Q_OBJECT

private slots:
    void dialPlugAndRoomLight();
    void scanStrip();
    void closingOnlyHides();
    void dialFollowsToggle();
    void quittingClosesIt();
    void fieldsHaveLabels();
    void refusedLabFileIsShown();
    void displayControlsTurnTheDisplay_data();
    void displayControlsTurnTheDisplay();
    void displayControlsFollowTheLab();
    void aimControlsPointTheInstrument();
};

// Drives the window's controls and checks the lab after each. The first combo box selects the
// instrument the controls act on: choosing q9d3 disables "2 Calibrate", and "4 Ambient" then sets
// the q9d3's mode. The first of the two double spin boxes sets the room light's lux.
void tst_VirtualInstrumentWindow::dialPlugAndRoomLight()
{
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();

    QRadioButton* measure = childWithText<QRadioButton>(window, "1 Measure");
    QVERIFY(measure);
    measure->click();
    QCOMPARE(lab.dial(), 1);
    QCOMPARE(lab.mode(), QStringLiteral("SingleReflectance"));

    // "Plugged in" starts checked; clicking it unplugs the instrument.
    QCheckBox* plugged = childWithText<QCheckBox>(window, "Plugged in");
    QVERIFY(plugged->isChecked());
    plugged->click();
    QVERIFY(!lab.isPlugged());

    // The q9d3 offers only its diffuser positions.
    window.findChild<QComboBox*>()->setCurrentText("q9d3");
    QVERIFY(!childWithText<QRadioButton>(window, "2 Calibrate")->isEnabled());
    childWithText<QRadioButton>(window, "4 Ambient")->click();
    QCOMPARE(lab.mode("q9d3"), QStringLiteral("SingleAmbientLight"));

    const QList<QDoubleSpinBox*> spins = window.findChildren<QDoubleSpinBox*>();
    QCOMPARE(spins.size(), 2);
    spins[0]->setValue(321.0);
    QCOMPARE(lab.roomLight().lux(), 321.0);
}

// Sets up a scanning-mode chart of 20 cyan patches (cyan i/20, from 0 to 0.95) through the client
// before any window exists. It then presses the window's "Scan strip" button and expects one
// unasked response of 10 readings, with the next column moving from 0 to 1.
void tst_VirtualInstrumentWindow::scanStrip()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    VirtualLab lab(description);
    LabClient client;
    QCOMPARE(client.request("Tandrel", "Calibrate")->code, 0);
    lab.setDial(1);
    QCOMPARE(client.request("Tandrel", "SetMode", {"Mode=ScanningReflectance"})->code, 0);
    QList<QColor> patches;
    for (int i = 0; i < 20; ++i) {
        patches << QColor::fromCmykF(i / 20.0, 0, 0, 0);
    }
    lab.printChart(patches);
    client.clear();

    VirtualInstrumentWindow window(lab);
    childWithText<QPushButton>(window, "Scan strip")->click();
    QVERIFY(client.waitForResponses(1));
    QCOMPARE(client.responses().first().readings.size(), 10);
    QCOMPARE(lab.nextColumn(), 1);
}

// The lab keeps running all session: closing its window only hides it, and it can be shown again.
void tst_VirtualInstrumentWindow::closingOnlyHides()
{
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // close() returns false, so the close was refused, yet the window is hidden.
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    window.show();
    QVERIFY(window.isVisible());
}

// A screen reader sets a radio button through its toggle action, not a click: the lab follows, and the
// window's refresh keeps the choice.
void tst_VirtualInstrumentWindow::dialFollowsToggle()
{
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();
    QRadioButton* calibrate = childWithText<QRadioButton>(window, "2 Calibrate");
    QVERIFY(calibrate);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(calibrate);
    QVERIFY(accessible && accessible->actionInterface());
    // toggleAction checks the button without a click, and the dial must follow.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(calibrate->isChecked());
    QCOMPARE(lab.dial(), 2);
    // setChecked sends no click either, so the window must react to the checked state itself.
    childWithText<QRadioButton>(window, "1 Measure")->setChecked(true);
    QCOMPARE(lab.dial(), 1);
}

// The window that refuses the user's close must not hold up quitting the program.
void tst_VirtualInstrumentWindow::quittingClosesIt()
{
    // quit is queued for the first pass of the event loop. The 5-second fallback exits with 1, so
    // a window that holds up quitting fails the test instead of hanging it; exec returns 0 only
    // when quit ended the loop.
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

// Collects every widget that some label names as its buddy. The instrument combo box must have
// more than one entry and a label, and exactly two spin boxes whose special value text is "centre"
// must be labelled.
void tst_VirtualInstrumentWindow::fieldsHaveLabels()
{
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    QList<QWidget*> labelled;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy()) {
            labelled << label->buddy();
        }
    }
    QComboBox* instruments = window.findChild<QComboBox*>();
    QVERIFY(instruments);
    QVERIFY(instruments->count() > 1);
    QVERIFY(labelled.contains(instruments));
    const QList<QSpinBox*> positions = window.findChildren<QSpinBox*>();
    int labelledPositions = 0;
    for (QSpinBox* spin : positions) {
        if (spin->specialValueText() == QStringLiteral("centre") && labelled.contains(spin)) {
            ++labelledPositions;
        }
    }
    QCOMPARE(labelledPositions, 2);
}

// Without a refusal, the window has no child named labFileRefused; with one, that label's text
// includes the refusal message. The inner scope destroys the first lab and window before the
// second pair is built.
void tst_VirtualInstrumentWindow::refusedLabFileIsShown()
{
    LabDescription description = LabDescription::defaults();
    {
        VirtualLab lab(description);
        VirtualInstrumentWindow window(lab);
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("labFileRefused")));
    }
    description.refusal = QStringLiteral("/dev/zero is not a regular file");
    VirtualLab lab(description);
    VirtualInstrumentWindow window(lab);
    QLabel* refusal = window.findChild<QLabel*>(QStringLiteral("labFileRefused"));
    QVERIFY(refusal);
    QVERIFY(refusal->text().contains(description.refusal));
}

// The contrast slider is in tenths, so position 537 gives 53.7; the other four controls map one to
// one.
void tst_VirtualInstrumentWindow::displayControlsTurnTheDisplay_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("which"); // 0 brightness, 1 contrast, 2-4 gains
    QTest::addColumn<double>("expected");
    QTest::newRow("brightness") << "displayBrightness" << 35 << 0 << 35.0;
    QTest::newRow("contrast in tenths") << "displayContrast" << 537 << 1 << 53.7;
    QTest::newRow("red gain") << "displayRedGain" << 90 << 2 << 90.0;
    QTest::newRow("green gain") << "displayGreenGain" << 80 << 3 << 80.0;
    QTest::newRow("blue gain") << "displayBlueGain" << 70 << 4 << 70.0;
}

// Snapshots all five display values, moves the named slider, and requires the chosen value to
// equal expected while the other four stay as they were. Halving the slider (35 to 17 for
// brightness) must dim white; for contrast the check is instead that grey 128 stays darker than
// white.
void tst_VirtualInstrumentWindow::displayControlsTurnTheDisplay()
{
    QFETCH(QString, control);
    QFETCH(int, position);
    QFETCH(int, which);
    QFETCH(double, expected);
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();
    auto* slider = window.findChild<QSlider*>(control);
    QVERIFY(slider);
    QVERIFY(!slider->accessibleName().isEmpty());
    const double before[] = {lab.display(0).brightness(), lab.display(0).contrast(),
                             lab.display(0).rgbGains()[0], lab.display(0).rgbGains()[1],
                             lab.display(0).rgbGains()[2]};
    slider->setFocus();
    // As a person does: the slider is moved, the display follows at once.
    slider->setValue(position);
    const double after[] = {lab.display(0).brightness(), lab.display(0).contrast(),
                            lab.display(0).rgbGains()[0], lab.display(0).rgbGains()[1],
                            lab.display(0).rgbGains()[2]};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(after[i], i == which ? expected : before[i]);
    // The display's light follows the control.
    const double white = lab.trueDisplayXyz(0, qRgb(255, 255, 255)).Y;
    // Integer division: 537 / 2 is 268, a contrast of 26.8.
    slider->setValue(slider->value() / 2);
    if (which != 1)
        QVERIFY(lab.trueDisplayXyz(0, qRgb(255, 255, 255)).Y < white);
    else
        QVERIFY(lab.trueDisplayXyz(0, qRgb(128, 128, 128)).Y < lab.trueDisplayXyz(0, qRgb(255, 255, 255)).Y);
}

// The sliders start at the lab's values, with contrast times ten, and follow changes made on the
// lab within five seconds; QTRY polls, so the update may arrive later through the event loop.
// Reading back 20 and 80 shows that updating the sliders wrote no different value to the display.
void tst_VirtualInstrumentWindow::displayControlsFollowTheLab()
{
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();
    auto* brightness = window.findChild<QSlider*>(QStringLiteral("displayBrightness"));
    auto* contrast = window.findChild<QSlider*>(QStringLiteral("displayContrast"));
    QVERIFY(brightness && contrast);
    QCOMPARE(brightness->value(), qRound(lab.display(0).brightness()));
    QCOMPARE(contrast->value(), qRound(lab.display(0).contrast() * 10));
    lab.display(0).setBrightness(20);
    lab.display(0).setContrast(80);
    QTRY_COMPARE_WITH_TIMEOUT(brightness->value(), 20, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(contrast->value(), 800, 5000);
    // Showing the lab's state turned nothing.
    QCOMPARE(lab.display(0).brightness(), 20.0);
    QCOMPARE(lab.display(0).contrast(), 80.0);
}

// The aim spin boxes are in hundredths: 50 and -25 give (0.5, -0.25), and the lab's (-0.8, 0.3)
// shows as -80 and 30. The final check shows the window's update left the lab's aim as it was set.
void tst_VirtualInstrumentWindow::aimControlsPointTheInstrument()
{
    VirtualLab lab(LabDescription::defaults());
    VirtualInstrumentWindow window(lab);
    window.show();
    auto* right = window.findChild<QSpinBox*>(QStringLiteral("aimRight"));
    auto* up = window.findChild<QSpinBox*>(QStringLiteral("aimUp"));
    QVERIFY(right && up);
    QVERIFY(!right->accessibleName().isEmpty() && !up->accessibleName().isEmpty());
    right->setValue(50);
    up->setValue(-25);
    QCOMPARE(lab.aim(), QPointF(0.5, -0.25));
    // A program (or a test) pointing the instrument shows in the window.
    lab.setAim(QPointF(-0.8, 0.3));
    QTRY_COMPARE_WITH_TIMEOUT(right->value(), -80, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(up->value(), 30, 5000);
    QCOMPARE(lab.aim(), QPointF(-0.8, 0.3));
}

QTEST_MAIN(tst_VirtualInstrumentWindow)
#include "tst_VirtualInstrumentWindow.moc"
