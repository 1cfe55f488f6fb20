// The preferences window as the user meets it: shown, changed with the mouse and the keyboard, and
// what OK, Cancel and the keys write into the settings and into the displays' records.
#include "BrondoSettings.h"
#include "ColorTransform.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "EditionUtilities.h"
#include "PreferencesModel.h"
#include "PreferencesView.h"
#include "PrinterBranchData.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "ZqMeasurementSetWrapper.h"
#include "q9D3Driver.h"
#include "q9D3SDKWrapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Each test makes the dialog through makeDialog after init has put the settings at known values
// and removed the stored display records. The displays come from makeDisplays.
class tst_PreferencesDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gammaList_data();
    void gammaList();
    void userChoosesGamma();
    void displayProfileVersion_data();
    void displayProfileVersion();
    void printerProfileVersion();
    void targetLuminositySwitch_data();
    void targetLuminositySwitch();
    void updateCheckSwitch_data();
    void updateCheckSwitch();
    void rowsFollowTheDisplaysFound_data();
    void rowsFollowTheDisplaysFound();
    void automaticDisplayControlPerDisplay();
    void technologyTypeHiddenAndNeverWrittenHere();
    void technologyTypeWrittenWhereShown();
    void colorimeterMatricesFillTheLists();
    void noMatricesAskedForHere();
    void keys_data();
    void keys();
    void otherBranchDataWritesNoDisplay();

private:
    // Makes displays named "Lab LCD 1" onward, with zero-based ids, LCD type and automatic control
    // on. The test owns them, and cleanup deletes them.
    void makeDisplays(int count);
    // Replaces any earlier utilities, model and view. The driver may be null where no device is
    // asked for.
    void makeDialog(SolutionEnum edition, IBrondoDriver* driver = nullptr);
    template <typename T>
    T* child(const QString& name) const
    {
        return mView->findChild<T*>(name);
    }
    // Reads the stored record Devices/Displays/<display>/<key>. An invalid QVariant means the
    // record was never written.
    QVariant record(const QString& display, const QString& key) const;
    // OK must also hide the dialog.
    void pressOk();

    // Torn down in cleanup in reverse order of use: the view before the model it shows, and the
    // model before what it was given.
    std::unique_ptr<DisplayBranchData> mDisplay;
    // Owned here rather than by mDisplay, which only holds the list.
    QList<MonitorInfo*> mMonitors;
    std::unique_ptr<DeviceProfileRecordManager> mRecords;
    std::unique_ptr<EditionUtilities> mUtilities;
    std::unique_ptr<PreferencesModel> mModel;
    std::unique_ptr<PreferencesView> mView;
};

void tst_PreferencesDialog::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // Installed once for the whole run, before any test makes a measurement set.
    ZqMeasurementSetWrapper::setColorTransformFactory([] { return new ColorTransform; });
    // The first read of the switch settles its stored state.
    BrondoSettings::getInstance()->isTargetLuminosityEnabled();
}

void tst_PreferencesDialog::init()
{
    BrondoSettings* settings = BrondoSettings::getInstance();
    // Each test starts from gamma 2.2, version 4 profiles for both kinds, both switches on, and no
    // display records.
    settings->setGamma(GAMMA_22);
    settings->setVersion2DisplayProfile(false);
    settings->setVersion2PrinterProfile(false);
    settings->setTargetLuminosity(true);
    settings->setCheckUpdatesAtStartup(true);
    QSettings().remove(QStringLiteral("Devices"));
    mDisplay = std::make_unique<DisplayBranchData>(settings, Utilities::getInstance());
    mRecords = std::make_unique<DeviceProfileRecordManager>();
}

void tst_PreferencesDialog::cleanup()
{
    mView.reset();
    mModel.reset();
    mUtilities.reset();
    mRecords.reset();
    mDisplay.reset();
    // Deleted only after mDisplay, which held the list, is gone.
    qDeleteAll(mMonitors);
    mMonitors.clear();
}

