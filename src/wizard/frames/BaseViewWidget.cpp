/*
 * Shared base of the wizard page views. It keeps Back, Next and the Next button's text in step
 * with the page's place in the wizard, and sets the branch title and device picture. The solution
 * and monitor types are static: setTypes sets them once and every view reads them. Under
 * TandrelScreen they override the title and picture a caller passes. Back follows two flags, so
 * both setters go through updatePreviousButton.
 */
#include "BaseViewWidget.h"

#include "ControlResourceHelper.h"
#include "Utilities.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"

#include <QLabel>

SolutionEnum BaseViewWidget::theSolutionType = PellanEdition;
MonitorType BaseViewWidget::theMonitorType = MONITOR_TYPE_LCD;

BaseViewWidget::BaseViewWidget(BaseWizardPageComponentAreas& componentAreas)
    : QWidget(nullptr), areas(componentAreas), utilities(Utilities::getInstance())
{
}

BaseViewWidget::~BaseViewWidget()
{
    // Both may be null: views without a header or footer leave them null, and deleting null does
    // nothing.
    delete footer;
    footer = nullptr;
    delete header;
    header = nullptr;
}

void BaseViewWidget::setTypes(SolutionEnum solutionType, MonitorType monitorType)
{
    theSolutionType = solutionType;
    theMonitorType = monitorType;
}

QString BaseViewWidget::projectorOrDisplayTitle(MonitorType monitorType)
{
    return monitorType == MONITOR_TYPE_PROJECTOR ? tr("Profile My Projector") : tr("Profile My Display");
}

void BaseViewWidget::updatePreviousButton()
{
    // Back is enabled only off the first page and while allowed: setPrevButtonEnabled(true) on the
    // first page still leaves it disabled.
    if (footer)
        footer->setIsPreviousButtonEnabled(!firstPage && previousEnabled);
}

void BaseViewWidget::setFirstPage(bool first)
{
    firstPage = first;
    updatePreviousButton();
}

void BaseViewWidget::setFirstBranchPage(bool firstOfBranch)
{
    firstBranchPage = firstOfBranch;
}

void BaseViewWidget::setLastPage(bool last)
{
    // Next reads Next on any page but the last; on the last it reads Exit under Kelm2Edition, else
    // Finish.
    if (!last)
        setPageNextButtonText(tr("Next"));
    else if (utilities && utilities->getAppFlavor() == Kelm2Edition)
        setPageNextButtonText(tr("Exit"));
    else
        setPageNextButtonText(tr("Finish"));
}

void BaseViewWidget::pageShowSetup() {}

void BaseViewWidget::pageHideTeardown() {}

void BaseViewWidget::setPageStepNumberText(const QString&) {}

void BaseViewWidget::setBranchTitleText(const QString& text)
{
    if (!header)
        return;
    // Under TandrelScreen the given text is replaced by the monitor type's title, which also ends
    // the call from setBranchTitleTextForApplicationType.
    if (theSolutionType == TandrelScreen)
        header->setBranchName(projectorOrDisplayTitle(theMonitorType));
    else
        header->setBranchName(text);
}

void BaseViewWidget::setBranchTitleTextForApplicationType(SolutionEnum solutionType, MonitorType monitorType)
{
    // The static type outranks the arguments: under TandrelScreen they are ignored.
    if (theSolutionType == TandrelScreen) {
        setBranchTitleText(projectorOrDisplayTitle(theMonitorType));
        return;
    }
    if (solutionType == TandrelScreen)
        setBranchTitleText(projectorOrDisplayTitle(monitorType));
    else if (solutionType == Kelm2Edition)
        setBranchTitleText(tr("Calibrate My Display"));
    else
        setBranchTitleText(tr("Profile My Display"));
}

void BaseViewWidget::setBranchDeviceName(const QString& name)
{
    if (header)
        header->setDeviceName(name);
}

void BaseViewWidget::setDevicePixmap(QString name)
{
    bool load = true;
    if (theSolutionType == TandrelScreen) {
        if (theMonitorType == MONITOR_TYPE_PROJECTOR)
            name = QStringLiteral("Projector");
        else if (theMonitorType == MONITOR_TYPE_LCD)
            name = QStringLiteral("LCD_Monitor");
        else
            load = false;
    }
    // For other monitor types under TandrelScreen nothing is loaded, and the earlier pixmap,
    // possibly null, is set on the picture.
    if (load)
        ControlResourceHelper::loadImagePixmapFromFile(devicePixmap, name);
    if (areas.headerDevicePicture)
        areas.headerDevicePicture->setPixmap(devicePixmap);
}

void BaseViewWidget::setNextButtonEnabled(bool enabled)
{
    if (footer)
        footer->setIsNextButtonEnabled(enabled);
}

void BaseViewWidget::setPrevButtonEnabled(bool enabled)
{
    previousEnabled = enabled;
    updatePreviousButton();
}

void BaseViewWidget::setPageNextButtonText(const QString& text)
{
    if (footer)
        footer->setNextButtonText(text);
}

void BaseViewWidget::showEvent(QShowEvent* event)
{
    if (theSolutionType == TandrelScreen) {
        setBranchTitleTextForApplicationType(TandrelScreen, theMonitorType);
        // The picture is reloaded only when one was set before, so a view that never had a device
        // picture keeps none.
        if (!devicePixmap.isNull()) {
            if (theMonitorType == MONITOR_TYPE_PROJECTOR)
                ControlResourceHelper::loadImagePixmapFromFile(devicePixmap, QStringLiteral("Projector"));
            else if (theMonitorType == MONITOR_TYPE_LCD)
                ControlResourceHelper::loadImagePixmapFromFile(devicePixmap, QStringLiteral("LCD_Monitor"));
        }
    }
    if (!devicePixmap.isNull() && areas.headerDevicePicture)
        areas.headerDevicePicture->setPixmap(devicePixmap);
    // The page's own setup runs before the widget is shown.
    pageShowSetup();
    QWidget::showEvent(event);
}

void BaseViewWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    pageHideTeardown();
}
