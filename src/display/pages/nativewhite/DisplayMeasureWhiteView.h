#pragma once

#include "BasePreCalPageView.h"
#include "IWizardPageViewBase.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayMeasureWhiteModel;
class ScreenPatchesPainter;

// Full-screen white on the measured monitor while the native white is read; no indicator window.
class DisplayMeasureWhiteView : public BasePreCalPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasureWhiteView(BaseWizardPageModel* baseModel, DisplayMeasureWhiteModel* pageModel,
                            ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;
    QColor currentPatchColor() const { return patchColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // However the view goes (Home included), the page stops listening.
    void hideEvent(QHideEvent* event) override;
    // Escape leaves the white screen the way a page that is not ready does: back, measuring nothing.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onHidePage();
    void onDisplayColor(QColor color);
    void onMeasurementFailed();

private:
    BaseWizardPageModel* baseModel;
    DisplayMeasureWhiteModel* pageModel;
    ScreenPatchesPainter* painter;
    QColor patchColor;
    int monitorIndex = -1;
};
