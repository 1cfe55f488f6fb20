#pragma once

#include "IProfileCreateThread.h"

#include <QThread>

class IProfileCreation;

class ProfileCreateThread : public QThread, public IProfileCreateThread
{
    Q_OBJECT

public:
    ProfileCreateThread(IProfileCreation* creation, QObject* parent);
    ~ProfileCreateThread() override;

    void waitForThreadStop() override;
    void startCreateProfileThread(PrinterType type, QList<PatchInfo> patches, QString const& path) override;
    void startCreateOptimizedProfileThread(PrinterBranchData& data) override;
    void startCreateDisplayProfileThread(DisplayProfileJob const& job) override;

signals:
    void sgProfileCreationComplete(bool success);

protected:
    void run() override;

private:
    bool createPrinterProfile();

    IProfileCreation* m_creation;
    bool m_twoPass = false;
    PrinterType m_printerType = PRINTER_NONE;
    QList<PatchInfo> m_patches;
    QList<PatchInfo> m_secondPatches;
    QString m_profilePath;
    bool m_displayMode = false;
    DisplayProfileJob m_display;
};
