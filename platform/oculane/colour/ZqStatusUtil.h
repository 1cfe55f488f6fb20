#pragma once

#include "ZqTypes.h"

namespace oculane_detail {

// Status out-parameters may be null; callers that do not care pass none.
inline void setStatus(PRStatus* status, PRStatus value)
{
    if (status) {
        *status = value;
    }
}

} // namespace oculane_detail
