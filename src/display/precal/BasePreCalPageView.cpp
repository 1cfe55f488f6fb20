/*
 * Sets up the full-screen window shared by the pre-adjustment views. showPage gives it its window
 * state and flags, and setVisible brings the backdrop up full screen before showing the view.
 * setWindowPosition moves the view and the backdrop onto one screen's geometry and can also place
 * the indicator window. hideEvent drops the size states, Escape is routed to the indicator
 * window's Back, and setCurrentTask paints the task text onto the orange field picture.
 */
#include "BasePreCalPageView.h"

#include "MonitorCalibrationIndicatorWindow.h"
#include "PathHandler.h"
#include "QtWrapper.h"
#include "WindowPositionModel.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextOption>
#include <QWindow>

namespace {

const QColor TASK_TEXT_COLOUR(254, 157, 1);
// Top margin of the task text in painter units; it is also taken off the text area's height so
// that the area ends at the picture's bottom edge.
constexpr int TASK_TEXT_TOP = 8;
constexpr int TASK_TEXT_POINT_SIZE = 11;

// An out-of-range index, -1 included, falls back to the primary screen. That can still be null
// when there are no screens, which setWindowPosition checks.
QScreen* screenAt(int index)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (index >= 0 && index < screens.size())
        return screens.at(index);
    return QGuiApplication::primaryScreen();
}

QString imagesFolderFile(const QString& name)
{
    // Start-up registers the pictures folder; without it (tools, tests) the one beside the executable.
    if (PathHandler::getPath("IMAGES").isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/Images/") + name;
    return PathHandler::getFile("IMAGES", name);
}

} // namespace

BasePreCalPageView::BasePreCalPageView(BaseWizardPageComponentAreas& areas) : BaseViewWidget(areas) {}

BasePreCalPageView::~BasePreCalPageView() = default;

void BasePreCalPageView::showPage(PageAction)
{
    setWindowState(Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    // setWindowFlags replaces every flag rather than adding one, and Qt hides a widget whose flags
    // change, so the view must be shown after this call.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
}

void BasePreCalPageView::setVisible(bool visible)
{
    if (visible) {
        // The backdrop's flags are likewise replaced by the frameless hint alone before it is
        // shown.
        if (QWidget* backdrop = areas.fullScreenBackdrop) {
            backdrop->setWindowState(Qt::WindowFullScreen);
            backdrop->setWindowFlags(Qt::FramelessWindowHint);
            backdrop->show();
        }
    }
    BaseViewWidget::setVisible(visible);
}

void BasePreCalPageView::hideEvent(QHideEvent* event)
{
    // Only the size states are cleared and states such as active are kept; full screen comes back
    // with the next showPage.
    setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMinimized | Qt::WindowMaximized));
    QWidget::hideEvent(event);
}

void BasePreCalPageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        auto* panel = qobject_cast<MonitorCalibrationIndicatorWindow*>(indicatorWindow.data());
        QPushButton* back = panel ? panel->back() : nullptr;
        if (back && back->isVisible() && back->isEnabled())
            back->click();
        // The event is accepted even when no Back can be clicked, so a bare Escape never reaches
        // the parent; Escape with modifiers goes to the base class.
        event->accept();
        return;
    }
    BaseViewWidget::keyPressEvent(event);
}

void BasePreCalPageView::setWindowPosition(int screenIndex, bool placeIndicator)
{
    QScreen* screen = screenAt(screenIndex);
    if (screen) {
        const QRect geometry = screen->geometry();
        // A native window exists only once the widget has been created for display; until then
        // only the geometry moves it.
        if (windowHandle())
            windowHandle()->setScreen(screen);
        setGeometry(geometry);
        if (QWidget* backdrop = areas.fullScreenBackdrop) {
            if (backdrop->windowHandle())
                backdrop->windowHandle()->setScreen(screen);
            backdrop->setGeometry(geometry);
        }
    }
    raise();
    if (placeIndicator) {
        QtWrapper wrapper;
        WindowPositionModel placement(wrapper);
        placement.setTopLeftPositionFromScreenIndex(indicatorWindow, screenIndex);
    }
}

QPixmap BasePreCalPageView::setCurrentTask(const QString& text)
{
    // A missing picture gives a null pixmap, which is returned unpainted.
    QPixmap picture(imagesFolderFile(QStringLiteral("Orange_Field2.png")));
    if (picture.isNull() || text.isEmpty())
        return picture;
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPointSize(TASK_TEXT_POINT_SIZE);
    painter.setFont(font);
    painter.setPen(TASK_TEXT_COLOUR);
    // Drawn in the picture's own pixels, whatever its device pixel ratio.
    const qreal ratio = picture.devicePixelRatio();
    // The painter works in device-independent units, for example a 400×300 pixmap at ratio 2 gives
    // the text area (0, 8, 200, 142).
    const QRectF area(0, TASK_TEXT_TOP, picture.width() / ratio, picture.height() / ratio - TASK_TEXT_TOP);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(area, text, option);
    return picture;
}
