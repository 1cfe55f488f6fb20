#pragma once

#include <QDateTime>
#include <QString>

// State that one branch's pages share for the whole run of the program. Copyable member by member.
class BaseWizardBranchData
{
public:
    BaseWizardBranchData() = default;
    BaseWizardBranchData(const BaseWizardBranchData&) = default;
    BaseWizardBranchData& operator=(const BaseWizardBranchData&) = default;
    virtual ~BaseWizardBranchData();

    // Clears what a run of the branch wrote; keeps the selection, the branch position and title.
    virtual void reset();

    bool selected = true;
    bool branchActive = false;
    bool firstBranch = false;
    bool lastBranch = false;
    QString branchName;
    qint32 stepIndex = -1;
    qint32 stepCount = -1;
    QString deviceName = QStringLiteral("");
    QString profileFileName = QStringLiteral("");
    QString profilePath = QStringLiteral("");
    QDateTime profileCreationDate;
    qint32 reminderDays = -1;
    qint32 deviceSupported = -1;
};
