/*
 * Declares the ambient light page view: a widget built from its form that forwards clicks to
 * DisplayMeasureAmbientPageModel and has one private slot per model signal. Five pixmaps hold the
 * ready, measured, diffuser and no-device pictures, plus the one now painted; initPage fills them
 * once, per edition.
 */
#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_DisplayMeasureAmbientPageView.h"

#include <QPixmap>

class BaseWizardPageModel;
class DisplayMeasureAmbientPageModel;

// The ambient light page: a Measure button, a status text and a picture that follow the instrument and
// the last result.
class DisplayMeasureAmbientPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasureAmbientPageView(BaseWizardPageModel* baseModel, DisplayMeasureAmbientPageModel* pageModel,
                                  BaseWizardPageComponentAreas& areas);
    ~DisplayMeasureAmbientPageView() override;

    void showPage(PageAction action) override;
    // Takes 0, 1 or 2 for WindowText, HighlightedText or ToolTipText; any other value gives
    // WindowText.
    virtual void setMeasureLabelColor(unsigned int role);

    // Gives read-only access to the form, the picture now painted and the measured picture.
    const Ui_DisplayMeasureAmbientPage& form() const { return ui; }
    const QPixmap& shownPicture() const { return currentPicture; }
    const QPixmap& measuredPicture() const { return measuredImage; }

protected:
    // Nothing to prepare here: showPage does the setup and hands over to the model.
    void pageShowSetup() override {}
    // Leaving the page by any way (Home included) stops its listening.
    void pageHideTeardown() override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void on_btnMeasure_clicked();
    void onAmbientLevel(double lux, double targetLuminance);
    void onAmbientLevel(double lux);
    void onManualLuminance(bool manual);
    void onReady();
    void onErrorDeviceNotConnected();
    void onErrorDeviceMode();
    void onMeasuring();
    void onMeasuredErrorDeviceMode();
    void onAmbientLevelTooHigh(double lux);
    void onAmbientLevelTooLow(double lux);

private:
    void initPage();
    SolutionEnum edition() const;
    void showMeasured(const QString& status, bool hideVideo);
    void finishState();

    BaseWizardPageModel* baseModel;
    DisplayMeasureAmbientPageModel* pageModel;
    Ui_DisplayMeasureAmbientPage ui;
    QPixmap readyImage;
    QPixmap measuredImage;
    QPixmap diffuserImage;
    QPixmap noDeviceImage;
    QPixmap currentPicture;
};
