/*
 * Computes window rectangles from plain geometry, moves widgets to them, and watches every
 * application event so that dialogs and marked windows are centred over the main window when they
 * show. The static rectangle functions (centredOver, besideOf, pairBeside) take an anchor
 * rectangle, a size and the available area and never touch widgets. The widget functions read
 * frame geometries, take the available area of the anchor's screen and call those functions. The
 * filter object is made by install() as a child of the main window, and it shares mShowing between
 * a Show event and the Resize events that follow it. A marked window carries a dynamic property
 * set by centreOnShow().
 */
#include "WindowPlacer.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Dynamic property set by centreOnShow() and read by isMarked(); a window without it reads as
// false.
const char CENTRED_PROPERTY[] = "tandrelCentredOverMainWindow";

// Moves the rectangle inside the area; a rectangle larger than the area keeps its top-left corner
// inside it.
QRect keptInside(QRect rect, const QRect& area)
{
    // An empty area (no screen found) leaves the rectangle where it is.
    if (area.isEmpty())
        return rect;
    // The right-edge limit is applied first, then the left edge. With an area of 0..1919, a
    // 400-wide rectangle at 1700 gives min(1700, 1520) = 1520. A 2000-wide rectangle gives max(0,
    // -79) = 0, so the left edge wins.
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1)));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1)));
    return rect;
}

constexpr int BESIDE_GAP = 8;

// Same four room tests besideOf() uses to choose a side, so pairBeside() keeps the anchor where it
// is exactly when besideOf() finds a side with room.
bool hasRoomBeside(const QRect& anchor, const QSize& size, const QRect& available)
{
    return available.right() - anchor.right() >= size.width() + BESIDE_GAP ||
           available.bottom() - anchor.bottom() >= size.height() + BESIDE_GAP ||
           anchor.left() - available.left() >= size.width() + BESIDE_GAP ||
           anchor.top() - available.top() >= size.height() + BESIDE_GAP;
}

QRect availableAround(const QWidget& anchor)
{
    QScreen* screen = anchor.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Empty when no screen exists; keptInside() then places without clamping.
    return screen ? screen->availableGeometry() : QRect();
}

bool isMarked(const QWidget* window)
{
    return window && window->property(CENTRED_PROPERTY).toBool();
}

} // namespace

QRect WindowPlacer::centredOver(const QRect& anchor, const QSize& size, const QRect& available)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(anchor.center());
    return keptInside(rect, available);
}

QRect WindowPlacer::besideOf(const QRect& anchor, const QSize& size, const QRect& available)
{
    constexpr int gap = BESIDE_GAP;
    // QRect::right() is left + width - 1, hence the + 1: an anchor at 0 with width 980 has right
    // 979, and the right-hand rectangle starts at 988.
    const QRect right(QPoint(anchor.right() + 1 + gap, anchor.top()), size);
    const QRect below(QPoint(anchor.left(), anchor.bottom() + 1 + gap), size);
    const QRect left(QPoint(anchor.left() - gap - size.width(), anchor.top()), size);
    const QRect above(QPoint(anchor.left(), anchor.top() - gap - size.height()), size);
    // Room runs from the anchor's edge to the area's edge. With area right 1919 and anchor right
    // 979 there are 940 pixels, enough for a 400-wide window plus the gap.
    const bool roomRight = available.right() - anchor.right() >= size.width() + gap;
    const bool roomBelow = available.bottom() - anchor.bottom() >= size.height() + gap;
    const bool roomLeft = anchor.left() - available.left() >= size.width() + gap;
    const bool roomAbove = anchor.top() - available.top() >= size.height() + gap;
    if (roomRight)
        return keptInside(right, available);
    if (roomBelow)
        return keptInside(below, available);
    if (roomLeft)
        return keptInside(left, available);
    if (roomAbove)
        return keptInside(above, available);
    return keptInside(right, available);
}