void tst_PreferencesDialog::makeDisplays(int count)
{
    for (int i = 1; i <= count; ++i) {
        auto* monitor = new MonitorInfo;
        monitor->monitorName = QStringLiteral("Lab LCD %1").arg(i);
        monitor->monitorDisplayName = monitor->monitorName;
        // Ids run from 0 to count − 1, matching the index in the list.
        monitor->monitorDisplayId = quint32(i - 1);
        monitor->monitorType = MONITOR_TYPE_LCD;
        monitor->monitorDDCEnabled = true;
        mMonitors.append(monitor);
    }
    // The same pointers are shared, so the dialog's writes show in mMonitors.
    mDisplay->monitors = mMonitors;
}

void tst_PreferencesDialog::makeDialog(SolutionEnum edition, IBrondoDriver* driver)
{
    mUtilities = std::make_unique<EditionUtilities>(edition);
    mModel = std::make_unique<PreferencesModel>(driver, BrondoSettings::getInstance(), *mDisplay, *mRecords,
                                                mUtilities.get());
    mView = std::make_unique<PreferencesView>(mModel.get());
}

QVariant tst_PreferencesDialog::record(const QString& display, const QString& key) const
{
    // For example, record("Lab LCD 2", "EnableDDC") reads Devices/Displays/Lab LCD 2/EnableDDC.
    return QSettings().value(QStringLiteral("Devices/Displays/%1/%2").arg(display, key));
}

void tst_PreferencesDialog::pressOk()
{
    QTest::mouseClick(child<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
    QVERIFY(!mView->isVisible());
}

void tst_PreferencesDialog::gammaList_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1.8") << int(GAMMA_18) << "1.8";
    QTest::newRow("2.2") << int(GAMMA_22) << "2.2 (default)";
    // Values the list does not offer: nothing selected, and OK keeps them.
    QTest::newRow("2.0") << int(GAMMA_20) << "";
    QTest::newRow("sRGB") << int(GAMMA_SRGB) << "";
}

void tst_PreferencesDialog::gammaList()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);

    BrondoSettings::getInstance()->setGamma(static_cast<eGamma>(stored));
    makeDialog(TandrelStudio);
    mView->showPage();
    auto* gamma = child<QComboBox>(QStringLiteral("cbGamma"));
    // The list offers the same two entries whatever is stored.
    QCOMPARE(gamma->count(), 2);
    QCOMPARE(gamma->itemText(0), QStringLiteral("1.8"));
    QCOMPARE(gamma->itemText(1), QStringLiteral("2.2 (default)"));
    QCOMPARE(gamma->currentText(), shown);
    // The index is negative exactly in the rows that expect no shown text.
    QCOMPARE(gamma->currentIndex() < 0, shown.isEmpty());
    pressOk();
    // OK writes back the stored value, even one the list does not offer.
    QCOMPARE(int(BrondoSettings::getInstance()->getGamma()), stored);
}

void tst_PreferencesDialog::userChoosesGamma()
{
    makeDialog(TandrelStudio);
    mView->showPage();
    child<QComboBox>(QStringLiteral("cbGamma"))->setCurrentIndex(0);
    // Cancel writes nothing.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QVERIFY(!mView->isVisible());
    // Still 2.2, as init left it.
    QCOMPARE(BrondoSettings::getInstance()->getGamma(), GAMMA_22);
    // Shown again, the list is read anew; OK writes the choice.
    mView->showPage();
    QCOMPARE(child<QComboBox>(QStringLiteral("cbGamma"))->currentText(), QStringLiteral("2.2 (default)"));
    child<QComboBox>(QStringLiteral("cbGamma"))->setCurrentIndex(0);
    pressOk();
    QCOMPARE(BrondoSettings::getInstance()->getGamma(), GAMMA_18);
}

void tst_PreferencesDialog::displayProfileVersion_data()
{
    QTest::addColumn<bool>("storedVersion2");
    QTest::addColumn<int>("osVersion");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("version2AfterOk");
    QTest::newRow("version 4") << false << -1 << QStringList{"Version 2", "Version 4"} << "Version 4"
                               << false;
    QTest::newRow("version 2") << true << -1 << QStringList{"Version 2", "Version 4"} << "Version 2" << true;
    // A system answering 0 is offered version 2 only.
    QTest::newRow("old system") << false << 0 << QStringList{"Version 2"} << "Version 2" << true;
}

