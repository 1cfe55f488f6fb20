/*
 * Builds a black page holding an indicator window with the contrast instruction and a checkbox for
 * monitors that have no contrast control. showPage places the window on the monitor being
 * measured, shows that monitor type's picture and turns on both buttons. The checkbox writes its
 * answer to the model on every change and again at Next. Back and Next both hide the page and
 * close the window before the model is told.
 */
#include "DisplayMaxContrastPageView.h"

#include "DisplayMaxContrastPageModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PreCalPageRules.h"
#include "PreCalViewSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

DisplayMaxContrastPageView::DisplayMaxContrastPageView(BaseWizardPageModel* base,
                                                       DisplayMaxContrastPageModel* model,
                                                       BaseWizardPageComponentAreas& areas)
    : BasePreCalPageView(areas), baseModel(base), pageModel(model)
{
    setObjectName(QStringLiteral("DisplayMaxContrastPage"));
    setAccessibleName(tr("Contrast"));
    setHelpPageName(QStringLiteral("Maximum_Contrast.htm"));
    setVisible(false);
    // All three colour groups are set, so the background stays black whether the window is
    // focused, unfocused or disabled.
    QPalette black = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        black.setColor(group, QPalette::Window, Qt::black);
    setPalette(black);

    // The window is a child of this page; indicatorWindow holds it and indicatorPanel casts it
    // back.
    auto* window = new MonitorCalibrationIndicatorWindow(nullptr, this);
    indicatorWindow = window;
    window->setTitle(tr("Profile My Display"));
    window->setTask(setCurrentTask(tr("Contrast")));
    QLabel* instruction = PreCalViewSupport::whiteLabel(
        tr("Set the contrast of your display to its maximum using your display's control panel."), window);
    instruction->setObjectName(QStringLiteral("instructionLabel"));
    window->addWidget(instruction);
    QLabel* noControl = PreCalViewSupport::whiteLabel(tr("If your display does not have a contrast control, "
                                                         "please check the box below, then press \"Next\"."),
                                                      window);
    noControl->setObjectName(QStringLiteral("noControlLabel"));
    window->addWidget(noControl);

    auto* container = new QWidget(window);
    auto* column = new QVBoxLayout(container);
    // The line break splits the visible text over two lines; the accessible name carries the same
    // words without it.
    checkBox = new QCheckBox(tr("My display does not have \na contrast control"), container);
    checkBox->setObjectName(QStringLiteral("chkDontHaveContrast"));
    checkBox->setAccessibleName(tr("My display does not have a contrast control"));
    // The box's text stays readable on the black window.
    QPalette boxPalette = checkBox->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        boxPalette.setColor(group, QPalette::WindowText, Qt::white);
    checkBox->setPalette(boxPalette);
    column->addStretch();
    column->addWidget(checkBox);
    column->addStretch();
    window->addWidget(container);
    window->showQuality1D(false);

    connect(window, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayMaxContrastPageView::onPreviousPageClicked);
    connect(window, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayMaxContrastPageView::onNextPageClicked);
    connect(checkBox, &QCheckBox::stateChanged, this,
            &DisplayMaxContrastPageView::onChkDontHaveContrastStateChanged);
}

MonitorCalibrationIndicatorWindow* DisplayMaxContrastPageView::indicatorPanel() const
{
    // The cast relies on indicatorWindow holding the window created in the constructor.
    return static_cast<MonitorCalibrationIndicatorWindow*>(indicatorWindow.data());
}

void DisplayMaxContrastPageView::showPage(PageAction action)
{
    // The base page is set up first, then the window moves to the monitor index the model gives.
    BasePreCalPageView::showPage(action);
    setWindowPosition(pageModel->getMonitorIndex(), true);
    MonitorCalibrationIndicatorWindow* window = indicatorPanel();
    window->setImage(PreCalViewSupport::monitorPicture(
        PreCalPageRules::monitorPictureName(MonitorType(pageModel->getMonitorType()), false)));
    window->setNextEnable(true);
    window->setBackEnable(true);
    show();
    window->show();
    activateWindow();
    window->activateWindow();
    pageModel->onPageShown(action);
}

void DisplayMaxContrastPageView::onChkDontHaveContrastStateChanged(int state)
{
    // A checked box means there is no control, so the model stores the opposite; a partly checked
    // box counts as having a control.
    pageModel->setContrastAvailable(state != Qt::Checked);
}

void DisplayMaxContrastPageView::onNextPageClicked()
{
    // Next writes the box's state once more, so the branch data matches the box when the page is
    // left.
    pageModel->setContrastAvailable(!checkBox->isChecked());
    setVisible(false);
    indicatorPanel()->close();
    pageModel->onNextPageClicked();
}

void DisplayMaxContrastPageView::onPreviousPageClicked()
{
    // Back does the same as Next but leaves the contrast answer as it is.
    setVisible(false);
    indicatorPanel()->close();
    pageModel->onPreviousPageClicked();
}
