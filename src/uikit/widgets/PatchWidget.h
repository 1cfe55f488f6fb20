#pragma once

#include "PatchState.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

// One chevron-shaped patch of a printed chart column; its state shows through the fill's opacity.
class PatchWidget : public QWidget
{
    Q_OBJECT

public:
    PatchWidget(int width, int height, int tipHeight, QWidget* parent = nullptr);

    void setColor(const QColor& color) { this->color = color; }
    QColor getColor() const { return color; }
    void setState(PatchState state) { this->state = state; }
    PatchState getState() const { return state; }

    // The colour the patch is filled with in its state.
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int patchWidth;
    int patchHeight;
    int tipHeight;
    QColor color;
    PatchState state = PatchNotMeasured;
    QPixmap cautionPicture;
    QPixmap okPicture;
};
