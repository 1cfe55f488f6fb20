#pragma once

#include <QByteArray>
#include <QString>

// What a monitor's EDID base block says about the monitor: maker, model, serial and the name it gives
// itself. Only the first 128 bytes are read; a block with a wrong header or checksum is not valid.
class Edid
{
public:
    static Edid parse(const QByteArray& data);

    bool isValid() const { return mValid; }
    // The three-letter PNP id of the maker ("DEL", "APP" ...).
    QString manufacturerId() const { return mManufacturer; }
    quint16 productCode() const { return mProductCode; }
    quint32 serialNumber() const { return mSerialNumber; }
    // The display product name descriptor (0xFC), printable ASCII only; "" when there is none.
    QString monitorName() const { return mName; }
    // The serial number descriptor (0xFF); "" when there is none.
    QString serialText() const { return mSerialText; }
    // Maker and model: the PNP id and the product code as four hex digits ("DELA0B1"); "" when not valid.
    QString hardwareId() const;

    static constexpr int BlockSize = 128;

private:
    bool mValid = false;
    QString mManufacturer;
    quint16 mProductCode = 0;
    quint32 mSerialNumber = 0;
    QString mName;
    QString mSerialText;
};
