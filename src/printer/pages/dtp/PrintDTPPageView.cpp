/*
 * Shows the desktop-publishing page and passes its events straight to the model. The check box
 * calls onConfigureDTP. Back and Next hide the page before telling the model. The model's signals
 * open either the Corel restart notice or the write-failure warning. showPage fills in the branch
 * name and profile text before the model learns that the page is shown.
 */
#include "PrintDTPPageView.h"

#include "PrintDTPPageModel.h"
#include "PrinterBranchData.h"

#include <QMessageBox>

PrintDTPPageView::PrintDTPPageView(BaseWizardPageModel* baseModel, PrintDTPPageModel* model,
                                   BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), mBaseModel(baseModel), mModel(model)
{
    hide();
    // setupUi inside initPage also links on_chkDTPEnable_stateChanged to the check box by name, so
    // this slot has no connect call of its own.
    initPage();
    // Each click signal has two receivers: one re-emits it as this view's own signal, the other
    // hides the page and tells the model; Qt calls them in this connection order.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &PrintDTPPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintDTPPageView::sgNextPageClicked);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &PrintDTPPageView::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintDTPPageView::onNextPageClicked);
    connect(mModel, &PrintDTPPageModel::sgShowCorelDialog, this, &PrintDTPPageView::onShowCorelDialog);
    connect(mModel, &PrintDTPPageModel::sgShowWriteFailure, this, &PrintDTPPageView::onShowWriteFailure);
}

PrintDTPPageView::~PrintDTPPageView() = default;

void PrintDTPPageView::initPage()
{
    ui.setupUi(this);
    setPageTitleText(ui.lblPageTitle->text());
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    ui.chkDTPEnable->setAccessibleName(tr("Use the new profile when printing"));
    setHelpPageName(QStringLiteral("Dovrela.htm"));
}

void PrintDTPPageView::showPage(PageAction action)
{
    setPageName(WizardViewWidget::SETUP_PAGE_NAME());
    setBranchTitleText(mModel->branchData().branchName);
    // The file name is HTML-escaped because the label shows rich text; a name containing "<" would
    // otherwise be read as markup.
    ui.lblDTPEnable->setText(tr("Configure my applications to automatically apply my new <b><i>%1</i></b> "
                                "profile when printing.")
                                 .arg(mModel->branchData().profileFileName.toHtmlEscaped()));
    // The accessible name is the label text with only the two exact tag strings removed, so any
    // entities added by the escaping stay in it.
    ui.chkDTPEnable->setAccessibleName(
        ui.lblDTPEnable->text().remove(QStringLiteral("<b><i>")).remove(QStringLiteral("</i></b>")));
    setVisible(true);
    // The model is told only after the page is visible.
    mModel->onPageShown(action);
}

void PrintDTPPageView::on_chkDTPEnable_stateChanged(int state)
{
    // Only a fully checked box enables; a partially checked state counts as off.
    mModel->onConfigureDTP(state == Qt::Checked);
}

void PrintDTPPageView::onNextPageClicked()
{
    hide();
    mModel->onNextPageClicked();
}

void PrintDTPPageView::onPreviousPageClicked()
{
    hide();
    mModel->onPreviousPageClicked();
}

void PrintDTPPageView::onShowCorelDialog(bool coreUpdated)
{
    // No notice appears when the model reports that the Corel settings were not changed.
    if (!coreUpdated)
        return;
    // Over the main window, so that it opens centred on it and closes with Escape.
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Tandrel"),
        tr("You've made a change to the current printer profile used by Tandrel Dovrela.  You must "
           "restart your Corel software applications for this change to take effect."),
        QMessageBox::Ok, window());
    // The object name lets the box be found among the window's children while exec() blocks.
    box.setObjectName(QStringLiteral("corelRestartMessage"));
    box.exec();
}

void PrintDTPPageView::onShowWriteFailure(const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tandrel"), message, QMessageBox::Ok, window());
    // Parented to the main window like the restart notice, so it opens over it and blocks until
    // dismissed.
    box.setObjectName(QStringLiteral("corelWriteFailure"));
    box.exec();
}
