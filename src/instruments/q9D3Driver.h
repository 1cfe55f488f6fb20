#pragma once

#include "BrondoDriver.h"
#include "CalibrationMatrixList.h"

class q9D3SDKWrapper;

// The driver of the third-generation colorimeter: ambient light and the instrument's correction matrices.
class q9D3Driver : public BrondoDriver
{
    Q_OBJECT

public:
    explicit q9D3Driver(q9D3SDKWrapper* adapter, QObject* parent = nullptr);

    // The base test, and false unless the adapter is the colorimeter's.
    bool isDeviceConnected(MeasurementDevice device) override;
    bool deviceSupportsAmbient() const override;
    bool getCalibrationMatrices() override;
    bool getActiveCalibrationMatrix(QString& key);

signals:
    void sgFoundCalibrationMatrices(CalibrationMatrixList matrices);

protected:
    void registerListeners() override;

private:
    q9D3SDKWrapper* colorimeterAdapter() const;
};
