#pragma once

#include "DisplayDescription.h"
#include "InstrumentDescription.h"
#include "PrinterDescription.h"
#include "RoomLight.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Everything the lab is made of. The lab file is JSON (see docs/virtual-lab.md); every key is
// optional, values out of range are brought into it, and unknown keys are ignored.
struct LabDescription
{
    quint64 seed = 1;        // of the measurement noise
    double noise = 1.0;      // noise scale; 0 measures without noise
    int calibrationMs = 300; // how long an instrument calibration takes
    RoomLight roomLight;
    QList<DisplayDescription> displays; // empty: the built-in display on every screen
    PrinterDescription printer;
    QList<InstrumentDescription> instruments; // always the four instruments, in a fixed order
    QString source;                           // the file read, or "built-in"
    QString refusal;                          // why the named lab file was not used; empty when it was

    static LabDescription defaults();
    // The lab of the run: the file named by TANDREL_LAB, else the user's lab file when there is one,
    // else the defaults. A named file that cannot be read or parsed gives the defaults with a warning.
    static LabDescription load();
    // <configuration folder>/Varnholt/VirtualLab.json
    static QString userFilePath();
    // Defaults overlaid with the document; false (and the defaults) when it is no JSON object.
    static bool fromJson(const QByteArray& json, LabDescription* description, QString* error = nullptr);
    static bool fromFile(const QString& path, LabDescription* description, QString* error = nullptr);

    QByteArray toJson() const;

    // The description of an instrument by name, or null.
    const InstrumentDescription* instrument(const QString& name) const;
    // The display that stands for a screen: its own entry, else the entry for every screen, else the built-in
    // one.
    DisplayDescription displayFor(int screen) const;
};
