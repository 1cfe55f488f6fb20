// patch-loop-bench: what the program adds to a real instrument's 0.3-1 s per patch.
//   patch-loop-bench loop [--patches N] [--rounds R]: the patch measurement loop's own cost per patch (paint
//     the patch window, settle with the wait set to 0, read on the virtual lab, hand over), N patches (150),
//     best and median of R rounds (5).
//   patch-loop-bench run: a whole display run on the lab with settle 0, from the photo menu to the installed
//     profile, through the program's tree in the main window's regions; wall time.
// Run it offscreen (the default) or under a real X server: xvfb-run -a patch-loop-bench loop.
#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DeviceCalibrationPageView.h"
#include "DeviceDialPosition.h"
#include "DisplayBranchData.h"
#include "DisplayDevicePositionPageView.h"
#include "DisplaySavePageView.h"
#include "PatchWindow.h"
#include "PatchesMeasurementModel.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrinterBranchData.h"
#include "ProfileFileUtility.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One static stream, so every message goes through a single stdout buffer.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Waits in a running event loop, as the program does: QTest::qWaitFor sleeps 10 ms between its checks,
// which would be counted as the loop's own cost.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // A condition that already holds returns at once, without starting a loop.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    // Polls every millisecond, so the wait adds at most about 1 ms to a measured time.
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &condition] {
        if (condition())
            loop.quit();
    });
    // On timeout the loop quits and the final check decides the result. A condition still false
    // then returns false.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    // Checked once more, because the loop also ends on timeout.
    return condition();
}

std::unique_ptr<VirtualLab> makeLab()
{
    LabDescription description = LabDescription::defaults();
    // No noise and a 1 ms calibration, so only the program's own work is timed.
    description.noise = 0.0;
    description.calibrationMs = 1;
    return std::make_unique<VirtualLab>(description);
}

