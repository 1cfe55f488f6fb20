/*
 * Sets up and drives instrument tests. It names the application and installs a colour-transform
 * factory for measurement sets, builds a lab without noise whose calibration is fast, reads log
 * files from the logger directory, serves a fixed list of monitors through the active-monitor
 * interface, and shows a frameless window that fills the primary screen with one colour.
 */
#include "InstrumentTestSupport.h"

#include "ColorTransform.h"
#include "FileUtility.h"
#include "ZqMeasurementSetWrapper.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTest>

namespace InstrumentTest {

void setUpApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // Each call of the factory builds a new ColorTransform.
    ZqMeasurementSetWrapper::setColorTransformFactory([] { return new ColorTransform; });
}

std::unique_ptr<VirtualLab> makeLab()
{
    LabDescription description = LabDescription::defaults();
    description.calibrationMs = 1;
    description.noise = 0.0;
    return std::make_unique<VirtualLab>(description);
}

QString readLog(const QString& fileName)
{
    // The file name is appended to the logger path with no separator, so this only works if that
    // path ends in one.
    QFile file(FileUtility::getInstance()->getLoggerPath() + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that is missing or cannot be opened gives an empty string, the same as an empty
        // log.
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

MonitorInfo* MonitorSource::getActiveMonitorInfo() const
{
    // The default index of -1, or any index past the end, gives null. For example, index 2 with
    // two monitors gives null.
    return index >= 0 && index < monitors.size() ? monitors.at(index) : nullptr;
}

ScreenPatch::ScreenPatch() : mWidget(std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint))
{
    mWidget->setAutoFillBackground(true);
    // The window covers the whole primary screen once it is shown.
    mWidget->setGeometry(QGuiApplication::primaryScreen()->geometry());
}

ScreenPatch::~ScreenPatch() = default;

bool ScreenPatch::paint(const QColor& colour)
{
    QPalette palette = mWidget->palette();
    palette.setColor(QPalette::Window, colour);
    mWidget->setPalette(palette);
    // Only the first paint waits for the window to be exposed. Later paints change the palette and
    // repaint at once.
    if (!mWidget->isVisible()) {
        mWidget->show();
        if (!QTest::qWaitForWindowExposed(mWidget.get())) {
            return false;
        }
    }
    mWidget->repaint();
    return true;
}

} // namespace InstrumentTest
