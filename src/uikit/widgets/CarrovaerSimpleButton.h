#pragma once

#include "FancyButtonWidget.h"

// A plain picture button whose pictures are named after an icon name.
class CarrovaerSimpleButton : public FancyButtonWidget
{
    Q_OBJECT

public:
    explicit CarrovaerSimpleButton(QWidget* parent = nullptr);
    CarrovaerSimpleButton(const QString& iconName, QWidget* parent = nullptr);

    virtual void setIconName(const QString& iconName);
};
