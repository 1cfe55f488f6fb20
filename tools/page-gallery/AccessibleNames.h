#pragma once

#include <QStringList>

// The controls on screen that assistive technology could not name: every showing button, check box,
// radio button and combo box of the visible windows needs a non-empty accessible name, and a combo box
// one of its own (Qt names it after its current value otherwise).
QStringList unnamedControls();
