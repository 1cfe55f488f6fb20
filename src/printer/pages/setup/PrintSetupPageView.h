#pragma once

#include "IWizardPageViewBase.h"
#include "PatchInfo.h"
#include "PrinterInfo.h"
#include "WizardViewWidget.h"
#include "ui_PrintSetupPageView.h"

#include <QList>
#include <QPixmap>
#include <QTimer>

class BaseWizardPageModel;
class PaletteWidget;
class PrintSetupPageModel;
class QMimeData;

// The printer setup page: new profile or optimisation of an existing one, the printer list with its
// search and no-printer states, the paper name, and the spot colours (a palette taking CxF2 drops, or a
// picture to take colours from). The view calls the model directly; the page has no presenter.
class PrintSetupPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    PrintSetupPageView(BaseWizardPageModel* baseModel, PrintSetupPageModel* model,
                       BaseWizardPageComponentAreas& areas);
    ~PrintSetupPageView() override;

    void showPage(PageAction action) override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    const Ui_PrintSetupPage& form() const { return ui; }
    PaletteWidget* palette() const { return mPalette; }

signals:
    void sgNextPageClicked();

public slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onShowWizardPage();
    void onPrinterList(QList<PrinterInfo*> printerInfos);
    void on_rbCreateNewProfile_clicked();
    void on_rbOptimizeExisting_clicked();
    void on_cbPrinterNames_activated(int index);
    void on_txtPaperName_textChanged(const QString& paperName);
    void on_cbPrinterProfileNames_activated();
    void onDropReceived(const QMimeData* dropData);
    void onPaletteSelectionChanged(int index);
    void onClearData();
    void onNameTooLong(const QString& text);
    void onPrinterDriver(const QString& text, bool reading);
    void onGamutWarning(bool warn);
    void onLoadImage();
    void onShowThumbnailImage(const QPixmap& pixmap);
    void onSearchProgress();

private:
    void initPage();
    void registerListeners();
    void updateNextEnabled();
    void showSpotSection(bool show);

    Ui_PrintSetupPage ui;
    BaseWizardPageModel* mBaseModel;
    PrintSetupPageModel* mModel;
    PaletteWidget* mPalette = nullptr;
    QTimer mSearchTimer;
    QPixmap mWarningPicture;
    bool mPrinterNotChosen = true;
    bool mPaperEmpty = true;
    bool mNameTooLong = false;
    // The chosen printer's driver is being read: its colours are not known yet.
    bool mReadingDriver = false;
    bool mProfileNotChosen = true;
    bool mPictureShown = false;
};
