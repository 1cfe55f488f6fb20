/*
 * Drives the third-generation colorimeter through its adapter: it forwards the adapter's
 * matrix-list signal and passes matrix queries to the adapter only after the connection test,
 * which also requires the adapter to be of the colorimeter's type.
 */
#include "q9D3Driver.h"

#include "q9D3SDKWrapper.h"

// registerListeners is called from this constructor, where a virtual call resolves to this class's
// override, so the matrix signal is forwarded from construction on.
q9D3Driver::q9D3Driver(q9D3SDKWrapper* adapter, QObject* parent) : BrondoDriver(adapter, parent)
{
    // The base constructor has made the base connections.
    registerListeners();
}

q9D3SDKWrapper* q9D3Driver::colorimeterAdapter() const
{
    // Null when mAdapter is not a q9D3SDKWrapper.
    return dynamic_cast<q9D3SDKWrapper*>(mAdapter);
}

void q9D3Driver::registerListeners()
{
    if (q9D3SDKWrapper* adapter = colorimeterAdapter()) {
        connect(adapter, &q9D3SDKWrapper::sgFoundCalibrationMatrices, this,
                &q9D3Driver::sgFoundCalibrationMatrices);
    }
}

bool q9D3Driver::isDeviceConnected(MeasurementDevice device)
{
    return BrondoDriver::isDeviceConnected(device) && colorimeterAdapter() != nullptr;
}

bool q9D3Driver::deviceSupportsAmbient() const
{
    return true;
}

bool q9D3Driver::getCalibrationMatrices()
{
    if (!isDeviceConnected(DEVICE_Q9D3)) {
        return false;
    }
    return colorimeterAdapter()->getCalibrationMatrices();
}

bool q9D3Driver::getActiveCalibrationMatrix(QString& key)
{
    if (!isDeviceConnected(DEVICE_Q9D3)) {
        return false;
    }
    return colorimeterAdapter()->getActiveCalibrationMatrix(key);
}
