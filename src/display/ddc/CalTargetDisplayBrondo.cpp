#include "CalTargetDisplayBrondo.h"

#include <QThread>

CalTargetDisplayBrondo::CalTargetDisplayBrondo() : QObject(nullptr) {}

bool CalTargetDisplayBrondo::DisplayPatchColor(bool)
{
    emit sgDisplayPatchForDDC(patchRed(), patchGreen(), patchBlue());
    // Only the worker may wait here: the GUI thread has to paint the patch meanwhile.
    if (QThread::currentThread() != thread())
        QThread::msleep(SETTLE_MS);
    return true;
}
