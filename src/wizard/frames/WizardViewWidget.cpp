/*
 * Builds a wizard page frame whose pieces live outside the widget itself: the page goes into the
 * branch page area, a header and footer into their own areas, and a group of four title widgets
 * into the side panel's page list. Show and hide events switch the header, footer and title
 * highlight together, so the footer is enabled only while its page is shown. Help opens the shared
 * help browser on the page's help file. Home, and Previous on a page flagged as a branch's first,
 * go through a confirmation view whose Home signal is passed on. The destructor removes the
 * side-panel widgets, which are not children of this widget.
 */
#include "WizardViewWidget.h"

#include "BaseLauncherView.h"
#include "HomeWarningView.h"
#include "Utilities.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"
#include "WizardStepTitle.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Gives an area a vertical layout with no spacing and no margins only when it has none; an
// existing layout of any kind is returned unchanged, and widgets are then appended to it.
QLayout* ensureLayout(QWidget* area)
{
    if (!area->layout()) {
        auto* layout = new QVBoxLayout(area);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return area->layout();
}

// Makes an empty vertical container for widgets placed above or below a page title in the side
// panel; zero spacing keeps stacked items touching.
QWidget* makeContainer(QWidget* parent)
{
    auto* container = new QWidget(parent);
    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    // Nested page titles stand on the same indent as their parent's title.
    layout->setContentsMargins(0, 0, 0, 0);
    return container;
}

} // namespace

// Each name is translated once, on the first call, and kept in a function-local static, so a
// translator installed after that call does not change it.
QString WizardViewWidget::SETUP_PAGE_NAME()
{
    static const QString text = tr("Set Up");
    return text;
}

QString WizardViewWidget::SETTINGS_PAGE_NAME()
{
    static const QString text = tr("Settings");
    return text;
}

QString WizardViewWidget::CALIBRATION_RESULT_PAGE_NAME()
{
    static const QString text = tr("Finish Profiling");
    return text;
}

QString WizardViewWidget::TANDREL_PROJECTOR_POSITION_PAGE_NAME()
{
    static const QString text = tr("Align Tandrel");
    return text;
}

QString WizardViewWidget::TANDREL_POSITION_PAGE_NAME()
{
    static const QString text = tr("Place Tandrel on Display");
    return text;
}

QString WizardViewWidget::Q9DISPLAY_POSITION_PAGE_NAME()
{
    static const QString text = tr("Place Tandrel Calibrator");
    return text;
}

QString WizardViewWidget::TANDREL_CALIBRATION_PAGE_NAME()
{
    static const QString text = tr("Calibrate Tandrel");
    return text;
}

