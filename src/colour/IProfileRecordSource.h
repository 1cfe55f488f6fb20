#pragma once

#include <QDateTime>
#include <QString>

// What the record store reads of either wizard branch after a profile was saved: the device and the
// profile. The branch data provides it.
class IProfileRecordSource
{
public:
    virtual ~IProfileRecordSource() = default;

    // The display or printer name, the record's settings group.
    virtual QString deviceName() const = 0;
    virtual QString profileFileName() const = 0;
    virtual QDateTime profileCreationDate() const = 0;
    // Negative: no reminder.
    virtual int reminderDays() const = 0;
};
