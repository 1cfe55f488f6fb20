#pragma once

#include "ScreenPatchesPainter.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// A frameless window over screen 0 that paints the colours it is given through the branch's painter,
// synchronously, as the patch window does.
class PatchWindow : public QWidget
{
public:
    explicit PatchWindow(ScreenPatchesPainter& patchPainter) : painter(patchPainter)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
        show();
        if (!QTest::qWaitForWindowExposed(this))
            qWarning("the patch window was not exposed");
    }

    void showColour(const QColor& c)
    {
        colour = c;
        painter.startPainting(true);
        repaint();
    }

protected:
    void paintEvent(QPaintEvent*) override { painter.paintOnScreen(this, colour, 0); }

private:
    ScreenPatchesPainter& painter;
    QColor colour;
};
