#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Where the program's secondary windows open: dialogs, message boxes and the windows marked with
// centreOnShow() open centred over the main window; tool windows stand beside it. Installed once by
// the main window, it also closes the marked windows that are not dialogs with Escape.
class WindowPlacer : public QObject
{
    Q_OBJECT

public:
    // The rectangle of the given size centred over the anchor, moved inside the available area.
    static QRect centredOver(const QRect& anchor, const QSize& size, const QRect& available);
    // The rectangle of the given size beside the anchor inside the available area: to its right where
    // there is room, else below, else to its left, else above; where none has room, as far right as
    // the area allows.
    static QRect besideOf(const QRect& anchor, const QSize& size, const QRect& available);

    // Moves the window centred over the anchor's frame, on the anchor's screen.
    static void centreOver(QWidget& window, const QWidget& anchor);
    // Moves the window beside the anchor's frame, on the anchor's screen.
    static void placeBeside(QWidget& window, const QWidget& anchor);

    // Marks a window that is not a QDialog to open centred over the main window and close with Escape.
    static void centreOnShow(QWidget& window);

    // From now on every dialog and marked window opens centred over the main window, while it lives.
    static void install(QWidget& mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowPlacer(QWidget& mainWindow);

    QPointer<QWidget> mMainWindow;
    QPointer<QWidget> mShowing;
};
