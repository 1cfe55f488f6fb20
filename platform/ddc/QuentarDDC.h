#pragma once

// The monitor-control library: finds the monitor at a desktop point, sets its controls over DDC/CI
// (or the virtual lab's monitor while a lab lives) and pre-calibrates it by showing patches and
// measuring them through the two callback objects the program registers.

#include <cstdint>

// A measured colour: luminance (cd/m^2) and CIE 1931 chromaticity.
struct dYxy
{
    double Y = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// A device colour; part of the calibrator interface, unused by the library.
struct dRGB
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

enum CAL_DISPLAY_TECHNOLOGY
{
    CAL_DISPLAY_TECHNOLOGY_UNKNOWN = 0,
    CAL_DISPLAY_TECHNOLOGY_CRT = 1,
    CAL_DISPLAY_TECHNOLOGY_LCD = 2
};

// Status values of the library's functions. Fixed to int: a caller may hold any value the library returns.
enum QuentarDDC_Status_e : int
{
    QUENTAR_DDC_OK = 1,
    QUENTAR_DDC_NO_MONITOR = 2,           // no monitor at the point, or no DDC bus at all
    QUENTAR_DDC_NOT_SUPPORTED = 3,        // the monitor does not answer DDC/CI
    QUENTAR_DDC_WRITE_REFUSED = 4,        // the monitor refused a control value
    QUENTAR_DDC_NOT_REGISTERED = 5,       // no patch target or instrument registered
    QUENTAR_DDC_MEASURE_FAILED = 6,       // a measurement failed or the run was cancelled
    QUENTAR_DDC_BAD_TARGET = 7,           // the target values cannot be reached by any monitor
    QUENTAR_DDC_INSTRUMENT_OFF = 8,       // the instrument does not see the screen
    QUENTAR_DDC_ADJUSTED_AT_MAXIMUM = 9,  // adjusted; the luminance stops at the monitor's maximum
    QUENTAR_DDC_ADJUSTED_AT_MINIMUM = 10, // adjusted; the luminance stops at the monitor's minimum
    QUENTAR_DDC_ADJUSTED_NEAR = 11,       // adjusted; the white is near but outside the tolerance
    QUENTAR_DDC_BUSY = 12                 // another thread is inside the library; nothing was done
};

// The patch target the program implements. The library writes the colour of the patch it wants
// into patchRed/Green/Blue (device values 0..255) and then calls DisplayPatchColor, which returns
// once the patch is on the screen.
class CCalTargetDisplayBase
{
public:
    virtual ~CCalTargetDisplayBase() = default;
    virtual bool DisplayPatchColor(bool) = 0;
    virtual bool DisplayBlackBackground(bool) = 0;
    virtual bool BuildTargetValues(double) = 0;

