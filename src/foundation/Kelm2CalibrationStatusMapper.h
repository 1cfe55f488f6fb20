#pragma once

#include <QHash>
#include <QString>

#include "Kelm2CalibrationStatus.h"

// The English messages of the laptop module's failure codes; filled once at start-up, read-only afterwards.
// They are translated when shown, in the context "Kelm2CalibrationStatus".
class Kelm2CalibrationStatusMapper
{
public:
    explicit Kelm2CalibrationStatusMapper(const QHash<int, const char*>& messages);

    // The untranslated message; the empty text for a code without an entry.
    QString value(Kelm2CalibrationStatus status) const;
    // The message translated in the context "Kelm2CalibrationStatus"; empty for a code without an entry.
    QString translated(Kelm2CalibrationStatus status) const;
    bool contains(Kelm2CalibrationStatus status) const;

private:
    QHash<int, const char*> m_messages;
};

// Registers the meta-type "Kelm2CalibrationStatus", then gives the message of each failure code.
QHash<int, const char*> buildKelm2CalibrationStatusMessages();

extern const Kelm2CalibrationStatusMapper kelm2CalibrationStatusMessages;
