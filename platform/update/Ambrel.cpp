/*
 * Forwards the framework's C-style calls to the single updater instance, and checks the init
 * record before its address reaches the updater.
 */
#include "Ambrel.h"

#include "AmbrelUpdater.h"

void AmbrelSetHost(const AmbrelHost& host)
{
    AmbrelUpdater::instance()->setHost(host);
}

int AmbrelInitialize(const AmbrelInitRecord* record)
{
    if (record == nullptr)
        return kAmbrelNoRecord;
    // A record of any other size is refused before its address field is read.
    if (record->size != sizeof(AmbrelInitRecord))
        return kAmbrelWrongRecordSize;
    if (record->appcastURL == nullptr || record->appcastURL[0] == '\0')
        return kAmbrelNoAppcastAddress;
    return AmbrelUpdater::instance()->initialize(QString::fromLatin1(record->appcastURL));
}

void AmbrelCheckForUpdates(bool userInitiated)
{
    AmbrelUpdater::instance()->checkForUpdates(userInitiated);
}
