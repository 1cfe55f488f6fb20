#pragma once

#include "BasePreCalPageView.h"
#include "IWizardPageViewBase.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayDDCPageModel;
class QLabel;
class QPushButton;
class ScreenPatchesPainter;

// Automatic display control full screen on the measured monitor: the patch the controller asks for
// over the whole screen with a line of text at the bottom. Moves on by itself when the run ends.
class DisplayDDCPageView : public BasePreCalPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayDDCPageView(BaseWizardPageModel* baseModel, DisplayDDCPageModel* pageModel,
                       ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void setVisible(bool visible) override;
    void showPage(PageAction action) override;

    QLabel* messageLabel() const { return mMessage; }
    QPushButton* cancelButton() const { return mCancel; }
    QColor currentPatchColor() const { return mPatchColor; }

public slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onDisplayPatchForDDC(int red, int green, int blue);
    void onShowWizardPage();
    void onMeasurementError();
    void cancelProcess();
    void onMeasurementDone(bool success);
    void onIsAppleDisplay(bool apple);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void initPage();
    void registerListeners();

    BaseWizardPageModel* mBaseModel;
    DisplayDDCPageModel* mPageModel;
    ScreenPatchesPainter* mPainter;
    QColor mPatchColor;
    int mMonitorIndex = -1;
    QPushButton* mCancel = nullptr;
    QLabel* mMessage = nullptr;
};
