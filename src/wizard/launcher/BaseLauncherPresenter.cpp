/*
 * Connects a launcher model's reload request to the view's reload page and starts the model's
 * wizard on the view's areas. setModelView may be called again, and then first detaches the
 * previous model's signals from this presenter. A model that is not a QObject is still started,
 * but it gets no reload connection and the not-initialized error is logged.
 */
#include "BaseLauncherPresenter.h"

#include "BaseLauncherView.h"
#include "IBaseLauncherModel.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

namespace {

void logNotInitialized()
{
    Logger::getInstance(DISPLAY_LOGGER)
        ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("BaseLauncherPresenter not initialized."));
}

} // namespace

BaseLauncherPresenter* BaseLauncherPresenter::_instance = nullptr;

BaseLauncherPresenter::BaseLauncherPresenter() = default;

BaseLauncherPresenter* BaseLauncherPresenter::instance()
{
    if (!_instance)
        _instance = new BaseLauncherPresenter;
    return _instance;
}

void BaseLauncherPresenter::setModelView(IBaseLauncherModel* model, BaseLauncherView* view)
{
    if (QObject* previous = mModelObject.data())
        disconnect(previous, nullptr, this, nullptr);
    mModel = model;
    mModelObject = dynamic_cast<QObject*>(model);
    mView = view;
    registerListeners();
    if (mModel && mView)
        mModel->startWizardBranch(mView->getBaseWizardPageComponentAreas());
}

void BaseLauncherPresenter::registerListeners()
{
    if (!mModel || !mView || !mModelObject) {
        logNotInitialized();
        return;
    }
    // UniqueConnection stops repeated calls from delivering the reload request twice.
    connect(mModelObject.data(), SIGNAL(sgShowReloadPage()), this, SLOT(onShowReloadPage()),
            Qt::UniqueConnection);
}

void BaseLauncherPresenter::onShowReloadPage()
{
    if (!mView) {
        logNotInitialized();
        return;
    }
    mView->onShowReloadPage();
}
