/*
 * Frame that places itself on the stacked widget's second page. When shown, it switches the stack
 * to that page and hides the full-screen backdrop.
 */
#include "CustomViewWidget.h"

#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

CustomViewWidget::CustomViewWidget(BaseWizardPageComponentAreas& componentAreas)
    : BaseViewWidget(componentAreas)
{
    QWidget::setVisible(false);
    QWidget* customPages = areas.stackedWidget ? areas.stackedWidget->widget(1) : nullptr;
    // Without a stacked widget or a page at index 1, the frame stays parentless and hidden.
    if (!customPages)
        return;
    setParent(customPages);
    if (!customPages->layout()) {
        auto* layout = new QVBoxLayout(customPages);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    customPages->layout()->addWidget(this);
    QWidget::setVisible(false);
}

CustomViewWidget::~CustomViewWidget() = default;

void CustomViewWidget::pageShowSetup() {}

void CustomViewWidget::pageHideTeardown() {}

void CustomViewWidget::setVisible(bool visible)
{
    if (visible) {
        if (areas.stackedWidget)
            areas.stackedWidget->setCurrentIndex(1);
        if (areas.fullScreenBackdrop) {
            areas.fullScreenBackdrop->hide();
            // The backdrop's window state is reset along with hiding it.
            areas.fullScreenBackdrop->setWindowState(Qt::WindowNoState);
        }
    }
    BaseViewWidget::setVisible(visible);
}

void CustomViewWidget::showEvent(QShowEvent* event)
{
    // Raised so that it lies above the other widgets on the same page.
    raise();
    BaseViewWidget::showEvent(event);
}
