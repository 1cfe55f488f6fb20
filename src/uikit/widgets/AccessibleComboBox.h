#pragma once

class QComboBox;

// Gives a combo box its own accessible name: what its accessibleName says, or else its label's text (the
// label whose buddy it is). Qt's own interface on Linux names a combo box after its current value, so a
// screen reader would read "A4" where the field is "Paper Size". The current choice stays reachable: it is
// the accessible value and the text, and its item is the selected one of the box's list.
class AccessibleComboBox
{
public:
    AccessibleComboBox() = delete;

    static void nameByLabel(QComboBox& box);
};
