#pragma once

#include "ColourMath.h"
#include "EmulatedInstrument.h"
#include "LabDescription.h"
#include "LabNoise.h"
#include "RoomLight.h"
#include "ScreenSampler.h"
#include "VirtualDisplay.h"
#include "VirtualPrinter.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class LabPrinterSource;
class LabVideoLutSink;
class ZqDeviceObject;

// The virtual lab: the emulated instruments of the device framework and the world they measure
// (a display per screen, a printer with its paper and printed charts, the room's light). Making a
// lab attaches its instruments to the shared device centre; destroying it detaches them (their
// devices stay known, unavailable). One lab at a time serves the process; the last one made is
// current(). Every call is safe from any thread; instrument names default to the spectrophotometer.
class VirtualLab : public QObject
{
    Q_OBJECT

public:
    static const QString Spectrophotometer;    // "Tandrel"
    static const QString DisplayColorimeter;   // "q9 Display"
    static const QString DisplayColorimeter3;  // "q9d3"
    static const QString ProSpectrophotometer; // "q9 Pro"

    explicit VirtualLab(const LabDescription& description = LabDescription::load(),
                        QObject* parent = nullptr);
    ~VirtualLab() override;

    static VirtualLab* current();
    const LabDescription& description() const { return mDescription; }

    // Instruments.
    QStringList instrumentNames() const;
    bool setDial(int position, const QString& instrument = Spectrophotometer);
    int dial(const QString& instrument = Spectrophotometer) const;
    // The positions the instrument's dial (the q9d3's diffuser) can take; none for the others.
    QList<int> dialPositions(const QString& instrument = Spectrophotometer) const;
    void plug(const QString& instrument = Spectrophotometer);
    void unplug(const QString& instrument = Spectrophotometer);
    bool isPlugged(const QString& instrument = Spectrophotometer) const;
    int calibrationStatus(const QString& instrument = Spectrophotometer) const;
    QString mode(const QString& instrument = Spectrophotometer) const;
    // Puts the instrument on a screen, at a point of that screen's coordinates ((-1, -1) the centre).
    void placeOnScreen(int screen, QPoint position = QPoint(-1, -1),
                       const QString& instrument = Spectrophotometer);
    int instrumentScreen(const QString& instrument = Spectrophotometer) const;
    // Where the spectrophotometer points in its projector position (dial 3), standing away from the
    // projected image: right and up as shares of half the screen's width and height, (0, 0) the centre.
    // It sees a round field around that point; what lies beyond the screen's edges is dark.
    void setAim(QPointF aim, const QString& instrument = Spectrophotometer);
    QPointF aim(const QString& instrument = Spectrophotometer) const;
    QPoint instrumentPosition(const QString& instrument = Spectrophotometer) const;
    // Puts the instrument on a patch of the current chart for "SingleReflectance" (-1: bare paper).
    void placeOnPatch(int patchIndex, const QString& instrument = Spectrophotometer);
    LedState led(const QString& instrument = DisplayColorimeter3) const;

    // Faults, each striking once.
    void injectErrorCode(int code, const QString& command = QString(),
                         const QString& instrument = Spectrophotometer);
    void injectLostResponse(const QString& command = QString(),
                            const QString& instrument = Spectrophotometer);
    void injectUnplugDuringMeasurement(const QString& instrument = Spectrophotometer);
    void injectStripPatchCount(int count, const QString& instrument = Spectrophotometer);
    void clearFaults(const QString& instrument = Spectrophotometer);

    // The lab's settings.
    void setCalibrationTime(int milliseconds);
    int calibrationTime() const;
    void setNoise(double scale);
    double noise() const;
    // Restarts every instrument's noise from the seed.
    void setSeed(quint64 seed);
    void setRoomLight(double lux, double kelvin);
    RoomLight roomLight() const;

    // The display of a screen (made from the description on first use).
    VirtualDisplay& display(int screen);
    // The same display, shared: it outlives the lab for a worker still setting its controls.
    std::shared_ptr<VirtualDisplay> sharedDisplay(int screen);

    // The printer and its charts. A printed chart lies on the table at once, to be read from column 0.
    VirtualPrinter& printer() { return *mPrinter; }
    int printChart(const QList<QColor>& patches, int patchesPerColumn = 10);
    int currentChart() const;
    bool setCurrentChart(int chart);
    int nextColumn() const;
    void setNextColumn(int column);
    // The operator scans a column of the current chart: the instrument answers with one unsolicited
    // "Measure" response carrying the column's readings, last patch first. False (and nothing sent)
    // when the instrument cannot scan (unplugged, disabled, not calibrated, not in
    // "ScanningReflectance") or the column is not on the chart.
    bool scanColumn(int column, const QString& instrument = Spectrophotometer);
    // Scans the next column and moves on to the one after it.
    bool scanNextColumn(const QString& instrument = Spectrophotometer);

    // Ground truth without noise. Display: XYZ in cd/m^2 and Lab relative to the screen's white shown
    // the same way; printer: XYZ and Lab under D50.
    CieXyz trueDisplayXyz(int screen, QRgb pixel, bool throughVideoLut = true);
    CieLab trueDisplayLab(int screen, QRgb pixel, bool throughVideoLut = true);
    CieXyz truePrintXyz(const QColor& deviceColour) const;
    CieLab truePrintLab(const QColor& deviceColour) const;

    // For the instruments: what the screen shows under an aperture, read on the main thread.
    std::optional<ScreenSampler::Pixels> readScreen(int screen, QPoint centre, int aperture);
    // The projector position's wide field: diameter as a share of the screen's height, around the aim.
    std::optional<ScreenSampler::Pixels> readProjection(int screen, QPointF aim, double field);
    bool shuttingDown() const { return mShuttingDown.load(); }

private:
    EmulatedInstrument* find(const QString& name) const;
    static quint64 seedFor(quint64 seed, const QString& name);

    const LabDescription mDescription;
    std::atomic<bool> mShuttingDown{false};
    ScreenSampler mSampler;
    std::unique_ptr<VirtualPrinter> mPrinter;

    mutable std::mutex mMutex;
    std::map<int, std::shared_ptr<VirtualDisplay>> mDisplays;
    RoomLight mRoomLight;
    int mCalibrationMs;
    double mNoise;
    int mCurrentChart = -1;
    int mNextColumn = 0;

    std::vector<std::shared_ptr<EmulatedInstrument>> mInstruments;
    std::vector<ZqDeviceObject*> mDevices;
    // Takes the video LUTs the program loads into the screens while the lab lives.
    std::shared_ptr<LabVideoLutSink> mVideoLutSink;
    // Offers the lab's printer to the printer finder while the lab lives.
    std::shared_ptr<LabPrinterSource> mPrinterSource;
};
