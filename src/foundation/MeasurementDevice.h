#pragma once

// Instrument kinds, numbered as the device framework's instruments are.
enum MeasurementDevice
{
    DEVICE_NONE = -1,      // none, or a name no instrument kind has
    DEVICE_TANDREL = 0,    // the family spectrophotometer
    DEVICE_Q9_DISPLAY = 1, // the older display colorimeter "q9 Display"
    DEVICE_Q9_VELKO = 2,   // the same colorimeter as the family's own display colorimeter
    DEVICE_Q9_PELLAN = 3,  // the same colorimeter in the OEM display edition
    DEVICE_Q9_PRO = 4,     // the q9 spectrophotometer "q9 Pro"
    DEVICE_Q9D3 = 7,       // the third-generation display colorimeter "q9d3"
};
