#pragma once

#include "BasePreCalPageView.h"
#include "DisplayProjectorAngleFinderPageModel.h"
#include "IWizardPageViewBase.h"

#include <QColor>

class BaseWizardPageModel;
class QLabel;
class QPushButton;

// The aiming check full screen on the projection: the field colour with a black bar along the edge being
// measured, and, when the instrument points off the middle or sees no image, a message with Cancel and Try
// Again on a grey screen.
class DisplayProjectorAngleFinderPageView : public BasePreCalPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    // The bar's thickness along its edge, in pixels.
    static constexpr int BAR_THICKNESS = 80;

    DisplayProjectorAngleFinderPageView(BaseWizardPageModel* baseModel,
                                        DisplayProjectorAngleFinderPageModel* pageModel,
                                        BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    QWidget* messagePanel() const { return panel; }
    QLabel* messageLabel() const { return message; }
    QPushButton* cancelButton() const { return cancel; }
    QPushButton* tryAgainButton() const { return tryAgain; }
    DisplayProjectorAngleFinderPageModel::Position barPosition() const { return bar; }
    QColor backgroundColour() const { return background; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // However the view goes, the page stops listening.
    void hideEvent(QHideEvent* event) override;
    // Escape cancels, whether the aiming runs or its message waits.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void cancelProcess();
    void onStartProcessAgain();
    void onMeasurementDone(bool isSuccessMeasurements);
    void onDisplayColor(QColor color);
    void onNextBarState(DisplayProjectorAngleFinderPageModel::Position barPosition);
    void onRelocateDevice(DisplayProjectorAngleFinderPageModel::Position barPosition);
    void onWhitePatchFailed();

private:
    void showErrorWidget(DisplayProjectorAngleFinderPageModel::Position position);
    void showGreyScreen();

    DisplayProjectorAngleFinderPageModel* pageModel;
    BaseWizardPageModel* baseModel;
    int monitorWidth = 0;
    int monitorHeight = 0;
    DisplayProjectorAngleFinderPageModel::Position bar = DisplayProjectorAngleFinderPageModel::NoEdge;
    QColor background;
    QWidget* panel = nullptr;
    QLabel* message = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* tryAgain = nullptr;
};
