#pragma once

// The colour library's reader of CxF2 documents: palettes of colour sets of colours, each colour
// with a list of colour-space entries (CIELab with L, A and B; spectra; device values ...).
//
//   <CXF> <Palette> <ColorSet> <Color Name="..."> <ColorValues>
//       <ColorCIELab><L>..</L><A>..</A><B>..</B></ColorCIELab> <ColorSpectrum>..</ColorSpectrum> ...
//
// Element names are matched without their namespace. Documents over 16 MiB, with a DTD or entity
// references, or nested deeper than 64 elements are refused with an error code.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oculane_cxf2 {

// Reader error codes.
enum ErrorCode
{
    kNoError = 0,
    kNoFile = 1,
    kCardinalityViolation = 2,
    kBadlyFormed = 5,
    kBadCharacterEncoding = 6,
    kBadDtd = 9,
    kElementNotFound = 16,
    kExternalEntity = 17,
    kLengthTooLong = 19,
    kMandatoryElementMissing = 21,
    kNotWellFormed = 23,
    kTooManyItems = 26,
    kUnexpectedEntity = 33,
    kUnexpectedEom = 34,
    kBadValueFormat = 35,
    kLastError = 46
};

constexpr long long kMaximumDocumentSize = 16LL * 1024 * 1024;
constexpr int kMaximumDepth = 64;

// One colour-space entry of a colour: its kind (the element name without "Color", so "CIELab")
// and its named values.
struct ColorSpaceEntry
{
    std::string kind;
    std::map<std::string, double> values;
};

struct Color
{
    std::string name;
    std::vector<ColorSpaceEntry> colorSpaces;
};

struct ColorSet
{
    std::vector<Color> colors;
};

struct Palette
{
    std::vector<ColorSet> colorSets;
};

class Document
{
public:
    // Reads the document in the file at path (8-bit, as the file system takes it); null with
    // error set (never 0) when it cannot be read.
    static std::unique_ptr<Document> fromFile(const char* path, int& error);

    // The same for a document in memory.
    static std::unique_ptr<Document> fromData(const char* data, long long size, int& error);

    std::vector<Palette> palettes;
};

} // namespace oculane_cxf2
