/*
 * Test doubles for display code: a logger that keeps every line so a test can read it back, and a
 * matrix selector whose answer shows both its inputs and whose destruction sets a flag the test
 * owns.
 */
#pragma once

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
    // Both message and error become "ERROR " lines, so a test cannot tell them apart by text
    // alone.
    void message(const QString&, const QString& text) override { lines << QStringLiteral("ERROR ") + text; }
    void error(const QString&, const QString& text) override { lines << QStringLiteral("ERROR ") + text; }

    QStringList lines;
};

// Answers "stored|key" and tells when it is deleted.
class MatrixSelectorProbe : public IMatrixSelector
{
public:
    explicit MatrixSelectorProbe(bool* deleted) : mDeleted(deleted) {}
    // The flag is written through a pointer, so it must outlive the probe.
    ~MatrixSelectorProbe() override { *mDeleted = true; }
    QString selectMatrix(QString const& stored, QString const& key) const override
    {
        return stored + QLatin1Char('|') + key;
    }

private:
    bool* mDeleted;
};
