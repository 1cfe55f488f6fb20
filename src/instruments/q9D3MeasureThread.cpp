/*
 * Measurement worker for the third-generation colorimeter; its device initialisation does nothing.
 */
#include "q9D3MeasureThread.h"

q9D3MeasureThread::q9D3MeasureThread(IBrondoDriver& driver, QObject* parent)
    : BrondoMeasureThread(driver, parent)
{
}

void q9D3MeasureThread::initDevice() {}
