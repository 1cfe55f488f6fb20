/*
 * Declares the before-and-after page view, which is both a wizard widget and a page-view
 * implementation. The wizard drives it through showPage, hidePage and the setup/teardown pair. Its
 * private slots react to the navigation buttons, the Before and After toggles, the image chooser
 * and a pixmap delivered by onXFormedImage. Its three signals carry the page-shown notice and the
 * two navigation clicks outward.
 */
#pragma once

#include "IWizardPageView.h"
#include "WizardViewWidget.h"
#include "ui_DisplayBeforeAndAfterPageView.h"

#include <QPixmap>

// Forward declarations are enough because the view holds both models only through pointers.
class BaseWizardPageModel;
class DisplayBeforeAndAfterPageModel;

// The before-and-after page: a sample picture as the display showed it before the run and as it shows it
// now, switched with the Before and After buttons.
class DisplayBeforeAndAfterPageView : public WizardViewWidget, public IWizardPageView
{
    Q_OBJECT

public:
    // Both names are compile-time char arrays, so they can be passed anywhere a const char* is
    // expected.
    static constexpr char CUSTOM_IMAGE_KEY[] = "CustomImage";
    static constexpr char CUSTOM_IMAGE_LOAD[] = "CUSTOM_IMAGE_LOAD";

    DisplayBeforeAndAfterPageView(BaseWizardPageModel* baseModel, DisplayBeforeAndAfterPageModel* pageModel,
                                  BaseWizardPageComponentAreas& areas);
    ~DisplayBeforeAndAfterPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    // Gives read-only access to the generated form's widgets without exposing the form for change.
    const Ui_DisplayBeforeAndAfterPage& form() const { return ui; }
    // The folder of the sample pictures.
    static QString imagesFolder();

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onAfterToggled(bool checked);
    void onBeforeToggled(bool checked);
    void onCloseMainWindow();
    void onImageSelected(int index);
    void onXFormedImage(QPixmap pix);

private:
    void initPage();
    void findImages(const QString& selectPath);
    void setPixmap(const QPixmap& pix);
    void showCurrentState();
    void refreshWindowSoon();

    Ui_DisplayBeforeAndAfterPage ui;
    BaseWizardPageModel* baseModel;
    DisplayBeforeAndAfterPageModel* pageModel;
    QPixmap shown;
    // A fresh view starts at image index 0, in the loading state and not yet shown.
    int lastImageIndex = 0;
    bool loadingImages = true;
    bool pageShown = false;
};
