#pragma once

#include "BaseViewWidget.h"
#include "IWizardPageTitle.h"

#include <QLabel>
#include <QPointer>

class HomeWarningView;
class QPushButton;

// The standard page frame: the page in the branch page area, its header and footer in the main
// window's header and footer areas, its title in the side panel, Help, and Home with confirmation.
class WizardViewWidget : public BaseViewWidget, public IWizardPageTitle
{
    Q_OBJECT

public:
    explicit WizardViewWidget(BaseWizardPageComponentAreas& areas);
    ~WizardViewWidget() override;

    static QString SETUP_PAGE_NAME();
    static QString SETTINGS_PAGE_NAME();
    static QString CALIBRATION_RESULT_PAGE_NAME();
    static QString TANDREL_PROJECTOR_POSITION_PAGE_NAME();
    static QString TANDREL_POSITION_PAGE_NAME();
    static QString Q9DISPLAY_POSITION_PAGE_NAME();
    static QString TANDREL_CALIBRATION_PAGE_NAME();

    void pageShowSetup() override = 0;
    void pageHideTeardown() override = 0;
    virtual void setPageName(const QString& name);
    void setPageTitleVisible(bool visible) override;
    void createPageTitle(QWidget* parentWidget) override;
    QWidget* beforeContainer() override;
    QWidget* afterContainer() override;
    virtual void setPageTitleText(const QString& text);
    virtual void setPageTitleHighlighted(bool highlighted);
    virtual void setHelpPageName(const QString& name);
    virtual void setDefaultButton(QPushButton* button);

    QLabel* pageTitleLabel() const { return pageTitle; }
    QWidget* titleMarkerWidget() const { return titleMarker; }
    QString helpPage() const { return helpPageName; }
    HomeWarningView* homeWarningView() const { return homeWarning; }

public slots:
    void setVisible(bool visible) override;

signals:
    void sgBVHelpButtonClicked();
    void sgBVHomeClicked();
    void sgBVCloseMainWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onHelpButtonClicked();
    void onHomeButtonClicked();
    void onPreviousButtonClicked();

private:
    QPushButton* defaultButton = nullptr;
    // The side-panel widgets live in the page list, not in this widget; a parent title group may
    // already have taken them down with it.
    QPointer<QWidget> mBeforeContainer;
    QPointer<QLabel> pageTitle;
    QPointer<QWidget> titleMarker;
    QPointer<QWidget> mAfterContainer;
    QString helpPageName;
    HomeWarningView* homeWarning = nullptr;
};
