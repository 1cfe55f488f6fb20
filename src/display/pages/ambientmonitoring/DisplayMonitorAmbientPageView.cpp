/*
 * Implements the view of the ambient hand-over page. The constructor builds the form and wires the
 * model's three outcome signals to slots. Each slot sets which labels show, the Next state, the
 * accessible description and the picture at the bottom. paintEvent draws that picture before the
 * base widget paints. showPage is what makes the model start listening, and Next and Previous hide
 * the page before handing control back to the model.
 */
#include "DisplayMonitorAmbientPageView.h"

#include "BaseWizardPageModel.h"
#include "ControlResourceHelper.h"
#include "DisplayMonitorAmbientPageModel.h"

#include <QPainter>

namespace {
// Returns whatever the helper loaded into an empty pixmap; the warning icon is set only when the
// result is not null.
QPixmap picture(const char* name)
{
    QPixmap pixmap;
    ControlResourceHelper::loadImagePixmapFromFile(pixmap, QString::fromLatin1(name));
    return pixmap;
}
} // namespace

DisplayMonitorAmbientPageView::DisplayMonitorAmbientPageView(BaseWizardPageModel* baseModel,
                                                             DisplayMonitorAmbientPageModel* pageModel,
                                                             BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), mBaseModel(baseModel), mPageModel(pageModel)
{
    hide();
    initPage();
    connect(mPageModel, &DisplayMonitorAmbientPageModel::sgReady, this,
            &DisplayMonitorAmbientPageView::onReady);
    connect(mPageModel, &DisplayMonitorAmbientPageModel::sgErrorDeviceMode, this,
            &DisplayMonitorAmbientPageView::onErrorDeviceMode);
    connect(mPageModel, &DisplayMonitorAmbientPageModel::sgErrorDeviceNotConnected, this,
            &DisplayMonitorAmbientPageView::onErrorDeviceNotConnected);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &DisplayMonitorAmbientPageView::onNextPageClicked);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayMonitorAmbientPageView::onPreviousPageClicked);
}

void DisplayMonitorAmbientPageView::initPage()
{
    ui.setupUi(this);
    mReady = picture("AmbientMonitoringDone");
    mNotConnected = picture("No_Device");
    mWrongPosition = picture("AmbientMonitoringDiffuser");
    // The ready picture is drawn until the first outcome arrives.
    mCurrent = mReady;
    const QPixmap warning = picture("warning");
    if (!warning.isNull())
        ui.lblWarningIcon->setPixmap(warning);
    ui.lblWarningIcon->setAccessibleName(tr("Warning"));
    setPageTitleText(ui.lblPageTitle->text());
    // Next stays disabled until the model reports ready.
    setNextButtonEnabled(false);
    setBranchTitleText(tr("Profile My Display"));
    setBranchDeviceName(mBaseModel->getDeviceName());
    setHelpPageName(QStringLiteral("Ambient_Light_Monitoring.htm"));
    // At start only the ready label is visible; each outcome slot then shows its own set of
    // labels.
    ui.lblStatus->hide();
    ui.lblDiffuserErrorMode->hide();
    ui.lblWarningIcon->hide();
}

void DisplayMonitorAmbientPageView::showPage(PageAction action)
{
    // The step text is read from the base model at each showing, not at construction.
    setPageStepNumberText(mBaseModel->getStepNumberText());
    show();
    // The model is told last, so the page is already visible when its first check emits and the
    // slot's update repaints it.
    mPageModel->onPageShown(action);
}

void DisplayMonitorAmbientPageView::onReady()
{
    ui.lblReady->show();
    ui.lblStatus->hide();
    ui.lblDiffuserErrorMode->hide();
    ui.lblWarningIcon->hide();
    setNextButtonEnabled(true);
    mCurrent = mReady;
    setAccessibleDescription(ui.lblReady->text());
    update();
}

void DisplayMonitorAmbientPageView::onErrorDeviceMode()
{
    ui.lblReady->hide();
    ui.lblStatus->hide();
    ui.lblDiffuserErrorMode->setText(tr("Ambient diffuser is not covering the lens. Please rotate."));
    ui.lblDiffuserErrorMode->show();
    ui.lblWarningIcon->hide();
    setNextButtonEnabled(false);
    mCurrent = mWrongPosition;
    setAccessibleDescription(ui.lblDiffuserErrorMode->text());
    update();
}

void DisplayMonitorAmbientPageView::onErrorDeviceNotConnected()
{
    ui.lblReady->hide();
    ui.lblStatus->setText(tr("Tandrel Screen not connected. Please connect now."));
    ui.lblStatus->show();
    ui.lblDiffuserErrorMode->hide();
    ui.lblWarningIcon->show();
    setNextButtonEnabled(false);
    mCurrent = mNotConnected;
    setAccessibleDescription(ui.lblStatus->text());
    update();
}

void DisplayMonitorAmbientPageView::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it ends before the base class paints on the same widget.
        QPainter painter(this);
        // The picture is anchored at the bottom-left. With a widget 500 high and a picture 120
        // high in device-independent pixels, it is drawn at y = 380, and this holds for high-DPI
        // pictures too.
        const QSize size = mCurrent.deviceIndependentSize().toSize();
        painter.drawPixmap(0, height() - size.height(), mCurrent);
    }
    WizardViewWidget::paintEvent(event);
}

void DisplayMonitorAmbientPageView::onNextPageClicked()
{
    // Hidden before the model reports completion, so the page is gone before the wizard moves on.
    hide();
    mPageModel->onNextPageClicked();
}

void DisplayMonitorAmbientPageView::onPreviousPageClicked()
{
    hide();
    mPageModel->onPreviousPageClicked();
}