WindowPlacer::PairPlacement WindowPlacer::pairBeside(const QRect& anchor, const QList<QSize>& toolSizes,
                                                     const QRect& available)
{
    PairPlacement placement;
    placement.anchorTopLeft = anchor.topLeft();
    if (toolSizes.isEmpty())
        return placement;
    // Sizes are tried in list order. sizeIndex follows the loop, so when no size fits it ends at
    // the last index, which matches toolSizes.last() below.
    for (int i = 0; i < toolSizes.size(); ++i) {
        const QSize tool = toolSizes.at(i);
        placement.sizeIndex = i;
        // Where the anchor stands now.
        if (hasRoomBeside(anchor, tool, available)) {
            placement.tool = besideOf(anchor, tool, available);
            return placement;
        }
        // The two side by side, centred as a pair.
        const int pairWidth = anchor.width() + BESIDE_GAP + tool.width();
        if (pairWidth <= available.width() &&
            std::max(anchor.height(), tool.height()) <= available.height()) {
            QRect moved = anchor;
            // Centres the pair horizontally. An area 1920 wide, an anchor of 980 and a tool of 600
            // give a pair 1588 wide and an anchor left of (1920 - 1588) / 2 = 166; besideOf() then
            // finds room on the right.
            moved.moveLeft(available.left() + (available.width() - pairWidth) / 2);
            moved = keptInside(moved, available);
            placement.anchorTopLeft = moved.topLeft();
            placement.tool = besideOf(moved, tool, available);
            return placement;
        }
        // One above the other.
        const int pairHeight = anchor.height() + BESIDE_GAP + tool.height();
        if (pairHeight <= available.height() && std::max(anchor.width(), tool.width()) <= available.width()) {
            QRect moved = anchor;
            moved.moveTop(available.top() + (available.height() - pairHeight) / 2);
            moved = keptInside(moved, available);
            placement.anchorTopLeft = moved.topLeft();
            placement.tool = besideOf(moved, tool, available);
            return placement;
        }
    }
    placement.tool = besideOf(anchor, toolSizes.last(), available);
    return placement;
}

void WindowPlacer::centreOver(QWidget& window, const QWidget& anchor)
{
    const QRect placed =
        centredOver(anchor.frameGeometry(), window.frameGeometry().size(), availableAround(anchor));
    window.move(placed.topLeft());
}

void WindowPlacer::placeBeside(QWidget& window, const QWidget& anchor)
{
    const QRect placed =
        besideOf(anchor.frameGeometry(), window.frameGeometry().size(), availableAround(anchor));
    window.move(placed.topLeft());
}

int WindowPlacer::placePair(QWidget& anchor, QWidget& tool, const QList<QSize>& toolSizes)
{
    // Frame thickness is taken from the anchor, because pairBeside() works in frame rectangles
    // while the sizes given are client sizes.
    const QSize frame = anchor.frameGeometry().size() - anchor.geometry().size();
    QList<QSize> framed;
    for (const QSize& size : toolSizes)
        framed.append(size + frame);
    const PairPlacement placement = pairBeside(anchor.frameGeometry(), framed, availableAround(anchor));
    if (placement.anchorTopLeft != anchor.frameGeometry().topLeft())
        anchor.move(placement.anchorTopLeft);
    tool.move(placement.tool.topLeft());
    return placement.sizeIndex;
}

void WindowPlacer::centreOnShow(QWidget& window)
{
    window.setProperty(CENTRED_PROPERTY, true);
}

void WindowPlacer::install(QWidget& mainWindow)
{
    // A child of the main window: it stops placing when the window goes.
    qApp->installEventFilter(new WindowPlacer(mainWindow));
}

WindowPlacer::WindowPlacer(QWidget& mainWindow) : QObject(&mainWindow), mMainWindow(&mainWindow) {}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    // Events for objects that are not widgets pass untouched. Once the main window is gone the
    // QPointer reads null and the filter does nothing.
    if (!watched->isWidgetType() || !mMainWindow)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only shows started by the program count, not spontaneous ones from the window system, and
    // only for top-level windows other than the main window. They also count only while the main
    // window is visible, so a hidden main window never serves as the anchor.
    if (event->type() == QEvent::Show && !event->spontaneous() && widget->isWindow() &&
        widget != mMainWindow && (qobject_cast<QDialog*>(widget) || isMarked(widget)) &&
        mMainWindow->isVisible()) {
        // Each showing opens over the main window, wherever the window was before.
        centreOver(*widget, *mMainWindow);
        // A dialog may still fit its size to its texts while it shows (a message box does): until the
        // showing is over, a new size is centred again.
        mShowing = widget;
        // The queued call runs only after control returns to the event loop, so resizes during the
        // same show sequence still match mShowing.
        QMetaObject::invokeMethod(
            this, [this] { mShowing = nullptr; }, Qt::QueuedConnection);
        // Returning false lets the Show event reach the window as usual.
        return false;
    }
    if (event->type() == QEvent::Resize && widget == mShowing && mMainWindow->isVisible()) {
        centreOver(*widget, *mMainWindow);
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        QWidget* window = widget->window();
        // Dialogs close themselves on Escape; the marked windows are closed here.
        if (isMarked(window) && !qobject_cast<QDialog*>(window)) {
            window->close();
            // Returning true consumes the key, so the closed window does not receive it.
            return true;
        }
    }
    return false;
}
