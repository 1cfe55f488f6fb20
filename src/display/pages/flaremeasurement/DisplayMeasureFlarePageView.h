#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_DisplayMeasureFlarePageView.h"

#include <QPixmap>
#include <QPointer>
#include <QProgressBar>

class BaseWizardPageModel;
class DisplayMeasureFlarePageModel;
class QHBoxLayout;
class QVBoxLayout;

// The flare page: Measure (or the space bar) darkens the measured display with the main window's
// backdrop, which carries the progress of the five readings.
class DisplayMeasureFlarePageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasureFlarePageView(BaseWizardPageModel* baseModel, DisplayMeasureFlarePageModel* pageModel,
                                BaseWizardPageComponentAreas& areas);
    ~DisplayMeasureFlarePageView() override;

    void showPage(PageAction action) override;

    const Ui_DisplayMeasureFlarePage& form() const { return ui; }
    QProgressBar* progress() const { return progressBar; }
    const QPixmap& shownPicture() const { return currentPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void on_btnMeasure_clicked();
    void hideCursor();
    void showCursor();
    void onFlareMeasurementCompleted(bool success);
    void onReady();
    void onErrorDeviceNotConnected();
    void onErrorDeviceMode();
    void onMeasuring();
    void onFlareMeasurementPartiallyComplete(int done, int total);

private:
    void initPage();
    void setMeasureLabelColor(unsigned int role);
    // The backdrop darkens the measured display and carries the progress bar while the readings run.
    void showBackdrop();
    void hideBackdrop();

    BaseWizardPageModel* baseModel;
    DisplayMeasureFlarePageModel* pageModel;
    Ui_DisplayMeasureFlarePage ui;
    QPixmap readyPicture;
    QPixmap donePicture;
    QPixmap diffuserPicture;
    QPixmap noDevicePicture;
    QPixmap currentPicture;
    // Lives in the backdrop while the readings run.
    QPointer<QProgressBar> progressBar;
    bool cursorHidden = false;
};
