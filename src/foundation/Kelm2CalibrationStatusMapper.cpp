/*
 * Keeps the English messages of the Kelm2CalibrationStatus failure codes in one constant global
 * table and gives them back raw or translated. buildKelm2CalibrationStatusMessages() registers the
 * meta-type and builds the hash of code to message. The global kelm2CalibrationStatusMessages is
 * constructed from that hash during static initialization, so the registration happens then too.
 * QT_TRANSLATE_NOOP only marks each string for extraction and leaves the English text in place;
 * translated() looks it up when called.
 */
#include "Kelm2CalibrationStatusMapper.h"

#include <QCoreApplication>

namespace {
// Must match the context given to QT_TRANSLATE_NOOP below; otherwise translated() finds no
// translation and falls back to the English text.
constexpr char CONTEXT[] = "Kelm2CalibrationStatus";
} // namespace

// The hash is copied; the table's strings are string literals, so the pointers stay valid for the
// whole run.
Kelm2CalibrationStatusMapper::Kelm2CalibrationStatusMapper(const QHash<int, const char*>& messages)
    : m_messages(messages)
{
}

QString Kelm2CalibrationStatusMapper::value(Kelm2CalibrationStatus status) const
{
    // A missing code yields the empty literal, so the result is an empty QString.
    return QString::fromLatin1(m_messages.value(int(status), ""));
}

QString Kelm2CalibrationStatusMapper::translated(Kelm2CalibrationStatus status) const
{
    // The nullptr default tells a missing code apart; that case returns a null QString without
    // calling translate.
    const char* message = m_messages.value(int(status), nullptr);
    return message ? QCoreApplication::translate(CONTEXT, message) : QString();
}

bool Kelm2CalibrationStatusMapper::contains(Kelm2CalibrationStatus status) const
{
    return m_messages.contains(int(status));
}

QHash<int, const char*> buildKelm2CalibrationStatusMessages()
{
    // Registration is tied to building the table, which the global below does at start-up.
    qRegisterMetaType<Kelm2CalibrationStatus>("Kelm2CalibrationStatus");
    return {
        {KELM2_PRE_CALIBRATION_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error calling PreCalibration setting to laptop.")},
        {KELM2_POST_CALIBRATION_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error calling PostCalibration setting to laptop.")},
        {KELM2_STORE_BACKLIGHT_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error storing BackLight.")},
        {KELM2_RESTORE_BACKLIGHT_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error restoring Backlight")},
        {KELM2_CALIBRATION_LEVEL_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error setting laptop to calibration level.")},
        {KELM2_NOTIFICATIONS_ON_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error Turning on laptop notifications.")},
        {KELM2_NOTIFICATIONS_OFF_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error Turning off laptop notifications.")},
        {KELM2_LID_STATUS_ERROR, QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error getting LID status.")},
        {KELM2_ACTIVITY_UPDATES_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error getting Activity updates.")},
        {KELM2_CALIBRATION_INIT_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error setting Calibration init.")},
        {KELM2_EXIT_CALIBRATION_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error exiting Calibration")},
        {KELM2_START_CALIBRATION_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error start Calibration")},
        {KELM2_MEASUREMENT_START_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error measurement start")},
        {KELM2_MEASUREMENT_END_ERROR, QT_TRANSLATE_NOOP("Kelm2CalibrationStatus", "Error measurement end")},
        {KELM2_DEVICE_CONNECTION_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus",
                           "Error trying to connect to measurement device. Please call technical Support.")},
        {KELM2_MEASUREMENT_DATA_ERROR,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus",
                           "Error with measurement data. Please check your display patches measurements.")},
        {KELM2_AC_POWER_INTERRUPTED,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus",
                           "AC power was interrupted during calibration. Please ensure "
                           "your laptop remains plugged in during calibration.")},
        {KELM2_SUSPENDED_DURING_CALIBRATION,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus",
                           "The laptop entered Suspend mode during calibration. Please "
                           "ensure your battery is charged and the laptop is plugged in.")},
        {KELM2_LID_OPENED_DURING_MEASUREMENT,
         QT_TRANSLATE_NOOP("Kelm2CalibrationStatus",
                           "Lid opened during measurement. Please ensure the laptop remains closed during "
                           "calibration.")},
    };
}

// Built during static initialization; static initializers in other files cannot rely on it having
// been constructed yet.
const Kelm2CalibrationStatusMapper kelm2CalibrationStatusMessages(buildKelm2CalibrationStatusMessages());
