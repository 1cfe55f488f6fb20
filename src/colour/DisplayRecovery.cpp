#include "DisplayRecovery.h"

#include "DisplayProfileManager.h"
#include "DisplayRecoveryRecord.h"
#include "DisplayServices.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

namespace {

Logger* mainLog()
{
    return Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
}

int indexOf(const QList<DisplayEntry>& displays, const QString& key)
{
    for (const DisplayEntry& display : displays) {
        if (display.key() == key)
            return display.index;
    }
    return -1;
}

} // namespace

int DisplayRecovery::restoreLeftBehind()
{
    const QList<DisplayRecoveryRecord::Entry> left = DisplayRecoveryRecord::read();
    if (left.isEmpty())
        return 0;
    const QList<DisplayEntry> displays = DisplayServices::displays(nullptr);
    QList<DisplayRecoveryRecord::Entry> waiting;
    int restored = 0;
    for (const DisplayRecoveryRecord::Entry& entry : left) {
        const int index = indexOf(displays, entry.displayKey);
        if (index < 0) {
            mainLog()->message(QStringLiteral("Display %1 left changed by an interrupted calibration is not "
                                              "connected; it is put back at a later start.")
                                   .arg(entry.displayKey));
            waiting << entry;
            continue;
        }
        if (!DisplayProfileManager::putBackOriginal(index, entry.originalProfile)) {
            mainLog()->error(TANDREL_SOURCE_LOCATION,
                             QStringLiteral("Display index %1 left changed by an interrupted calibration "
                                            "could not be put back.")
                                 .arg(index));
            waiting << entry;
            continue;
        }
        const QString now = DisplayServices::activeProfilePath(index, nullptr);
        mainLog()->message(
            now.isEmpty()
                ? QStringLiteral("Display index %1 left changed by an interrupted calibration has no profile "
                                 "again.")
                      .arg(index)
                : QStringLiteral("Display index %1 left changed by an interrupted calibration runs %2 again.")
                      .arg(QString::number(index), now));
        ++restored;
    }
    if (!DisplayRecoveryRecord::write(waiting))
        mainLog()->error(TANDREL_SOURCE_LOCATION,
                         QStringLiteral("The display recovery record %1 cannot be written.")
                             .arg(DisplayRecoveryRecord::storeFile()));
    return restored;
}
