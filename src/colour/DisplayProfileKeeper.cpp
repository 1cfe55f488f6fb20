#include "DisplayProfileKeeper.h"

void DisplayProfileKeeper::setNewProfile(const QString& path)
{
    if (path != mNew)
        mNewActivated = false;
    mNew = path;
}

void DisplayProfileKeeper::markNewProfileActivated(const QString& path)
{
    mNew = path;
    mNewActivated = !path.isEmpty();
}

void DisplayProfileKeeper::forgetRun()
{
    mOriginal.clear();
    mNew.clear();
    mNewActivated = false;
}
