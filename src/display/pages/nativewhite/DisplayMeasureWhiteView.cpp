#include "DisplayMeasureWhiteView.h"

#include "DisplayMeasureWhiteModel.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QHideEvent>

DisplayMeasureWhiteView::DisplayMeasureWhiteView(BaseWizardPageModel* base, DisplayMeasureWhiteModel* model,
                                                 ScreenPatchesPainter* patchPainter,
                                                 BaseWizardPageComponentAreas& areas)
    : BasePreCalPageView(areas), baseModel(base), pageModel(model), painter(patchPainter)
{
    setObjectName(QStringLiteral("DisplayMeasureWhitePage"));
    setAccessibleName(tr("Measuring the display's white"));
    connect(pageModel, &DisplayMeasureWhiteModel::sgDisplayColor, this,
            &DisplayMeasureWhiteView::onDisplayColor);
    connect(pageModel, &DisplayMeasureWhiteModel::sgHidePage, this, &DisplayMeasureWhiteView::onHidePage);
}

void DisplayMeasureWhiteView::showPage(PageAction action)
{
    setWindowState(Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    monitorIndex = pageModel->getMonitorIndex();
    setWindowPosition(monitorIndex, false);
    show();
    pageModel->onPageShown(action);
    pageModel->startMeasure();
}

void DisplayMeasureWhiteView::onDisplayColor(QColor color)
{
    patchColor = color;
    if (painter)
        painter->startPainting(true);
    update();
    Utilities::getInstance()->processAllEvents();
}

void DisplayMeasureWhiteView::paintEvent(QPaintEvent*)
{
    if (painter)
        painter->paintOnScreen(this, patchColor, monitorIndex);
}

void DisplayMeasureWhiteView::hideEvent(QHideEvent* event)
{
    BasePreCalPageView::hideEvent(event);
    pageModel->unregisterPageShownListeners();
}

void DisplayMeasureWhiteView::onHidePage()
{
    if (painter)
        painter->startPainting(false);
    hide();
}
