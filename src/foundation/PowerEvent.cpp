#include "PowerEvent.h"

int PowerEvent::PowerEventType()
{
    // Function-local static: registered once, safely against concurrent first calls.
    static const int type = QEvent::registerEventType(-1);
    return type;
}