void tst_PreferencesDialog::displayProfileVersion()
{
    QFETCH(bool, storedVersion2);
    QFETCH(int, osVersion);
    QFETCH(QStringList, offered);
    QFETCH(QString, shown);
    QFETCH(bool, version2AfterOk);

    BrondoSettings::getInstance()->setVersion2DisplayProfile(storedVersion2);
    makeDialog(TandrelStudio);
    // Set after the dialog is made but before showPage, which is when the test expects the offered
    // list to be built.
    mUtilities->osVersion = osVersion;
    mView->showPage();
    auto* versions = child<QComboBox>(QStringLiteral("cbDisplayProfileVersion"));
    QStringList texts;
    for (int i = 0; i < versions->count(); ++i)
        texts << versions->itemText(i);
    QCOMPARE(texts, offered);
    QCOMPARE(versions->currentText(), shown);
    pressOk();
    // In the old-system row nothing was chosen, yet OK writes version 2, since it is the only
    // entry.
    QCOMPARE(BrondoSettings::getInstance()->isVersion2DisplayProfile(), version2AfterOk);
}

void tst_PreferencesDialog::printerProfileVersion()
{
    makeDialog(TandrelStudio);
    mView->showPage();
    QVERIFY(child<QWidget>(QStringLiteral("printerProfileSettingsWidget"))->isVisible());
    auto* versions = child<QComboBox>(QStringLiteral("cbPrinterProfileVersion"));
    QCOMPARE(versions->currentText(), QStringLiteral("Version 4"));
    versions->setCurrentIndex(versions->findText(QStringLiteral("Version 2")));
    pressOk();
    QVERIFY(BrondoSettings::getInstance()->isVersion2PrinterProfile());
    // Only the printer setting changes; the display setting keeps its init value.
    QVERIFY(!BrondoSettings::getInstance()->isVersion2DisplayProfile());

    // An edition without printers hides the section.
    makeDialog(TandrelScreen);
    mView->showPage();
    QVERIFY(!child<QWidget>(QStringLiteral("printerProfileSettingsWidget"))->isVisible());
}

void tst_PreferencesDialog::targetLuminositySwitch_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_PreferencesDialog::targetLuminositySwitch()
{
    QFETCH(bool, stored);
    BrondoSettings::getInstance()->setTargetLuminosity(stored);
    makeDialog(TandrelStudio);
    mView->showPage();
    auto* luts = child<QCheckBox>(QStringLiteral("chkLuts"));
    QVERIFY(luts->isVisible());
    QVERIFY(child<QLabel>(QStringLiteral("lblHitVideoLuts"))->isVisible());
    QCOMPARE(luts->isChecked(), stored);
    // The click flips the box, and OK writes the flipped value: stored on gives off.
    QTest::mouseClick(luts, Qt::LeftButton);
    pressOk();
    QCOMPARE(BrondoSettings::getInstance()->isTargetLuminosityEnabled(), !stored);
}

void tst_PreferencesDialog::updateCheckSwitch_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_PreferencesDialog::updateCheckSwitch()
{
    QFETCH(bool, stored);
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(stored);
    makeDialog(TandrelStudio);
    mView->showPage();
    auto* updates = child<QCheckBox>(QStringLiteral("chkCheckUpdatesAtStartup"));
    QCOMPARE(updates->isChecked(), stored);
    // The last-check line is never shown.
    QVERIFY(!child<QLabel>(QStringLiteral("lblDateLastChecked"))->isVisible());
    // The click flips the switch, and OK writes the opposite of the stored value.
    QTest::mouseClick(updates, Qt::LeftButton);
    pressOk();
    QCOMPARE(BrondoSettings::getInstance()->checkUpdatesAtStartup(), !stored);
}

void tst_PreferencesDialog::rowsFollowTheDisplaysFound_data()
{
    QTest::addColumn<int>("displays");
    QTest::newRow("none yet") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("four") << 4;
    // Five displays is one more than the four rows the form has.
    QTest::newRow("five") << 5;
}

