/*
 * Header of a page: a bold branch title on a white base colour, and a device name label that is
 * filled in but kept hidden.
 */
#include "WizardStepPaneHeader.h"

WizardStepPaneHeader::WizardStepPaneHeader(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    QPalette headerPalette = palette();
    headerPalette.setColor(QPalette::Base, Qt::white);
    setPalette(headerPalette);
    QFont titleFont = ui.lblBranchName->font();
    titleFont.setBold(true);
    ui.lblBranchName->setFont(titleFont);
    ui.lblDeviceName->hide();
}

WizardStepPaneHeader::~WizardStepPaneHeader() = default;

void WizardStepPaneHeader::setBranchName(const QString& name)
{
    ui.lblBranchName->setText(name);
}

void WizardStepPaneHeader::setDeviceName(const QString& name)
{
    QString shown = name;
    // Underscores become spaces: LCD_Monitor shows as LCD Monitor.
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    ui.lblDeviceName->setText(shown);
}
