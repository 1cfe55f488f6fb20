#pragma once

// The colour library's CxF3 document: objects with their colour values, profile parameters and
// custom attributes, read from and written to the public CxF3 XML structure
// (cc:CxF / cc:Resources / cc:ObjectCollection / cc:Object / cc:ColorValues). Parameters and custom
// attributes travel in cc:CustomResources under our own namespace.

#include "ZqColor.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace oculane_cxf {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Documents larger than this, or nested deeper than kMaximumDepth, are refused.
constexpr std::size_t kMaximumDocumentSize = 16u * 1024u * 1024u;
constexpr int kMaximumDepth = 64;

struct ColorValue
{
    ZqColorSpace space = kZqColorSpace_Unknown;
    std::vector<double> coordinates;
};

struct Object
{
    std::string objectType;
    std::string name;
    std::string id;
    std::vector<ColorValue> values;
};

class Document
{
public:
    std::vector<Object> objects;
    bool hasParameters = false;
    std::string parameterKind;
    Pairs parameters;
    Pairs customAttributes;
    std::string formatVersion = "3.0.0";

    // Object types in the order of their first object.
    std::vector<std::string> groupNames() const;

    // The document as UTF-8 XML.
    std::string toXml() const;

    // Parses size bytes of XML into out; on failure out is untouched and error tells why.
    // Documents with a DTD are refused: no entity is ever expanded.
    static bool fromXml(const char* data, std::size_t size, Document& out, std::string& error);

    // The FileInformation format version of a document, found without reading the rest.
    static bool versionOf(const char* data, std::size_t size, std::string& version);
};

} // namespace oculane_cxf
