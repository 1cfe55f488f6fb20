#pragma once

#include "ICalTargetDisplayBrondo.h"
#include "QuentarDDC.h"

#include <QObject>

// Turns the library's request to show a patch (made on the DDC worker thread) into
// sgDisplayPatchForDDC, queued to the GUI thread that owns this object, and gives the screen
// 200 ms to show it.
class CalTargetDisplayBrondo : public QObject, public ICalTargetDisplayBrondo, public CCalTargetDisplayBase
{
    Q_OBJECT

public:
    CalTargetDisplayBrondo();

    bool DisplayPatchColor(bool) override;
    bool DisplayBlackBackground(bool) override { return true; }
    bool BuildTargetValues(double) override { return true; }

    static constexpr int SETTLE_MS = 200;

signals:
    void sgDisplayPatchForDDC(int red, int green, int blue);
};
