/*
 * Connects a model and a view, seen only through their interfaces, by their QObject sides. The
 * view's shown, Back and Next signals are passed on to the model. The model's hide and device/step
 * signals are passed on to the view. The presenter keeps raw pointers and deletes neither model
 * nor view.
 */
#include "BaseWizardPagePresenter.h"

BaseWizardPagePresenter::BaseWizardPagePresenter(IWizardPageModel* model, IWizardPageView* view)
    : mModel(model), mView(view)
{
    // The interfaces carry no signals: reach the QObject sides to connect.
    auto* modelObject = dynamic_cast<QObject*>(model);
    // An interface that is not also a QObject gives null here, and its side is left unconnected.
    auto* viewObject = dynamic_cast<QObject*>(view);
    if (modelObject) {
        // String-based connections are checked only at run time: a model without these exact
        // signal signatures stays unconnected, and Qt writes a warning.
        connect(modelObject, SIGNAL(sgInitializeDeviceAndStep(QString, QString)), this,
                SLOT(onInitializeDeviceAndStep(QString, QString)));
        connect(modelObject, SIGNAL(sgHidePage()), this, SLOT(onHidePage()));
    }
    if (viewObject) {
        // The PageAction type name in the view's signal must be written the same way, or this
        // connection fails.
        connect(viewObject, SIGNAL(sgPageShown(PageAction)), this, SLOT(onPageShown(PageAction)));
        connect(viewObject, SIGNAL(sgPreviousPageClicked()), this, SLOT(onPreviousPageClicked()));
        connect(viewObject, SIGNAL(sgNextPageClicked()), this, SLOT(onNextPageClicked()));
    }
}

BaseWizardPagePresenter::~BaseWizardPagePresenter() = default;

void BaseWizardPagePresenter::onInitializeDeviceAndStep(QString deviceName, QString stepNumberText)
{
    // Either pointer may be null, and then every slot does nothing.
    if (mView) {
        mView->setDeviceName(deviceName);
        mView->setStepNumberText(stepNumberText);
    }
}

void BaseWizardPagePresenter::onHidePage()
{
    if (mView)
        mView->hidePage();
}

void BaseWizardPagePresenter::onPageShown(PageAction pageAction)
{
    if (mModel)
        mModel->onPageShown(pageAction);
}

void BaseWizardPagePresenter::onPreviousPageClicked()
{
    if (mModel)
        mModel->onPreviousPageClicked();
}

void BaseWizardPagePresenter::onNextPageClicked()
{
    if (mModel)
        mModel->onNextPageClicked();
}
