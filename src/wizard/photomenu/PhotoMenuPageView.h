#pragma once

#include "CustomViewWidget.h"
#include "IWizardPageViewBase.h"
#include "MonitorType.h"
#include "SolutionEnum.h"

#include <memory>

namespace Ui {
class PhotoMenuPage;
}

class IUtilities;
class PhotoMenuLargeButtonWidget;
class PhotoMenuPageModel;
class PhotoMenuSmallButtonWidget;

// The start page over the whole window area: the branch choices as large picture buttons beside the
// logo panel, and two small buttons for the companion applications.
class PhotoMenuPageView : public CustomViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    // utilities: the edition's answers; none keeps the program's own.
    PhotoMenuPageView(PhotoMenuPageModel* model, BaseWizardPageComponentAreas& areas,
                      IUtilities* utilities = nullptr);
    ~PhotoMenuPageView() override;

    void pageShowSetup() override;
    void pageHideTeardown() override;
    void showPage(PageAction pageAction) override;

    PhotoMenuLargeButtonWidget* displayChoice() const { return displayButton; }
    PhotoMenuLargeButtonWidget* printerChoice() const { return printerButton; }
    PhotoMenuLargeButtonWidget* displayAndPrinterChoice() const { return displayAndPrinterButton; }
    PhotoMenuLargeButtonWidget* projectorChoice() const { return projectorButton; }
    PhotoMenuSmallButtonWidget* tintrixChoice() const { return tintrixButton; }
    PhotoMenuSmallButtonWidget* carrovaChoice() const { return carrovaButton; }

protected:
    // The background box and the side panel's picture reach the bottom of the page area.
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onDeviceTypeSelected(SolutionEnum appFlavor, MonitorType displayType);

private:
    void initPage();
    void registerListeners();
    // Once per program run: what the start-up found of an interrupted calibration it had no record of.
    void showRecoveryNotice();
    void showNotice(const QString& text);

    PhotoMenuPageModel* model;
    std::unique_ptr<Ui::PhotoMenuPage> ui;
    PhotoMenuLargeButtonWidget* displayButton = nullptr;
    PhotoMenuLargeButtonWidget* printerButton = nullptr;
    PhotoMenuLargeButtonWidget* displayAndPrinterButton = nullptr;
    PhotoMenuLargeButtonWidget* projectorButton = nullptr;
    PhotoMenuSmallButtonWidget* tintrixButton = nullptr;
    PhotoMenuSmallButtonWidget* carrovaButton = nullptr;
};