    void setPatchColor(int red, int green, int blue);
    int patchRed() const { return mPatch[0]; }
    int patchGreen() const { return mPatch[1]; }
    int patchBlue() const { return mPatch[2]; }

private:
    unsigned char mLibraryData[2400] = {};
    short mPatch[3] = {0, 0, 0};
    unsigned char mLibraryTail[94] = {};
};

// The instrument the program implements. Defaults answer "not supported"; MeasureYxy is the one
// the library depends on: true with the reading filled in, false when the run is cancelled.
class CGenericCalibrator
{
public:
    virtual ~CGenericCalibrator() = default;
    virtual int InitializeCalibrator(void*) { return 1; }
    virtual int CloseCalibrator() { return 1; }
    virtual int AutoAttach() { return 1; }
    virtual int AddExisting(void*) { return 1; }
    virtual bool MeasureYxy(dYxy* out, short) = 0;
    virtual void MeasureFrequency() {}
    virtual const char* GetVersionString() { return "V0.0"; }
    virtual const char* GetToolkitVersionString() { return "v0.0"; }
    virtual int MeasureAmbient(dYxy*) { return 0; }
    virtual int MeasureYxyProgramMode(dYxy*) { return 0; }
    virtual int MeasureYxyProgramMode() { return 0; }
    virtual int SupportsTechnology(CAL_DISPLAY_TECHNOLOGY) { return 0; }
    virtual int SupportsDarkCurrentMeasurement() { return 0; }
    virtual int SupportsDarkCurrentValueReturn() { return 0; }
    virtual int SupportsAmbientMeasurements() { return 0; }
    virtual int SupportsSetFrequency() { return 0; }
    virtual int SupportsSetIntegrationTimeSecs() { return 0; }
    virtual int SupportsRGBdataConversion() { return 0; }
    virtual int SupportsMATRIXreturn() { return 0; }
    virtual int CalibratorRequiresFrequencyBeforeDarkCurrent() { return 0; }
    virtual int SupportsNamedCalibrations() { return 0; }
    virtual int SetDarkCurrent(int) { return 0; }
    virtual int GetDarkCurrentValues(double*, double*, double*) { return 0; }
    virtual int SetIntegrationTimeSecs(double) { return 0; }
    virtual int GetIntegrationTimeSecs(double*) { return 0; }
    virtual int GetSerialNumber() { return 0; }
    virtual int GetSerialNumber(char*) { return 0; }
    virtual int SetDisplayTechnologyType(CAL_DISPLAY_TECHNOLOGY) { return 0; }
    virtual int GetRGBfromYxy(dYxy*, dRGB*) { return 0; }
    virtual int GetRGB2XYZmatrix(double*) { return 0; }
    virtual int GetCalibratorType() { return 0; }
    virtual int IsLuminanceOnlyDevice() { return 0; }
    virtual void MeasureLumOnlyRedY() {}
    virtual void MeasureLumOnlyGreenY() {}
    virtual void MeasureLumOnlyBlueY() {}
    virtual void GetLumOnlyYxy(dYxy*) {}
    virtual void SetLumOnlyRedMonitorYxy(dYxy*) {}
    virtual void SetLumOnlyGreenMonitorYxy(dYxy*) {}
    virtual void SetLumOnlyBlueMonitorYxy(dYxy*) {}
    virtual int CanSupportSpectralData() { return 0; }
    virtual int GetSpectralDataInfo(double*, double*, double*) { return 0; }
    virtual void GetSpectralData(double*) {}
    virtual int SupportsLEDs() { return 0; }
    virtual void TurnLEDsOff() {}
    virtual void TurnLEDsOn() {}
    virtual int GetNumberOfLEDs() { return 0; }
    virtual void SetLEDs(unsigned char) {}
    virtual int GetNamedCalibrationCount() { return 0; }
    virtual int GetNamedCalibrationFromIndex(int*, unsigned char*, unsigned int) { return 0; }
    virtual int SelectNamedCalibration(unsigned char*) { return 0; }
    virtual int SelectNamedCalibration(unsigned int) { return 0; }
};

// The library is entered by one thread at a time: a call made while another thread is inside it does
// nothing and answers QUENTAR_DDC_BUSY (false, -1).

// Registers the callback objects (null unregisters); false when either is null.
bool QuentarDDCInit(CCalTargetDisplayBase* target, CGenericCalibrator* calibrator);
// Whether the monitor at the point answers DDC/CI and can be adjusted.
QuentarDDC_Status_e QuentarDDCCheckMonitor(int x, int y);
QuentarDDC_Status_e QuentarDDCIsMonitorSupported(int x, int y);
// Finds the monitor's controls and checks that the instrument sees the screen.
QuentarDDC_Status_e QuentarDiscoverMonitor(int x, int y, float whiteX, float whiteY);
// Sets contrast, RGB gains and brightness so that white has the target chromaticity and
// luminance. A luminance of -1 keeps the native luminance; a white of (-1, -1) keeps the native white.
// Every control is read before the first is changed; unless the monitor ends adjusted (1, 9, 10, 11),
// all of them are given back their values before it returns.
QuentarDDC_Status_e QuentarDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY);
// Gives the monitor at the point back the controls it had before its last pre-calibration (for a run
// its caller abandoned after all); QUENTAR_DDC_OK, or NO_MONITOR when there is nothing to give back.
QuentarDDC_Status_e QuentarDDCRestoreMonitor(int x, int y);
// Copies the monitor's name (at most 64 bytes with the terminating zero); its length, or -1.
int QuentarDDCGetMonitorName(int x, int y, char* name);
bool QuentarDDCGetMonitorDirectDeviceID(int x, int y, unsigned long* id);
