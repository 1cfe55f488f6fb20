#pragma once

#include <QObject>

class QComboBox;

// Keeps a combo box in a scrolling list from taking the wheel as the pointer passes over it: the wheel
// scrolls the list, and the box takes it only once the user has given it focus (a click or the keyboard).
class ComboWheelGuard : public QObject
{
    Q_OBJECT

public:
    static void guard(QComboBox& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ComboWheelGuard(QComboBox& box);
};
