#pragma once

#include "IWizardPageModel.h"

#include <QObject>
#include <QPixmap>
#include <QString>

class DisplayBranchData;
class IDisplayProfileManager;
class IDisplayUtility;
class IUtilities;

// The last page of the display branch here: a sample picture rendered through the display's profile from
// before the run with the display uncorrected ("Before"), and through the new profile with the new profile
// active ("After"). Each choice switches the picture and the display's active profile and video LUT;
// leaving the page leaves the new profile active.
class DisplayBeforeAndAfterPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    DisplayBeforeAndAfterPageModel(DisplayBranchData& branchData, IDisplayUtility* displayUtility,
                                   IDisplayProfileManager* displayProfileManager, IUtilities* utilities);
    ~DisplayBeforeAndAfterPageModel() override;

    bool shouldShowPage(PageAction action) override;
    bool transformImage(QString imagePath);
    void onBeforeClicked();
    void onAfterClicked();

    bool isProjector() const;
    QPixmap before() const { return beforeImage; }
    QPixmap after() const { return afterImage; }
    // The file the renderings are written to.
    static QString renderingPath(const QString& sourcePath);

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgXFormedImage(QPixmap pix);

public slots:
    void onPageShown(PageAction action) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    QString newProfilePath() const;

    DisplayBranchData& branchData;
    IDisplayUtility* displayUtility;
    IDisplayProfileManager* profileManager;
    IUtilities* utilities;
    QPixmap beforeImage;
    QPixmap afterImage;
};
