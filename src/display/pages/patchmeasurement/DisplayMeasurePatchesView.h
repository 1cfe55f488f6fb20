#pragma once

#include "IWizardPageViewBase.h"
#include "Kelm2CalibrationStatus.h"

#include <QColor>
#include <QWidget>

class BaseWizardPageComponentAreas;
class BaseWizardPageModel;
class DisplayMeasurePatchesModel;
class QLabel;
class QPushButton;
class QTimer;
class ScreenPatchesPainter;

// The patch window of the profiling page: a frameless window over the whole display being calibrated,
// filled with the patch being measured, with Cancel and a status line at its bottom edge. It starts the
// measurement when the wizard shows it, hides the mouse cursor while patches are shown and moves the
// wizard on or back when the model reports the end.
class DisplayMeasurePatchesView : public QWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasurePatchesView(BaseWizardPageModel* baseModel, DisplayMeasurePatchesModel* pageModel,
                              ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);
    ~DisplayMeasurePatchesView() override;

    void showPage(PageAction action) override;
    void setWindowPosition(int screen);

    QPushButton* cancelButtonWidget() const { return cancelButton; }
    QLabel* statusLabelWidget() const { return statusLabel; }
    QColor currentPatchColor() const { return patchColor; }

private slots:
    void cancelProcess();
    void onMeasurementDone(bool isSuccessMeasurements);
    void onStatusMessage(QString message);
    void hideCursor();
    void onDisplayColor(QColor color);
    void onLaptopError(Kelm2CalibrationStatus calibrationStatus);
    void OnPreviousPage();
    void onMeasurementLimitTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showArrowCursor();
    void waitUntilExposed();

    DisplayMeasurePatchesModel* pageModel;
    BaseWizardPageModel* baseModel;
    ScreenPatchesPainter* painter;
    QPushButton* cancelButton;
    QLabel* statusLabel;
    QTimer* cursorTimer;
    QTimer* measurementLimitTimer;
    QColor patchColor;
    int monitorIndex = -1;
};
