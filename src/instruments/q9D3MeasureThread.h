#pragma once

#include "BrondoMeasureThread.h"

// The measurement worker of the third-generation colorimeter.
class q9D3MeasureThread : public BrondoMeasureThread
{
    Q_OBJECT

public:
    q9D3MeasureThread(IBrondoDriver& driver, QObject* parent = nullptr);

    void initDevice() override;
};
