#pragma once

#include "FancyButtonWidget.h"

// The photo menu's large choice: icon at the left, title and description at the right.
class PhotoMenuLargeButtonWidget : public FancyButtonWidget
{
    Q_OBJECT

public:
    PhotoMenuLargeButtonWidget(const QString& iconName, const QString& title, const QString& description,
                               QWidget* parent = nullptr);
};
