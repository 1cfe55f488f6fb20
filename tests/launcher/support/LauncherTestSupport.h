#pragma once

#include "BaseWizardPageModel.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "EditionUtilities.h"
#include "IWizardControllerFactory.h"
#include "IWizardLauncherFactory.h"
#include "NoProfiling.h"
#include "PhotoMenuLauncherModel.h"
#include "PhotoMenuLauncherView.h"
#include "PrinterBranchData.h"
#include "Utilities.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class BaseViewWidget;
class WizardController;
class WizardPageLauncher;

// Builds, for every branch start, a tree of test pages: a custom start page standing where the photo
// menu stands ("StartPage"), then the display branch ("Display 1", "Display 2") and the printer
// branch ("Printer 1"). The controllers it makes are its Qt children, as the program's factory's are.
class TestControllerFactory : public QObject, public IWizardControllerFactory
{
    Q_OBJECT

public:
    TestControllerFactory();
    ~TestControllerFactory() override;
    IWizardController* buildWizardController(BaseWizardPageComponentAreas& areas,
                                             IBrondoDriver* driver) override;

    // Every tree built so far, oldest first: the start page's and the pages' views of each.
    struct BuiltTree
    {
        QList<QPointer<QObject>> views;
    };
    QList<BuiltTree> trees;
    QList<QPointer<WizardController>> controllers;

private:
    class TreeFactory;
    std::vector<std::unique_ptr<TreeFactory>> mTreeFactories;
};

// The photo edition's launcher as start-up builds it, over test trees, in a fresh main window.
class LauncherFixture
{
public:
    explicit LauncherFixture(SolutionEnum edition = TandrelStudio, bool startWizard = true);
    ~LauncherFixture();

    EditionUtilities utilities;
    NoProfiling profiling;
    PrinterBranchData printer;
    DisplayBranchData display;
    BaseWizardPageModel rootModel;
    DeviceProfileRecordManager records;
    std::unique_ptr<TestControllerFactory> factory;
    std::unique_ptr<PhotoMenuLauncherModel> model;
    std::unique_ptr<PhotoMenuLauncherView> window;

    // The page on screen (a visible page view in the window's regions), its object name, and buttons.
    BaseViewWidget* pageOnScreen() const;
    QString pageName() const;
    bool next();
    bool home();
    bool confirmHome();
    int stackIndex() const;

    // Exit codes the application was told to end with, in order, while this fixture lived.
    QList<int> exitCodes;

    static void settle();
};