int loopMode(int patches, int rounds)
{
    auto lab = makeLab();
    BrondoDriver driver(new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    driver.initializeDriver(DEVICE_TANDREL);
    lab->setDial(DIAL_POSITION_CALIBRATION);
    driver.startDeviceCalibration(DEVICE_TANDREL);
    // Waits up to 10 s for calibration status 1 before measuring.
    if (!waitFor([&driver] { return driver.getCalibrationStatus(DEVICE_TANDREL) == 1; }, 10000)) {
        out() << "patch-loop-bench: the instrument did not calibrate" << Qt::endl;
        return 1;
    }
    // The dial goes back to measuring before the loop reads any patch.
    lab->setDial(DIAL_POSITION_MEASURE);

    DisplayBranchData branch(nullptr, Utilities::getInstance());
    // The branch is filled in by hand as ready on monitor 0 with the Tandrel, in place of the
    // pages that would set it.
    branch.setMonitorIndex(0);
    branch.deviceSupported = DEVICE_TANDREL;
    branch.deviceReady = true;
    std::unique_ptr<ScreenPatchesPainter> painter(ScreenPatchesPainter::factory(nullptr));
    PatchWindow window(*painter);
    PatchesMeasurementModel loop(branch, &driver, nullptr, nullptr, Utilities::getInstance(), nullptr,
                                 nullptr);
    // Each colour the loop emits is painted by the patch window, as in the program.
    QObject::connect(&loop, &PatchesMeasurementModel::sgDisplayColor, &window, &PatchWindow::showColour);

    QList<PatchInfo> list;
    for (int i = 0; i < patches; ++i)
        list << PatchInfo(QColor::fromHsv((i * 47) % 360, 80 + (i * 29) % 176, 40 + (i * 53) % 216));

    std::vector<double> perPatch;
    for (int round = 0; round < rounds; ++round) {
        bool finished = false;
        // Connected anew each round and disconnected at its end, because the lambda holds a
        // reference to this round's local flag.
        auto connection = QObject::connect(&loop, &PatchesMeasurementModel::sgMeasurementsSuccessful, &loop,
                                           [&finished] { finished = true; });
        QElapsedTimer timer;
        timer.start();
        loop.measurePatches(list, true);
        // Allows up to 10 minutes for a round.
        if (!waitFor([&finished] { return finished; }, 600000)) {
            out() << "patch-loop-bench: the run did not end" << Qt::endl;
            return 1;
        }
        // Nanoseconds to milliseconds per patch. For example, 150 patches in 300 ms give 2 ms.
        perPatch.push_back(double(timer.nsecsElapsed()) / 1e6 / patches);
        QObject::disconnect(connection);
    }
    // Sorted so that the front is the best round and the middle index is the median. With 5 rounds
    // that is index 2; with an even count it is the upper middle.
    std::sort(perPatch.begin(), perPatch.end());
    out() << "platform " << QGuiApplication::platformName() << ", " << patches << " patches, settle "
          << loop.settleTimeMs() << " ms" << Qt::endl;
    out() << "loop cost per patch: best " << QString::number(perPatch.front(), 'f', 2) << " ms, median "
          << QString::number(perPatch.at(perPatch.size() / 2), 'f', 2) << " ms" << Qt::endl;
    return 0;
}

int runMode()
{
    // Sets the setting under the placement page's warning-hide key to true before any page is
    // built.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    auto lab = makeLab();
    BrondoDriver driver(new BrondoSDKWrapper(BrondoSettings::getInstance(), *Utilities::getInstance()));
    driver.initializeDriver(DEVICE_TANDREL);
    auto wizard = std::make_unique<WizardTestDriver>();
    DisplayBranchData display(BrondoSettings::getInstance(), Utilities::getInstance());
    PrinterBranchData printer;
    auto controllers = std::make_unique<WizardControllerFactory>();
    auto* controller =
        dynamic_cast<WizardController*>(controllers->buildWizardController(wizard->areas(), &driver));
    // The class name of the page on screen, or an empty string when there is none.
    const auto page = [&wizard] {
        QObject* view = wizard->pageOnScreen();
        return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
    };

    QElapsedTimer timer;
    timer.start();
    display.deviceSupported = Utilities::getInstance()->getDeviceSupported();
    printer.deviceSupported = display.deviceSupported;
    controller->startDisplayAndPrinterBranch(display, printer);
    // Lets the queued events of the branch start run before the menu is looked for.
    WizardTestDriver::settle();
    auto* menu = qobject_cast<PhotoMenuPageView*>(wizard->pageOnScreen());
    // Ends with 1 and no message when the photo menu is not on screen.
    if (!menu)
        return 1;
    QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
    WizardTestDriver::settle();
    // Advances at most 10 pages towards the placement page. A calibration page on the way is
    // calibrated in place before moving on.
    for (int step = 0; step < 10 && page() != QLatin1String("DisplayDevicePositionPageView"); ++step) {
        if (auto* calibration = qobject_cast<DeviceCalibrationPageView*>(wizard->pageOnScreen())) {
            // The dial must be on calibration before the button is clicked. It is turned back to
            // measuring only after the lab reports status 1.
            lab->setDial(DIAL_POSITION_CALIBRATION);
            const Ui_DeviceCalibrationPage& form = calibration->form();
            waitFor([&form] { return form.btnCalibrate->isVisible() && form.btnCalibrate->isEnabled(); },
                    10000);
            QTest::mouseClick(form.btnCalibrate, Qt::LeftButton);
            waitFor([&lab] { return lab->calibrationStatus() == 1; }, 10000);
            lab->setDial(DIAL_POSITION_MEASURE);
            // Waits for the page to react to the finished calibration, up to 2 s, before moving
            // on.
            waitFor([&form] { return form.btnCalibrate->isHidden() || !form.btnCalibrate->isEnabled(); },
                    2000);
            QTest::qWait(100);
        }
        // A page that will not advance ends the walk, and the check below reports where it
        // stopped.
        if (!wizard->next())
            break;
    }
    // next on the placement page starts the measuring, which is timed from here to the save page.
    if (page() != QLatin1String("DisplayDevicePositionPageView") || !wizard->next()) {
        out() << "patch-loop-bench: the placement page was not reached (" << page() << ")" << Qt::endl;
        return 1;
    }
    const qint64 measuringFrom = timer.elapsed();
    // The measuring phase ends when the save page is on screen.
    if (!waitFor([&page] { return page() == QLatin1String("DisplaySavePageView"); }, 600000)) {
        out() << "patch-loop-bench: the save page was not reached" << Qt::endl;
        return 1;
    }
    const qint64 measured = timer.elapsed();
    auto* save = qobject_cast<DisplaySavePageView*>(wizard->pageOnScreen());
    // A fixed profile name, so the file can be removed at the end.
    save->form().txtProfileName->setText(QStringLiteral("Bench Run"));
    QTest::mouseClick(save->form().btnSave, Qt::LeftButton);
    // The success label becoming visible marks the end of building and installing the profile.
    if (!waitFor([save] { return save->form().lblProfileSuccessful->isVisible(); }, 600000)) {
        out() << "patch-loop-bench: the profile was not built" << Qt::endl;
        return 1;
    }
    const qint64 installed = timer.elapsed();
    out() << "platform " << QGuiApplication::platformName() << ", settle 0 ms" << Qt::endl;
    out() << "whole display run, photo menu to installed profile: "
          << QString::number(installed / 1000.0, 'f', 2) << " s (pages before measuring "
          << QString::number(measuringFrom / 1000.0, 'f', 2) << " s, measuring "
          << QString::number((measured - measuringFrom) / 1000.0, 'f', 2) << " s, building and installing "
          << QString::number((installed - measured) / 1000.0, 'f', 2) << " s)" << Qt::endl;
    // Controllers are destroyed before the wizard, with events settled in between.
    controllers.reset();
    WizardTestDriver::settle();
    wizard.reset();
    // Removes the installed profile, so repeated runs start without it.
    QFile::remove(ProfileFileUtility::getProfileBasePath() + QStringLiteral("Bench Run.icc"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen on a screen as large as a desktop's: the settings page refuses one below 1024 x 768.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BENCH_SCREEN_CONFIG);
    // A home of its own: the bench's settings, logs and profile never touch the user's.
    QTemporaryDir home;
    // The environment is set before QApplication is constructed, so Qt's paths and settings
    // resolve inside the temporary home. The temporary home is removed when main returns.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/state"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".cache"))));
    // The session bus is disabled for the bench.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    // Organization and application names select where QSettings stores its values, here inside the
    // temporary home.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cost of the display measuring loop and of a whole display run."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("loop or run"));
    QCommandLineOption patchesOption(QStringLiteral("patches"), QStringLiteral("Patches per round."),
                                     QStringLiteral("N"), QStringLiteral("150"));
    QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds."), QStringLiteral("R"),
                                    QStringLiteral("5"));
    parser.addOption(patchesOption);
    parser.addOption(roundsOption);
    parser.process(app);
    // The settle time is written as 0 before either mode runs, matching the "settle 0" in the
    // output.
    QSettings().setValue(QString::fromLatin1(BrondoSettings::SETTINGS_SETTLE_TIME), 0);
    // Loop is the default, and any mode other than "run" also runs the loop.
    const QString mode = parser.positionalArguments().value(0, QStringLiteral("loop"));
    if (mode == QLatin1String("run"))
        return runMode();
    // toInt gives 0 for text that is not a number, so std::max turns such input, or 0, into 1.
    return loopMode(std::max(1, parser.value(patchesOption).toInt()),
                    std::max(1, parser.value(roundsOption).toInt()));
}
