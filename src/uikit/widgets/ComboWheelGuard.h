#pragma once

#include <QObject>

class QAbstractSpinBox;
class QComboBox;
class QWidget;

// Keeps a combo box or spin box from taking the wheel as the pointer passes over it: the wheel scrolls the
// list the box sits in, or goes on to the box's parents, and the box takes it only once the user has given
// it focus (a click, the keyboard). The focus a window hands its first box when it opens does not count.
class ComboWheelGuard : public QObject
{
    Q_OBJECT

public:
    static void guard(QComboBox& box);
    static void guard(QAbstractSpinBox& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ComboWheelGuard(QWidget& box);
    static void guardBox(QWidget& box);
    // Gives the wheel's turn to the list the box scrolls in, else to the box's parents.
    static bool passOn(QWidget& box, QEvent* event);

    QWidget& mBox;
    // The user gave the box its focus.
    bool mChosen = false;
};
