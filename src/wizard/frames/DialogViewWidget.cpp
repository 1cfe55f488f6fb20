/*
 * Frame whose header and footer are made as its own children; the base destructor deletes them,
 * and its show and hide hooks do nothing.
 */
#include "DialogViewWidget.h"

#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"

DialogViewWidget::DialogViewWidget(BaseWizardPageComponentAreas& componentAreas)
    : BaseViewWidget(componentAreas)
{
    header = new WizardStepPaneHeader(this);
    footer = new WizardStepPaneFooter(this);
}

DialogViewWidget::~DialogViewWidget() = default;

void DialogViewWidget::pageShowSetup() {}

void DialogViewWidget::pageHideTeardown() {}
