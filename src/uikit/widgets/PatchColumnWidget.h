#pragma once

#include "ColumnState.h"
#include "PatchState.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class PatchWidget;

// One column of a printed chart as the user scans it: nested chevron patches inside the style's
// selector frame, with an optional caption under them.
class PatchColumnWidget : public QWidget
{
    Q_OBJECT

public:
    // margin 0 takes the frame's borders from the style's custom metrics.
    PatchColumnWidget(int patchCount, int patchWidth, int patchHeight, int tipHeight, int margin, int gap,
                      bool gapAbove, const QString& caption, QWidget* parent = nullptr);

    void setPatchColor(int index, const QColor& color);
    void setPatchState(int index, PatchState state);
    void setColumnState(ColumnState state);

    ColumnState getColumnState() const { return columnState; }
    const QList<PatchWidget*>& patchWidgets() const { return patches; }
    QLabel* caption() const { return captionLabel; }
    int getFrameTop() const { return frameTop; }
    int getFrameBottom() const { return frameBottom; }
    // The rectangle the selector frame is drawn in.
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int patchCount;
    int patchWidth;
    int patchHeight;
    int tipHeight;
    int margin;
    int gap;
    bool gapAbove;
    QList<PatchWidget*> patches;
    QLabel* captionLabel = nullptr;
    int frameTop = 0;
    int frameBottom = 0;
    ColumnState columnState = ColumnWaiting;
};
