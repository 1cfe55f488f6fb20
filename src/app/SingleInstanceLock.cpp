#include "SingleInstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

SingleInstanceLock::SingleInstanceLock(const QString& applicationName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // No runtime folder: a per-user name in the temporary folder still keeps users apart.
        folder = QDir::tempPath();
        mPath = QStringLiteral("%1/%2-%3.lock").arg(folder, applicationName).arg(::getuid());
    } else {
        mPath = QStringLiteral("%1/%2.lock").arg(folder, applicationName);
    }
    mLock = std::make_unique<QLockFile>(mPath);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock()
{
    return mLock->isLocked() || mLock->tryLock(0);
}
