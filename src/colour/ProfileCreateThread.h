#pragma once

#include "IProfileCreateThread.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#include <QMutex>
#include <QQueue>
#include <QThread>

class CxfIO;

class IProfileCreation;

// Starts made while a job runs are queued and run in order, each with the values of its own start, so
// every start ends with exactly one sgProfileCreationComplete.
class ProfileCreateThread : public QThread, public IProfileCreateThread
{
    Q_OBJECT

public:
    ProfileCreateThread(IProfileCreation* creation, QObject* parent);
    ~ProfileCreateThread() override;

    void waitForThreadStop() override;
    void startCreateProfileThread(PrinterType type, QList<PatchInfo> patches, QString const& path) override;
    void startCreateOptimizedProfileThread(PrinterBranchData& data) override;
    void startCreateDisplayProfileThread(DisplayBranchData& data) override;

signals:
    void sgProfileCreationComplete(bool success);

protected:
    void run() override;

private:
    // The values one start hands to the worker thread.
    struct Job
    {
        bool twoPass = false;
        PrinterType printerType = PRINTER_NONE;
        QList<PatchInfo> patches;
        QList<PatchInfo> secondPatches;
        QString profilePath;
        bool displayMode = false;
        // Borrowed from the display branch data for the job.
        _ZqDisplayProfileObject* displayProfileObject = nullptr;
        CxfIO* cxfDocument = nullptr;
        _ZqProfileParams* profileParams = nullptr;
    };

    void enqueueCurrentJob();
    bool runJob(Job const& job);
    bool createPrinterProfile(Job const& job);

    IProfileCreation* m_creation;
    bool m_twoPass = false;
    PrinterType m_printerType = PRINTER_NONE;
    QList<PatchInfo> m_patches;
    QList<PatchInfo> m_secondPatches;
    QString m_profilePath;
    bool m_displayMode = false;
    _ZqDisplayProfileObject* m_displayProfileObject = nullptr;
    CxfIO* m_cxfDocument = nullptr;
    _ZqProfileParams* m_profileParams = nullptr;

    QMutex m_queueMutex;
    QQueue<Job> m_queue;
    bool m_active = false; // the thread takes jobs until it finds the queue empty
};
