// The virtual instrument window drives the lab as a person would drive the instrument.
#include "LabClient.h"

#include "VirtualInstrumentWindow.h"
#include "VirtualLab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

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
};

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

QTEST_MAIN(tst_VirtualInstrumentWindow)
#include "tst_VirtualInstrumentWindow.moc"
