#pragma once

#include "FancyButtonWidget.h"

// A fixed-size disabled button that shows a tick or a cross.
class CarrovaerDisplayButton : public FancyButtonWidget
{
    Q_OBJECT

public:
    explicit CarrovaerDisplayButton(QWidget* parent = nullptr);

    using FancyButtonWidget::setText;

    // Shows the tick when profiled, else the cross; the text is not shown.
    virtual void setText(const QString& text, bool profiled);

private:
    QPixmap profiledIcon;
    QPixmap notProfiledIcon;
};
