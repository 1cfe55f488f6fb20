#pragma once

#include "IDisplayTargetState.h"
#include "IMatrixSelector.h"
#include "IMeasurementLogger.h"
#include "MonitorInfo.h"
#include "ZqProfileParams.h"

#include <QStringList>

// Keeps every line written to it; error lines start with "ERROR ".
class CapturingLogger : public IMeasurementLogger
{
public:
    void write(const QString& text) override { lines << text; }
    void writeWithNoLineEnding(const QString& text) override { lines << text; }
    void message(const QString&, const QString& text) override { lines << QStringLiteral("ERROR ") + text; }
    void error(const QString&, const QString& text) override { lines << QStringLiteral("ERROR ") + text; }

    QStringList lines;
};

// Answers "stored|key" and tells when it is deleted.
class MatrixSelectorProbe : public IMatrixSelector
{
public:
    explicit MatrixSelectorProbe(bool* deleted) : mDeleted(deleted) {}
    ~MatrixSelectorProbe() override { *mDeleted = true; }
    QString selectMatrix(QString const& stored, QString const& key) const override
    {
        return stored + QLatin1Char('|') + key;
    }

private:
    bool* mDeleted;
};

// The display wizard's target state, recording what it is told.
class TargetStateProbe : public IDisplayTargetState
{
public:
    QList<MonitorInfo*> monitors() const override { return monitorList; }
    void updateFromProfileRef(ZqProfileParams* params) override
    {
        ++profileUpdates;
        ambient = ZqProfileDisplayParamsGetAmbient(params, nullptr);
    }
    bool whitePointValue(PatchMeasurementData& out) override
    {
        out = white;
        return true;
    }
    void setWhitePoint(WhitePoint value) override { whitePoint = value; }
    void setWhitePointValue(PatchMeasurementData const& value) override { white = value; }
    void setNativeLuminance(bool value) override { native = value; }
    void setTargetLuminance(double value) override { luminance = value; }

    QList<MonitorInfo*> monitorList;
    int profileUpdates = 0;
    double ambient = -1.0;
    PatchMeasurementData white;
    WhitePoint whitePoint = WHITE_POINT_D65;
    bool native = true;
    double luminance = 0.0;
};
