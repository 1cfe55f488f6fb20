#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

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

    // Where a tool window and the window it serves stand when neither may cover the other.
    struct PairPlacement
    {
        // The served window's new top-left corner (its own when it need not move).
        QPoint anchorTopLeft;
        // The tool window's rectangle.
        QRect tool;
        // Which of the tool's sizes was used (its index in the list given).
        int sizeIndex = 0;
    };
    // Places a tool window of one of the given sizes (largest first, say whole and folded) beside the
    // anchor inside the available area: beside it where it stands, else with the anchor moved aside so
    // that the two stand side by side or one above the other. The first size that fits wins; when none
    // does, the last size stands as far right of the anchor as the area allows.
    static PairPlacement pairBeside(const QRect& anchor, const QList<QSize>& toolSizes,
                                    const QRect& available);

    // Places the tool window beside the anchor on the anchor's screen as pairBeside() does, moving the
    // anchor where it must; the sizes are the tool's without its frame, which is taken to be as wide as the
    // anchor's. Answers the index of the size the tool is to take.
    static int placePair(QWidget& anchor, QWidget& tool, const QList<QSize>& toolSizes);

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