void tst_PreferencesDialog::rowsFollowTheDisplaysFound()
{
    QFETCH(int, displays);
    makeDisplays(displays);
    makeDialog(TandrelStudio);
    mView->showPage();
    // Rows 1 to 4 show exactly the first "displays" monitors; with one display, only row 1 is
    // shown.
    for (int row = 1; row <= 4; ++row) {
        const bool shown = row <= displays;
        QCOMPARE(child<QWidget>(QStringLiteral("displayWidget%1").arg(row))->isVisible(), shown);
        if (shown) {
            QCOMPARE(child<QLabel>(QStringLiteral("displayName%1").arg(row))->text(),
                     QStringLiteral("Lab LCD %1").arg(row));
            auto* ddc = child<QCheckBox>(QStringLiteral("cbADCDisplay%1").arg(row));
            QVERIFY(ddc->isChecked());
            // The property ties each box to its monitor's place in the list: row 2 to index 1.
            QCOMPARE(ddc->property(PreferencesView::MONITOR_INDEX_PROPERTY).toInt(), row - 1);
        }
    }
    // Every switch off, then OK: displays beyond the fourth get no record.
    for (int row = 1; row <= std::min(displays, 4); ++row)
        QTest::mouseClick(child<QCheckBox>(QStringLiteral("cbADCDisplay%1").arg(row)), Qt::LeftButton);
    pressOk();
    // Every switched row gets a false record and an updated MonitorInfo. The fifth display, which
    // has no row, gets no record.
    for (int i = 1; i <= displays; ++i) {
        const QVariant stored = record(QStringLiteral("Lab LCD %1").arg(i), QStringLiteral("EnableDDC"));
        if (i <= 4) {
            QVERIFY(stored.isValid());
            QCOMPARE(stored.toBool(), false);
            QCOMPARE(mMonitors.at(i - 1)->monitorDDCEnabled, false);
        } else {
            QVERIFY(!stored.isValid());
        }
    }
}

void tst_PreferencesDialog::automaticDisplayControlPerDisplay()
{
    makeDisplays(3);
    // The third display starts with automatic control off, so its box starts unchecked.
    mMonitors.at(2)->monitorDDCEnabled = false;
    makeDialog(TandrelStudio);
    mView->showPage();
    QVERIFY(!child<QCheckBox>(QStringLiteral("cbADCDisplay3"))->isChecked());
    // Turns display 2 off and display 3 on, leaving display 1 untouched.
    QTest::mouseClick(child<QCheckBox>(QStringLiteral("cbADCDisplay2")), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(QStringLiteral("cbADCDisplay3")), Qt::LeftButton);
    pressOk();
    // Unchanged switches are not written.
    QVERIFY(!record(QStringLiteral("Lab LCD 1"), QStringLiteral("EnableDDC")).isValid());
    QCOMPARE(record(QStringLiteral("Lab LCD 2"), QStringLiteral("EnableDDC")).toBool(), false);
    QCOMPARE(record(QStringLiteral("Lab LCD 3"), QStringLiteral("EnableDDC")).toBool(), true);
    // The change reaches the shared MonitorInfo as well as the stored record.
    QVERIFY(mMonitors.at(2)->monitorDDCEnabled);
}

void tst_PreferencesDialog::technologyTypeHiddenAndNeverWrittenHere()
{
    makeDisplays(2);
    // Display 1 has a matrix both in its MonitorInfo and in the stored record.
    mMonitors.at(0)->monitorMatrixCalibration = QStringLiteral("Generic Type 9");
    QSettings().setValue(QStringLiteral("Devices/Displays/Lab LCD 1/CalibrationMatrix"),
                         QStringLiteral("Generic Type 9"));
    makeDialog(TandrelStudio);
    mView->showPage();
    // This edition hides the technology-type label, the help button and all four lists. Each list
    // keeps the form's "No Entry" text.
    QVERIFY(!child<QLabel>(QStringLiteral("label_8"))->isVisible());
    QVERIFY(!child<QPushButton>(QStringLiteral("btnHelpPreferences"))->isVisible());
    for (int row = 1; row <= 4; ++row) {
        auto* list = child<QComboBox>(QStringLiteral("comboDispTechType%1").arg(row));
        QVERIFY(!list->isVisible());
        QCOMPARE(list->currentText(), QStringLiteral("No Entry"));
    }
    // OK leaves display 1's record as it was and writes none for display 2.
    pressOk();
    QCOMPARE(record(QStringLiteral("Lab LCD 1"), QStringLiteral("CalibrationMatrix")).toString(),
             QStringLiteral("Generic Type 9"));
    QVERIFY(!record(QStringLiteral("Lab LCD 2"), QStringLiteral("CalibrationMatrix")).isValid());
}

