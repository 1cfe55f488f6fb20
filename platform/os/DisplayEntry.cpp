/*
 * Builds a display's key from the first 16 hex digits of its EDID's SHA-1, else from its index and
 * connector.
 */
#include "DisplayEntry.h"

#include <QCryptographicHash>

QString DisplayEntry::key() const
{
    if (!edid.isEmpty())
        return QStringLiteral("edid-") +
               QString::fromLatin1(QCryptographicHash::hash(edid, QCryptographicHash::Sha1).toHex().left(16));
    return QStringLiteral("screen-%1-%2").arg(index).arg(outputName);
}
