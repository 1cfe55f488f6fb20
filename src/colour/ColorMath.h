#pragma once

// Stand-alone colour-science routines over plain records: CIECAM02, Yxy / XYZ / CIELAB / LHC,
// colour differences, correlated colour temperature and the daylight locus, spectral sums, a
// simple sRGB encoding, display colorimetry from primaries, ICC PCS-relative XYZ in s15Fixed16,
// byte-order helpers and small dense matrices (row-major, sizes passed beside them).

#include <cstdint>

struct XYZValue
{
    double X;
    double Y;
    double Z;
};

// Luminance and chromaticities; routines taking a Yxy colour read only Y, x and y.
struct YxyzValue
{
    double Y;
    double x;
    double y;
    double z;
};

struct LabValue
{
    double L;
    double a;
    double b;
};

// Lightness, hue angle in radians, chroma.
struct LHCValue
{
    double L;
    double H;
    double C;
};

// The colorimetry of one display.
struct MonitorColorimetry
{
    int32_t displayId; // which display the record describes; not read here
    YxyzValue red;
    YxyzValue green;
    YxyzValue blue;
    YxyzValue white;
    double cct;   // correlated colour temperature of white, kelvin
    double gamma; // the display's tone-response exponent; not read here
    XYZValue redXYZ;
    XYZValue greenXYZ;
    XYZValue blueXYZ;
    XYZValue whiteXYZ;
    XYZValue sumXYZ;
    double xyzToControl[9];
    double controlToXYZ[9];
};

// XYZ to linear sRGB.
extern const double dXYZ2sRGBMatrix[9];
// The D65 white, Y = 1.
extern const double d65XYZ[3];
// CIE 1931 2-degree observer, 380-780 nm in 5 nm steps.
extern const double* const x_cmf5;
extern const double* const y_cmf5;
extern const double* const z_cmf5;
// Relative spectral sensitivities of an RGB sensor at the same 81 wavelengths.
extern const double r_sens[81];
extern const double g_sens[81];
extern const double b_sens[81];

// The media white of the last ICCCalcMediaWhiteXYZ, read by the MakeICC routines.
extern XYZValue m_MediaWhitePoint;

// CIECAM02 (CIE 159:2004) with the white Xw, Yw, Zw, background Yb, adapting luminance La (cd/m^2)
// and surround F, c, Nc.
void xyz2jch_ciecam02(double* J, double* C, double* h, double X, double Y, double Z, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc);
// Also brightness Q, colourfulness M and saturation s; null outputs are skipped.
void xyz2jchqms_ciecam02(double* J, double* C, double* h, double* Q, double* M, double* s, double X, double Y,
                         double Z, double Xw, double Yw, double Zw, double Yb, double La, double F, double c,
                         double Nc);
void jch2xyz_ciecam02(double* X, double* Y, double* Z, double J, double C, double h, double Xw, double Yw,
                      double Zw, double Yb, double La, double F, double c, double Nc);

// ICC helpers; s15Fixed16 is the value times 65536 truncated toward zero.
void ICCCalcMediaWhiteXYZ(int32_t* X, int32_t* Y, int32_t* Z, const MonitorColorimetry* monitor);
void MakeICCXYZFromYxy(int32_t* X, int32_t* Y, int32_t* Z, const YxyzValue* color);
void MakeICCXYZRelativeFromYxy(int32_t* X, int32_t* Y, int32_t* Z, const YxyzValue* color,
                               double referenceLuminance);
void MakeICCXYZRelativeData(XYZValue* value);
void MakeICCXYZ_PCSRelativeData(XYZValue* value);

// Byte order for big-endian ICC data; at most 32767 bytes are handled.
void SwapLongWords(void* buffer, int16_t length);
int16_t SwapShortWords(void* buffer, int16_t length);
uint16_t sToBigEndian(uint16_t value);
uint32_t lToBigEndian(uint32_t value);
int32_t MakeMod4(int32_t n);

// Plain sums over 81 samples from 380 nm to 780 nm in 5 nm steps; 0.
int Spec5_2XYZ(const double spectrum[81], XYZValue* out);
int Spec5_2ChromaRGB(const double spectrum[81], XYZValue* out);

void Yxy2XYZ(const YxyzValue* in, XYZValue* out);
void XYZ2Yxy(const XYZValue* in, YxyzValue* out);
// -1 in L, a and b for a white of luminance 0.
void Yxy2LAB(const YxyzValue* color, const YxyzValue* white, LabValue* out);
XYZValue* LAB2XYZ(const LabValue* in, XYZValue* out, const XYZValue* white);
XYZValue* LHC2XYZ(const LHCValue* in, XYZValue* out, const XYZValue* white);
void CalcLHC(const LabValue* in, LHCValue* out);
int XYZ2RGBNoScale(const double xyz[3], double rgb[3]);
int XYZ2RGB(const double xyz[3], double rgb[3]);
int Lab2sRGB(const LabValue* in, double rgb[3]);

double CalcDeltaE(const YxyzValue* first, const YxyzValue* second, const YxyzValue* white);
double CalcDeltaC(const YxyzValue* first, const YxyzValue* second, const YxyzValue* white);

// Daylight locus; 0.
int find_yd(double x, double* y);
// Chromaticity of CIE daylight; -1 (outputs untouched) below 4000 K, from 25000 K on, or for NaN.
int Kelvin2xy(double kelvin, double* x, double* y);
// Correlated colour temperature by Robertson's method, to 5 K; 0 beyond the table or above 32767 K.
double Pxy2Kelvin(double x, double y);

void CalcMonitorXYZfromYxyDefaults(MonitorColorimetry* monitor);
void FindMonitorXYZFromDefaults(MonitorColorimetry* monitor);
void FindControlXYZ2ControlMatrix(MonitorColorimetry* monitor);

// C = A B; -1 when the columns of A differ from the rows of B.
int MatMult(const double* A, int rowsA, int colsA, const double* B, int rowsB, int colsB, double* C);
// In place, Gauss-Jordan without pivoting.
void Invert(double* M, int n);
void Trans(const double* A, int rows, int cols, double* T);
// Least-squares X (rowsA x rowsB) of X B = A; -1 when memory runs out or the column counts differ.
int A_solve(const double* A, int rowsA, int colsA, const double* B, int rowsB, int colsB, double* X);
