#pragma once

#include "FancyButtonWidget.h"

// The photo menu's small button: one title centred on its picture.
class PhotoMenuSmallButtonWidget : public FancyButtonWidget
{
    Q_OBJECT

public:
    explicit PhotoMenuSmallButtonWidget(const QString& title, QWidget* parent = nullptr);
};
