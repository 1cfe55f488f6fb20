#pragma once

#include "DisplayRunFixture.h"

#include "DisplayDevicePositionPageView.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuPageView.h"
#include "VideoLutSinkRegistry.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>

#include <cstdio>

// The user starts a display run from the photo menu and the display goes linear for the patches: in the
// test itself, or in a child process of it that runs in the test's home (each test executable starts in a
// fresh one of its own).
class MeasuringRunFixture : public DisplayRunFixture
{
public:
    // What the child says on stdout once the patch window measures.
    static QByteArray linearLine() { return QByteArrayLiteral("display linear"); }

    // From the photo menu to the patch window measuring the display (the lab and controller built, the
    // branches started); 0 when it measures, else where the walk stopped.
    int walkToMeasuring()
    {
        auto* menu = qobject_cast<PhotoMenuPageView*>(mWizard->pageOnScreen());
        if (!menu)
            return 3;
        QTest::mouseClick(menu->displayChoice(), Qt::LeftButton);
        WizardTestDriver::settle();
        for (int step = 0; step < 10 && page() != QLatin1String("DisplayDevicePositionPageView"); ++step) {
            if (page() == QLatin1String("DeviceCalibrationPageView") && !calibrateOnThePage())
                return 4;
            if (!mWizard->next())
                return 5;
        }
        if (page() != QLatin1String("DisplayDevicePositionPageView") || !mWizard->next() ||
            !QTest::qWaitFor([] { return patchWindow() != nullptr; }, 60000))
            return 6;
        return 0;
    }

    // The child: says linearLine() once the patches are measured; then quits through the application when
    // asked to, else goes on until it is killed. The exit code tells where a walk stopped. With
    // `videoCardLut` the video LUTs go to the X server's CRTCs, not to the lab's displays.
    int runAsChild(bool quit, bool videoCardLut = false)
    {
        BrondoSettings::getInstance()->setValue(
            QString::fromLatin1(DisplayDevicePositionPageView::WARNING_HIDE_KEY), true);
        makeQuickLab();
        if (videoCardLut)
            VideoLutSinkRegistry::unregisterSink(VideoLutSinkRegistry::sink().get());
        if (!buildController())
            return 2;
        startBranches();
        if (const int stopped = walkToMeasuring())
            return stopped;
        std::fputs(linearLine().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (quit)
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        const int status = QApplication::exec();
        tearDownRun();
        return status;
    }

    QString page() const
    {
        const QObject* view = mWizard->pageOnScreen();
        return view ? QString::fromLatin1(view->metaObject()->className()) : QString();
    }
    static QWidget* patchWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == QLatin1String("DisplayMeasurePatchesPage"))
                return window;
        }
        return nullptr;
    }
};
