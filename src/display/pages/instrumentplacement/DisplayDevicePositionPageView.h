#pragma once

#include "AtomicFile.h"
#include "IWizardPageViewBase.h"
#include "Kelm2CalibrationStatus.h"
#include "WizardViewWidget.h"
#include "ui_DisplayDevicePositionPageView.h"

#include <QPixmap>

class BaseWizardPageModel;
class DisplayDevicePositionPageModel;

// The instrument placement page: which of the form's stacked pages shows follows the instrument and
// the monitor type; the instrument's state (ready, missing, dial in the wrong position) changes the
// status texts, the picture at the bottom left and the Next button.
class DisplayDevicePositionPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    // The main settings' switch of the one-time hint dialog.
    static const char* const WARNING_HIDE_KEY;
    static constexpr int STATE_TEXT_MARGIN = 150;

    DisplayDevicePositionPageView(BaseWizardPageModel* basePageModel,
                                  DisplayDevicePositionPageModel* pageModel,
                                  BaseWizardPageComponentAreas& areas);
    ~DisplayDevicePositionPageView() override;

    void showPage(PageAction action) override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    const Ui_DisplayDevicePositionPage& form() const { return ui; }
    const QPixmap& background() const { return currentBackground; }
    int textMargin() const { return backgroundTextMargin; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_btnVideoInstructions_clicked();
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onBranchDataChanged();
    void onCloseMainWindow();
    void onLaptopError(Kelm2CalibrationStatus status);
    void onReady();
    void onErrorNoDevice();
    void onDisplayNotLinear(const AtomicFile::Result& failure);
    void onErrorWrongMode();
    void onRecoveryRecordNotWritten(const AtomicFile::Result& problem);

private:
    QString instructionsVideo() const;
    void initPage();
    void updateTitle();
    void showWarningDialog();
    void setCurrentBackground(const QPixmap& picture, int margin);
    void registerListeners();
    SolutionEnum edition() const;
    // Why Next could not make the display linear; it stays shown while the instrument's state changes.
    void showRecordProblem();

    Ui_DisplayDevicePositionPage ui;
    BaseWizardPageModel* basePageModel;
    DisplayDevicePositionPageModel* pageModel;
    int backgroundTextMargin = STATE_TEXT_MARGIN;
    QPixmap displayMeasureSmall;
    QPixmap displayMeasureTargetWithText;
    QPixmap displayMeasureTarget;
    QPixmap projectorHowTo;
    QPixmap currentBackground;
    AtomicFile::Result recordProblem;
    QLabel* recordProblemLabel = nullptr;
};