void tst_PreferencesDialog::technologyTypeWrittenWhereShown()
{
    makeDisplays(2);
    mMonitors.at(1)->monitorMatrixCalibration = QStringLiteral("Generic Type 2");
    // The screen edition shows the technology-type lists.
    makeDialog(TandrelScreen);
    mView->showPage();
    auto* second = child<QComboBox>(QStringLiteral("comboDispTechType2"));
    QVERIFY(second->isVisible());
    CalibrationMatrixList matrices;
    // Three matrices, keyed "Generic Type 1" to "Generic Type 3" and shown as "Kind 1" to "Kind
    // 3".
    for (int i = 1; i <= 3; ++i) {
        CalibrationMatrix matrix(QString::number(i), QStringLiteral("Generic"), QStringLiteral("Factory"),
                                 QStringLiteral("Kind %1").arg(i));
        matrix.setInternalKeyName(QStringLiteral("Generic Type %1").arg(i));
        matrix.displayName = QStringLiteral("Kind %1").arg(i);
        matrices.addMatrix(matrix);
    }
    // Emitted directly, as the model would after a driver answer; the lists are filled before the
    // next line runs.
    emit mModel->sgUpdateTechnologyType(matrices);
    QCOMPARE(second->count(), 3);
    // Each list preselects the entry whose key matches its display's matrix: display 2's "Generic
    // Type 2" shows "Kind 2". Display 1, which has no matrix, shows the first entry.
    QCOMPARE(second->currentText(), QStringLiteral("Kind 2"));
    QCOMPARE(child<QComboBox>(QStringLiteral("comboDispTechType1"))->currentText(), QStringLiteral("Kind 1"));
    // Index 2 is "Kind 3", keyed "Generic Type 3".
    second->setCurrentIndex(2);
    pressOk();
    QCOMPARE(record(QStringLiteral("Lab LCD 2"), QStringLiteral("CalibrationMatrix")).toString(),
             QStringLiteral("Generic Type 3"));
    QCOMPARE(mMonitors.at(1)->monitorMatrixCalibration, QStringLiteral("Generic Type 3"));
    // Display 1 gets the entry it was shown, although it was never touched.
    QCOMPARE(record(QStringLiteral("Lab LCD 1"), QStringLiteral("CalibrationMatrix")).toString(),
             QStringLiteral("Generic Type 1"));
}