// The page is parented to and laid out in the branch page area only when that area exists; the
// header and footer are created even without their areas and then simply have no parent. Next is
// forwarded straight to the base signal, while Previous, Help and Home go through this class's
// slots.
WizardViewWidget::WizardViewWidget(BaseWizardPageComponentAreas& componentAreas)
    : BaseViewWidget(componentAreas)
{
    // Not visible until its node shows it.
    QWidget::setVisible(false);
    if (areas.branchPageArea)
        setParent(areas.branchPageArea);

    header = new WizardStepPaneHeader(areas.headerArea);
    footer = new WizardStepPaneFooter(areas.footerArea);
    setPrevButtonEnabled(true);
    setNextButtonEnabled(true);

    connect(footer, &WizardStepPaneFooter::sgNextPageClicked, this, &BaseViewWidget::sgBVNextPageClicked);
    connect(footer, &WizardStepPaneFooter::sgPreviousPageClicked, this,
            &WizardViewWidget::onPreviousButtonClicked);
    connect(footer, &WizardStepPaneFooter::sgHelpButtonClicked, this, &WizardViewWidget::onHelpButtonClicked);
    connect(footer, &WizardStepPaneFooter::sgHomeButtonClicked, this, &WizardViewWidget::onHomeButtonClicked);
    if (areas.launcherView)
        connect(areas.launcherView, &BaseLauncherView::sgCloseMainWindow, this,
                &WizardViewWidget::sgBVCloseMainWindow);

    if (areas.branchPageArea)
        ensureLayout(areas.branchPageArea)->addWidget(this);
    if (areas.headerArea)
        ensureLayout(areas.headerArea)->addWidget(header);
    if (areas.footerArea)
        ensureLayout(areas.footerArea)->addWidget(footer);

    // The four title widgets are made in side-panel order (before, title, marker, after), and
    // createPageTitle adds them to the area's layout in that same order.
    mBeforeContainer = makeContainer(areas.pageTitleArea);
    pageTitle = new WizardStepTitle(areas.pageTitleArea);
    titleMarker = new QWidget(areas.pageTitleArea);
    // A narrow gap between two steps: a branch's whole list fits the side panel.
    titleMarker->setFixedSize(10, 2);
    mAfterContainer = makeContainer(areas.pageTitleArea);
    if (areas.pageTitleArea)
        createPageTitle(areas.pageTitleArea);

    // The confirmation view is a child of this widget and is deleted with it; its Home signal
    // becomes this widget's sgBVHomeClicked.
    homeWarning = new HomeWarningView(utilities->getAppFlavor(), this);
    connect(homeWarning, &HomeWarningView::sgBVHomeClicked, this, &WizardViewWidget::sgBVHomeClicked);

    // Default help file, replaced through setHelpPageName.
    helpPageName = QStringLiteral("hs10.htm");

    QWidget::setVisible(false);
    // The header and footer stay hidden, and the footer disabled, until showEvent, so a frame that
    // is built but not shown takes no footer clicks.
    footer->hide();
    footer->setEnabled(false);
    header->hide();
    setPageTitleHighlighted(false);
}

WizardViewWidget::~WizardViewWidget()
{
    // QPointer::data() is null for a widget already deleted elsewhere, so deleting it does nothing
    // when a parent title group has taken the widget down first.
    delete mAfterContainer.data();
    delete titleMarker.data();
    delete pageTitle.data();
    delete mBeforeContainer.data();
}

void WizardViewWidget::setPageName(const QString&) {}

void WizardViewWidget::setPageTitleVisible(bool visible)
{
    // Null entries are widgets already deleted through their own parents; the rest are shown or
    // hidden as one group.
    for (QWidget* widget : {mBeforeContainer.data(), static_cast<QWidget*>(pageTitle.data()),
                            titleMarker.data(), mAfterContainer.data()}) {
        if (widget)
            widget->setVisible(visible);
    }
}

// Moves the title group under another side-panel parent. setParent takes each widget out of its
// old parent, and the addWidget calls keep the order before, title, marker, after. A null parent
// leaves everything as it was.
void WizardViewWidget::createPageTitle(QWidget* parentWidget)
{
    if (!parentWidget)
        return;
    QLayout* layout = ensureLayout(parentWidget);
    for (QWidget* widget : {mBeforeContainer.data(), static_cast<QWidget*>(pageTitle.data()),
                            titleMarker.data(), mAfterContainer.data()}) {
        if (!widget)
            continue;
        widget->setParent(parentWidget);
        layout->addWidget(widget);
    }
    setPageTitleVisible(true);
}

QWidget* WizardViewWidget::beforeContainer()
{
    return mBeforeContainer;
}

QWidget* WizardViewWidget::afterContainer()
{
    return mAfterContainer;
}

void WizardViewWidget::setPageTitleText(const QString& text)
{
    if (pageTitle)
        pageTitle->setText(text);
}

// Turning the highlight on goes to WizardStepTitle::markCurrent. Turning it off acts only when
// this title is the current step: it becomes a future step, and if another title in the same area
// is also current, that one is marked current again. When several are current, the last one listed
// by titlesOf is chosen.
void WizardViewWidget::setPageTitleHighlighted(bool highlighted)
{
    auto* title = qobject_cast<WizardStepTitle*>(pageTitle.data());
    if (!title)
        return;
    if (highlighted) {
        WizardStepTitle::markCurrent(title, areas.pageTitleArea);
        return;
    }
    if (title->stepState() != WizardStepTitle::CurrentStep)
        return;
    // Another page may already have become current; the steps then count from it.
    WizardStepTitle* other = nullptr;
    for (WizardStepTitle* candidate : WizardStepTitle::titlesOf(areas.pageTitleArea)) {
        if (candidate != title && candidate->stepState() == WizardStepTitle::CurrentStep)
            other = candidate;
    }
    title->setStepState(WizardStepTitle::FutureStep);
    if (other)
        WizardStepTitle::markCurrent(other, areas.pageTitleArea);
}

