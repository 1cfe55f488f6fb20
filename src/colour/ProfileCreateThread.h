#pragma once

#include "IProfileCreateThread.h"

#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#include <QThread>

class CxfIO;

class IProfileCreation;

class ProfileCreateThread : public QThread, public IProfileCreateThread
{
    Q_OBJECT

public:
    ProfileCreateThread(IProfileCreation* creation, QObject* parent);
    ~ProfileCreateThread() override;

    void waitForThreadStop() override;
    void startCreateProfileThread(PrinterType type, QList<PatchInfo> patches, QString const& path) override;
    void startCreateOptimizedProfileThread(PrinterProfileJob const& job) override;
    void startCreateDisplayProfileThread(DisplayBranchData& data) override;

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
    // Borrowed from the display branch data for the job.
    _ZqDisplayProfileObject* m_displayProfileObject = nullptr;
    CxfIO* m_cxfDocument = nullptr;
    _ZqProfileParams* m_profileParams = nullptr;
};
