// A display whose name is 10 kB long (an EDID name is outside text) beside an ordinary one: the photo menu
// hands over to the display branch, and only the branch's page stays on screen, within the screen.
#include "../display/support/DisplayRunFixture.h"

#include "BrondoDriver.h"
#include "BrondoSDKWrapper.h"
#include "BrondoSettings.h"
#include "DisplayBranchData.h"
#include "DisplayDevicePositionPageView.h"
#include "MonitorInfo.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "PrinterBranchData.h"
#include "Utilities.h"
#include "VirtualLab.h"
#include "WizardController.h"
#include "WizardControllerFactory.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// 10 * 1024 gives 10240 characters for the screen name.
const int NameLength = 10 * 1024;

QString longName()
{
    // The 7-character "Studio " plus 10233 'W's is exactly 10240 characters, and each call builds
    // the same string. Lines that compare screen and monitor names against it therefore match the
    // name written into the screen file.
    return QStringLiteral("Studio ") + QString(NameLength - 7, QLatin1Char('W'));
}

} // namespace

class tst_LongDisplayName : public DisplayRunFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void photoMenuLeavesTheScreenToTheBranch();
};

void tst_LongDisplayName::init()
{
    // Stores true under the device position page's warning-hide key before the controller is
    // built.
    BrondoSettings::getInstance()->setValue(
        QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
    mLab = std::make_unique<VirtualLab>();
    QVERIFY(buildController());
}

void tst_LongDisplayName::cleanup()
{
    tearDownRun();
}

void tst_LongDisplayName::photoMenuLeavesTheScreenToTheBranch()
{
    // The two screens come from the file main writes: the long-named one and "Side".
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(std::any_of(QGuiApplication::screens().cbegin(), QGuiApplication::screens().cend(),
                        [](const QScreen* screen) { return screen->name() == longName(); }));
    startBranches();
    auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
    QVERIFY(menu);
    // settle() lets posted events and deferred deletions run before the checks.
    QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
    WizardTestDriver::settle();

    QVERIFY(
        std::any_of(mDisplay->monitors.cbegin(), mDisplay->monitors.cend(),
                    [](const MonitorInfo* monitor) { return monitor->monitorDisplayName == longName(); }));
    // QTRY_VERIFY polls until the menu is hidden, so a hand-over that finishes in later events
    // still passes.
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(mWizard->pagesOnScreen().size(), 1);
    QVERIFY(mWizard->pageOnScreen() != menu);
    // The display choice lists the name; the window keeps to its screen.
    QCOMPARE(WizardTestDriver::nameOf(mWizard->pageOnScreen()),
             QStringLiteral("DisplayMultipleMonitorAndOrDevicesPage"));
    // The top-level window's frame must be no wider than its screen's available area.
    QWidget* window = mWizard->pageOnScreen()->window();
    QVERIFY(window->screen()->availableGeometry().width() >= window->frameGeometry().width());
}

int main(int argc, char** argv)
{
    // One display with the long name, from a screen file written before the application starts.
    const QString screens = QDir::temp().filePath(
        QStringLiteral("tandrel-long-name-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(screens);
    // Returning 1 fails the run before any application exists.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(
        QStringLiteral("{\"screens\": [{\"name\": \"%1\", \"x\": 0, \"y\": 0, \"width\": 1920, "
                       "\"height\": 1200}, {\"name\": \"Side\", \"x\": 1920, \"y\": 0, \"width\": 1280, "
                       "\"height\": 1024}]}")
            .arg(longName())
            .toUtf8());
    file.close();
    // The platform is set before QApplication is constructed, which is when the offscreen plugin
    // loads and reads this file's two screens: 1920x1200 at 0,0 and 1280x1024 at 1920,0.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(screens));
    int result = 0;
    {
        QApplication app(argc, argv);
        tst_LongDisplayName test;
        result = QTest::qExec(&test, argc, argv);
    }
    QFile::remove(screens);
    return result;
}

#include "tst_LongDisplayName.moc"