void WizardViewWidget::setHelpPageName(const QString& name)
{
    helpPageName = name;
}

// A null button stands for the footer's Next button. The old default, or Next when none was
// stored, loses its default flag before the new one gets it. For example, after
// setDefaultButton(B), a call with nullptr clears B, makes Next the default again and stores null.
void WizardViewWidget::setDefaultButton(QPushButton* button)
{
    QPushButton* next = footer ? footer->nextButton() : nullptr;
    QPushButton* previous = defaultButton ? defaultButton : next;
    if (previous)
        previous->setDefault(false);
    QPushButton* now = button ? button : next;
    if (now)
        now->setDefault(true);
    defaultButton = button;
}

// Before the page appears, the stacked widget returns to its first page and the full-screen
// backdrop is hidden, with its maximised or full-screen state cleared; hiding the page does
// neither.
void WizardViewWidget::setVisible(bool visible)
{
    if (visible) {
        if (areas.stackedWidget)
            areas.stackedWidget->setCurrentIndex(0);
        if (areas.fullScreenBackdrop) {
            areas.fullScreenBackdrop->hide();
            areas.fullScreenBackdrop->setWindowState(Qt::WindowNoState);
        }
    }
    BaseViewWidget::setVisible(visible);
}

void WizardViewWidget::showEvent(QShowEvent* event)
{
    // Mirrors hideEvent step for step, so header, footer and highlight follow the page's
    // visibility.
    if (footer) {
        footer->show();
        footer->setEnabled(true);
    }
    if (header)
        header->show();
    setPageTitleHighlighted(true);
    // In a step list longer than the side panel the current step scrolls into view once the list is laid out.
    QMetaObject::invokeMethod(
        this,
        [title = QPointer<QLabel>(pageTitle)] {
            QWidget* list = title ? title->parentWidget() : nullptr;
            while (list && !qobject_cast<QScrollArea*>(list))
                list = list->parentWidget();
            if (list && title->isVisible())
                static_cast<QScrollArea*>(list)->ensureWidgetVisible(title, 0, 0);
        },
        Qt::QueuedConnection);
    BaseViewWidget::showEvent(event);
}

void WizardViewWidget::hideEvent(QHideEvent* event)
{
    if (footer) {
        footer->hide();
        footer->setEnabled(false);
    }
    if (header)
        header->hide();
    setPageTitleHighlighted(false);
    // A confirmation left open would outlive the page it asks about.
    if (homeWarning && homeWarning->isVisible())
        homeWarning->close();
    BaseViewWidget::hideEvent(event);
}

// Does nothing when the launcher has no help browser; otherwise helpPageName is loaded into it as
// a relative URL.
void WizardViewWidget::onHelpButtonClicked()
{
    QTextBrowser* help = BaseLauncherView::helpWidget();
    if (!help)
        return;
    help->setSource(QUrl(helpPageName));
    // Opened every time in front and with the keys, whatever closed or minimised it before.
    if (help->isMinimized())
        help->showNormal();
    help->show();
    help->raise();
    help->activateWindow();
}

// Only opens the confirmation; going home happens when the view emits sgBVHomeClicked.
void WizardViewWidget::onHomeButtonClicked()
{
    homeWarning->show();
}

// On a page flagged firstBranchPage, Previous asks the same Home confirmation; otherwise it is
// forwarded as sgBVPreviousPageClicked.
void WizardViewWidget::onPreviousButtonClicked()
{
    if (firstBranchPage)
        onHomeButtonClicked();
    else
        emit sgBVPreviousPageClicked();
}
