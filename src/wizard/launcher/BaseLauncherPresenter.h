#pragma once

#include "IWizardPagePresenter.h"

#include <QObject>
#include <QPointer>

class BaseLauncherView;
class IBaseLauncherModel;

// Joins the launcher model to the main window at start-up: the model's reload request shows the
// window's reload page, and the model starts its wizard on the window's areas.
class BaseLauncherPresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    BaseLauncherPresenter();

    // The presenter of the process, made on first use and never destroyed.
    static BaseLauncherPresenter* instance();

    void setModelView(IBaseLauncherModel* model, BaseLauncherView* view);
    void registerListeners();

private slots:
    void onShowReloadPage();

private:
    static BaseLauncherPresenter* _instance;

    IBaseLauncherModel* mModel = nullptr;
    // The model's object side, so that a model gone before the presenter is not used.
    QPointer<QObject> mModelObject;
    QPointer<BaseLauncherView> mView;
};