void tst_PreferencesDialog::colorimeterMatricesFillTheLists()
{
    LabDescription description = LabDescription::defaults();
    // A short calibration time and no noise for the lab the driver talks to.
    description.calibrationMs = 1;
    description.noise = 0.0;
    VirtualLab lab(description);
    auto* adapter = new q9D3SDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance(), nullptr);
    q9D3Driver driver(adapter);
    driver.initializeDriver(DEVICE_Q9D3);
    lab.plug(VirtualLab::DisplayColorimeter3);
    // Waits until the driver sees the plugged colorimeter.
    QTRY_VERIFY(driver.isDeviceConnected(DEVICE_Q9D3));

    makeDisplays(2);
    mMonitors.at(0)->monitorMatrixCalibration = QStringLiteral("Generic Type 9");
    makeDialog(TandrelScreen, &driver);
    // Listeners must be registered for the model to hear the driver's answer. The spy is made
    // before showPage, which asks for the matrices.
    mModel->registerListeners();
    QSignalSpy filled(mModel.get(), &PreferencesModel::sgUpdateTechnologyType);
    mView->showPage();
    QVERIFY(filled.wait(5000));

    auto* first = child<QComboBox>(QStringLiteral("comboDispTechType1"));
    auto* second = child<QComboBox>(QStringLiteral("comboDispTechType2"));
    // Filled from the device: 22 entries, and no "No Entry".
    QCOMPARE(first->count(), 22);
    QCOMPARE(first->findText(QStringLiteral("No Entry")), -1);
    QCOMPARE(first->currentData().value<CalibrationMatrix>().internalKey, QStringLiteral("Generic Type 9"));
    // A display without a matrix starts at the first entry.
    QCOMPARE(second->currentIndex(), 0);
    // The untouched rows' lists stay as the form made them.
    QCOMPARE(child<QComboBox>(QStringLiteral("comboDispTechType3"))->count(), 1);

    // Taken as shown, OK writes the second display's matrix: it had none.
    pressOk();
    QCOMPARE(record(QStringLiteral("Lab LCD 2"), QStringLiteral("CalibrationMatrix")).toString(),
             second->itemData(0).value<CalibrationMatrix>().internalKey);
    // Display 1 still has no record: its matrix was shown unchanged, and none was stored before.
    QVERIFY(!record(QStringLiteral("Lab LCD 1"), QStringLiteral("CalibrationMatrix")).isValid());

    // Without its listeners the model hears no answer.
    mModel->unRegisterListeners();
    filled.clear();
    mView->showPage();
    // With the listeners gone, no signal arrives within 500 ms.
    QVERIFY(!filled.wait(500));
    mView->close();
}

void tst_PreferencesDialog::noMatricesAskedForHere()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    VirtualLab lab(description);
    auto* adapter = new q9D3SDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance(), nullptr);
    q9D3Driver driver(adapter);
    driver.initializeDriver(DEVICE_Q9D3);
    lab.plug(VirtualLab::DisplayColorimeter3);
    QTRY_VERIFY(driver.isDeviceConnected(DEVICE_Q9D3));

    makeDisplays(1);
    // This edition never asks: even with listeners on, the driver reports no matrices within 500
    // ms.
    makeDialog(TandrelStudio, &driver);
    mModel->registerListeners();
    QSignalSpy found(&driver, &q9D3Driver::sgFoundCalibrationMatrices);
    mView->showPage();
    QVERIFY(!found.wait(500));
}

void tst_PreferencesDialog::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("closed");
    // Only keypad Enter acts as OK, and Escape closes without writing. Return and a letter neither
    // close the dialog nor write anything.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << false;
    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false << false;
}

void tst_PreferencesDialog::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, written);
    QFETCH(bool, closed);

    makeDialog(TandrelStudio);
    mView->showPage();
    child<QComboBox>(QStringLiteral("cbGamma"))->setCurrentIndex(0);
    QTest::keyClick(mView.get(), static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(mView->isVisible(), !closed);
    // Index 0 was chosen before the key, so "written" means 1.8 is stored; otherwise 2.2 remains
    // from init.
    QCOMPARE(BrondoSettings::getInstance()->getGamma(), written ? GAMMA_18 : GAMMA_22);
}

void tst_PreferencesDialog::otherBranchDataWritesNoDisplay()
{
    // Printer branch data takes the place of the display data.
    PrinterBranchData printer;
    mUtilities = std::make_unique<EditionUtilities>(TandrelStudio);
    mModel = std::make_unique<PreferencesModel>(nullptr, BrondoSettings::getInstance(), printer, *mRecords,
                                                mUtilities.get());
    mView = std::make_unique<PreferencesView>(mModel.get());
    // Starts with one null entry, so the check below shows that the call empties the list.
    QList<MonitorInfo*> list{nullptr};
    // The model reports no monitors for branch data that is not the display's.
    QVERIFY(!mModel->monitors(list));
    QVERIFY(list.isEmpty());
    mView->showPage();
    child<QComboBox>(QStringLiteral("cbGamma"))->setCurrentIndex(0);
    pressOk();
    QCOMPARE(BrondoSettings::getInstance()->getGamma(), GAMMA_18);
    // Gamma is still written, but no Devices group is created.
    QVERIFY(QSettings().childGroups().indexOf(QStringLiteral("Devices")) < 0);
}

QTEST_MAIN(tst_PreferencesDialog)
#include "tst_PreferencesDialog.moc"
