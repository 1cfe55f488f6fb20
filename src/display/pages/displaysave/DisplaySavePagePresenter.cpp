/*
 * Wires the save page's model to its view with Qt's string-based signal and slot connections, both
 * ways. Model signals drive the view's display slots: button state, build error, unsaved profile,
 * success, reminder, calibrate button and laptop messages. View signals reach the model: the page
 * being shown or hidden, the visual check, the reminder choice, the create request with its path,
 * calibrate, exit and the wizard buttons. The presenter keeps only the two pointers.
 */
#include "DisplaySavePagePresenter.h"

#include "IDisplaySavePageModel.h"
#include "IDisplaySavePageView.h"

DisplaySavePagePresenter::DisplaySavePagePresenter(IDisplaySavePageModel* pageModel,
                                                   IDisplaySavePageView* pageView)
    : model(pageModel), view(pageView)
{
    // Both concrete classes inherit QObject and their interface side by side, so reaching the
    // QObject needs this cross-cast; if either result is null, nothing is wired and the page stays
    // inert.
    auto* m = dynamic_cast<QObject*>(model);
    auto* v = dynamic_cast<QObject*>(view);
    if (!m || !v)
        return;
    // SIGNAL/SLOT strings are matched only at run time: a renamed or retyped method makes connect
    // fail with a warning, not a build error.
    connect(m, SIGNAL(sgSetWizardButtonState(bool, bool)), v, SLOT(onSetWizardButtonState(bool, bool)));
    connect(m, SIGNAL(sgShowProfileCreationError(QString, bool)), v,
            SLOT(onShowProfileCreationError(QString, bool)));
    connect(m, SIGNAL(sgShowProfileNotSaved(QString)), v, SLOT(onShowProfileNotSaved(QString)));
    connect(m, SIGNAL(sgShowPostSaveOptions()), v, SLOT(onShowPostSaveOptions()));
    connect(m, SIGNAL(sgSetReminder(int)), v, SLOT(onSetReminder(int)));
    connect(m, SIGNAL(sgLaptopError(Kelm2CalibrationStatus)), v, SLOT(lapTopError(Kelm2CalibrationStatus)));
    connect(m, SIGNAL(sgLaptopOpenLid(bool)), v, SLOT(laptopOpenLidEvent(bool)));
    connect(m, SIGNAL(sgShowCalibrateButton(bool)), v, SLOT(onShowCalibrateButton(bool)));
    connect(v, SIGNAL(sgPageShown(PageAction)), m, SLOT(onPageShown(PageAction)));
    connect(v, SIGNAL(sgPageHiding()), m, SLOT(onPageHiding()));
    connect(v, SIGNAL(sgVisualCheckedClicked(int)), m, SLOT(onVisualCheck(int)));
    connect(v, SIGNAL(sgSetReminder(int)), m, SLOT(onSetReminder(int)));
    connect(v, SIGNAL(sgCreateProfile(QString)), m, SLOT(onCreateProfile(QString)));
    connect(v, SIGNAL(sgCalibrateButtonClicked()), m, SLOT(onCalibrateButtonClicked()));
    connect(v, SIGNAL(sgAppExit()), m, SLOT(handleQuitApplication()));
    connect(v, SIGNAL(sgPreviousPageClicked()), m, SLOT(onPreviousPageClicked()));
    connect(v, SIGNAL(sgNextPageClicked()), m, SLOT(onNextPageClicked()));
}

DisplaySavePagePresenter::~DisplaySavePagePresenter() = default;
