#pragma once

class QComboBox;

// Gives a combo box its own accessible name: what its accessibleName says, or else its label's text (the
// label whose buddy it is). Qt's own interface on Linux names a combo box after its current value, so a
// screen reader would read "A4" where the field is "Paper Size"; the value stays its accessible value.
class AccessibleComboBox
{
public:
    AccessibleComboBox() = delete;

    static void nameByLabel(QComboBox& box);
};
