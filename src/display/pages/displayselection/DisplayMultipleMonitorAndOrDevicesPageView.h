/*
 * Declares the Qt widget for choosing which display to calibrate. It is both a WizardViewWidget
 * and an IWizardPageViewBase, so the wizard drives it through pageShowSetup, pageHideTeardown and
 * showPage. The model feeds it through the public slots: the monitor list, matchable displays,
 * match details, progress and monitor type. It reports back through sgNextPageClicked and
 * sgDisplayMatchSelection. The generated form, the tile button group and the chosen tile's name
 * are held here and exposed read-only.
 */
#pragma once

#include "IWizardPageViewBase.h"
#include "MonitorInfo.h"
#include "MonitorType.h"
#include "SolutionEnum.h"
#include "WizardViewWidget.h"
#include "ui_DisplayMultipleMonitorAndOrDevicesPage.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class BaseWizardPageModel;
class DisplayMultipleMonitorAndOrDevicesPageModel;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QProgressDialog;
class QtWrapper;

// The display selection page: one tile per display, the page's title and explanation for displays or
// projectors, and the display-match controls with their information panel. Connects itself to its model.
class DisplayMultipleMonitorAndOrDevicesPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMultipleMonitorAndOrDevicesPageView(BaseWizardPageModel* baseModel,
                                               DisplayMultipleMonitorAndOrDevicesPageModel* pageModel,
                                               QtWrapper* qtWrapper, BaseWizardPageComponentAreas& areas);
    ~DisplayMultipleMonitorAndOrDevicesPageView() override;

    void pageShowSetup() override;
    void pageHideTeardown() override;
    void showPage(PageAction action) override;

    void setHelpInfoFileName();
    void setWindowPosition(int screen);

    // Gives read-only access to the generated form, which is held by value, so callers can reach
    // its widgets without going through the slots.
    const Ui_DisplayMultipleMonitorAndOrDevicesPage& form() const { return ui; }
    // The group starts as nullptr, so this returns null until the view assigns one.
    QButtonGroup* tiles() const { return tileGroup; }
    QString selectedTile() const { return selectedTileName; }

signals:
    void sgNextPageClicked();
    void sgDisplayMatchSelection(QString displayName);

public slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onShowWizardPage();
    void onMonitorNames(QList<MonitorInfo*> monitorsInfo);
    void onDeviceClicked(QAbstractButton* monitor);
    void onMatchableDispays(QStringList displayNames);
    void onMatchInfoText(QString matchInfo);
    void onMatchInfoWhitePoint(QString whitePoint);
    void onMatchInfoTargetLuminance(double luminance);
    void onMatchInfoMeasuredAmbient(double lux);
    void onMatchInfoFlareCorrect(bool on);
    void onMatchInfoAmbientMonitoring(bool on);
    void onShowPellanProgress(int progress);
    void onSetMonitorTypeSelection(MonitorType monitorTypeSelected);
    // Overloaded with the QString version below, so a member-pointer connect must pick one, for
    // example with qOverload<bool>.
    void onDisplayMatchSelection(bool displayMatch);
    void onDisplayMatchSelection(QString display);
    void onDeviceTypeSelected(SolutionEnum appFlavor, MonitorType displayType);

private:
    void initPage();
    void registerListeners();

    Ui_DisplayMultipleMonitorAndOrDevicesPage ui;
    BaseWizardPageModel* baseModel;
    QtWrapper* qtWrapper;
    DisplayMultipleMonitorAndOrDevicesPageModel* pageModel;
    QString selectedTileName;
    QGridLayout* tileLayout = nullptr;
    QButtonGroup* tileGroup = nullptr;
    QPixmap laptopPicture;
    QPixmap projectorPicture;
    QPixmap monitorPicture;
    // Starts as nullptr, so the dialog exists only once the view creates it.
    QProgressDialog* progressDialog = nullptr;
};
