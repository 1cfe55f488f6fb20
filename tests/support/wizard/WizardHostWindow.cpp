/*
 * Lays out a launcher window whose stacked widget holds three pages: the wizard frame (a header
 * column with device picture and header area, a side panel with a scrolling page list, the branch
 * page area and the footer), a custom page holder, and a disabled reload page that is current at
 * start. The constructor records these regions, the help window and a full-screen backdrop in
 * mAreas, which page views read to place themselves. The static applyLook sets a Fusion style,
 * palette and font for the whole application unless a GaldraStyle is already installed.
 */
#include "WizardHostWindow.h"

#include "GaldraStyle.h"
#include "WindowPositionModel.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Installs a vertical layout with no spacing and no margins on widget, and returns it so children
// can be added.
QVBoxLayout* tightColumn(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The stylesheet selects by object name: header, side panel and branch widget become white
// bordered boxes, the branch widget gets mirrored side margins so the gap between the columns is
// even, and the footer is flat grey.
const char HOST_STYLE[] = R"(
QGroupBox#headerWidget, QGroupBox#sidePanel, QWidget#branchWidget {
    background: #FFFFFF; border: 1px solid #D0D5DD; border-radius: 6px; margin: 6px 3px 0px 6px;
}
QWidget#branchWidget { margin: 6px 6px 0px 3px; }
QGroupBox#footerArea { background: #F3F4F6; border: none; margin: 0px; }
QLabel#headerDevicePict { color: #5B6474; }
)";

} // namespace

WizardHostWindow::WizardHostWindow(QWidget* parent) : BaseLauncherView(parent)
{
    setObjectName(QStringLiteral("StandardLauncher"));
    setWindowTitle(QStringLiteral("Profile My Display & Projector"));
    setFixedSize(WindowPositionModel::mainWindowSize());
    setMouseTracking(true);
    setStyleSheet(QString::fromLatin1(HOST_STYLE));

    QVBoxLayout* windowLayout = tightColumn(this);
    auto* menuBarBox = new QGroupBox(this);
    menuBarBox->setObjectName(QStringLiteral("menuBarBox"));
    menuBarBox->setAlignment(Qt::AlignRight);
    // The menu bar box stays in the layout but hidden, so it takes no space.
    menuBarBox->hide();
    windowLayout->addWidget(menuBarBox);

    mStack = new QStackedWidget(this);
    mStack->setObjectName(QStringLiteral("stackedWidget"));
    mStack->setMinimumSize(980, 660);
    windowLayout->addWidget(mStack);

    // wizardPages is created without a parent; addWidget on the stack reparents it later.
    auto* wizardPages = new QWidget;
    wizardPages->setObjectName(QStringLiteral("wizardPages"));
    QVBoxLayout* pagesLayout = tightColumn(wizardPages);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);

    auto* headerWidget = new QGroupBox(wizardPages);
    headerWidget->setObjectName(QStringLiteral("headerWidget"));
    // Header and side panel share the fixed 240-pixel width, so the left column lines up.
    headerWidget->setFixedWidth(240);
    headerWidget->setMinimumHeight(140);
    headerWidget->setMaximumHeight(240);
    auto* headerLayout = new QVBoxLayout(headerWidget);
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(20, 10, 20, 10);
    auto* headerDevicePict = new QLabel(headerWidget);
    headerDevicePict->setObjectName(QStringLiteral("headerDevicePict"));
    headerDevicePict->setAlignment(Qt::AlignCenter);
    auto* headerArea = new QWidget(headerWidget);
    headerArea->setObjectName(QStringLiteral("headerArea"));
    headerLayout->addWidget(headerDevicePict);
    headerLayout->addWidget(headerArea);
    column->addWidget(headerWidget);

    auto* sidePanel = new QGroupBox(wizardPages);
    sidePanel->setObjectName(QStringLiteral("sidePanel"));
    sidePanel->setFixedWidth(240);
    sidePanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* sideLayout = new QVBoxLayout(sidePanel);
    sideLayout->setSpacing(0);
    sideLayout->setContentsMargins(20, 20, 20, 20);
    // A list longer than the panel scrolls.
    auto* pageListScroll = new QScrollArea(sidePanel);
    pageListScroll->setObjectName(QStringLiteral("pageListScroll"));
    pageListScroll->setFrameShape(QFrame::NoFrame);
    pageListScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageListScroll->setWidgetResizable(true);
    auto* pageListFrame = new QWidget;
    pageListFrame->setObjectName(QStringLiteral("pageListFrame"));
    QVBoxLayout* frameLayout = tightColumn(pageListFrame);
    auto* pageListArea = new QWidget(pageListFrame);
    pageListArea->setObjectName(QStringLiteral("pageListArea"));
    frameLayout->addWidget(pageListArea);
    // The expanding spacer under the page list pushes the list to the top of the scroll area.
    frameLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pageListScroll->setWidget(pageListFrame);
    // With autofill off on both viewport and frame, the side panel's styled background shows
    // through the scroll area.
    pageListScroll->viewport()->setAutoFillBackground(false);
    pageListFrame->setAutoFillBackground(false);
    sideLayout->addWidget(pageListScroll);
    column->addWidget(sidePanel);
    row->addLayout(column);

    auto* branchWidget = new QWidget(wizardPages);
    branchWidget->setObjectName(QStringLiteral("branchWidget"));
    // A plain QWidget paints its stylesheet background only with WA_StyledBackground set.
    branchWidget->setAttribute(Qt::WA_StyledBackground);
    branchWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The returned layout is not kept: pages added to branchWidget use the layout installed here.
    tightColumn(branchWidget);
    row->addWidget(branchWidget);
    pagesLayout->addLayout(row);

    auto* footerArea = new QGroupBox(wizardPages);
    footerArea->setObjectName(QStringLiteral("footerArea"));
    pagesLayout->addWidget(footerArea);

    auto* customPages = new QWidget;
    customPages->setObjectName(QStringLiteral("customPages"));
    auto* reloadPage = new QWidget;
    reloadPage->setObjectName(QStringLiteral("reloadPage"));
    reloadPage->setEnabled(false);
    mStack->addWidget(wizardPages);
    mStack->addWidget(customPages);
    mStack->addWidget(reloadPage);
    // Index 2 is the reload page, so the stack shows it until something switches to wizard or
    // custom pages.
    mStack->setCurrentIndex(2);

    createHelpWindow();
    // The backdrop has no parent, so it is a separate top-level window that the destructor must
    // delete.
    mBackdrop = new QWidget;
    mBackdrop->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    mBackdrop->setWindowState(Qt::WindowFullScreen);
    mBackdrop->setAutoFillBackground(true);
    mBackdrop->setBackgroundRole(QPalette::Dark);

    mAreas.footerArea = footerArea;
    mAreas.headerArea = headerArea;
    mAreas.pageListArea = pageListArea;
    // The page title area and the page list are the same widget, so step titles appear in the side
    // panel list, where the driver's sidePanelTitles reads them.
    mAreas.pageTitleArea = pageListArea;
    mAreas.headerDevicePicture = headerDevicePict;
    mAreas.branchPageArea = branchWidget;
    mAreas.launcherView = this;
    // mHelpWindow is valid here only because createHelpWindow has already run above.
    mAreas.helpWindow = mHelpWindow;
    mAreas.stackedWidget = mStack;
    mAreas.fullScreenBackdrop = mBackdrop;
}

WizardHostWindow::~WizardHostWindow()
{
    // The backdrop is deleted explicitly because it has no parent; the help window is released
    // through destroyHelpWindow.
    delete mBackdrop;
    destroyHelpWindow();
}

void WizardHostWindow::applyLook()
{
    // The application style brings its own palette and fonts.
    if (qobject_cast<GaldraStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette;
    const QColor window(0xF3, 0xF4, 0xF6);
    const QColor panel(0xFF, 0xFF, 0xFF);
    const QColor text(0x1D, 0x23, 0x30);
    const QColor secondary(0x5B, 0x64, 0x74);
    const QColor border(0xD0, 0xD5, 0xDD);
    const QColor accent(0x1F, 0x6F, 0xEB);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, panel);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, panel);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    // Light and Dark both take the secondary grey, and Midlight and Mid both take the border
    // colour.
    palette.setColor(QPalette::Light, secondary);
    palette.setColor(QPalette::Midlight, border);
    palette.setColor(QPalette::Mid, border);
    palette.setColor(QPalette::Dark, secondary);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, panel);
    // Disabled text in all three roles uses the border colour darkened by darker(130), which
    // divides its brightness by 1.3.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, border.darker(130));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, border.darker(130));
    palette.setColor(QPalette::Disabled, QPalette::Text, border.darker(130));
    QApplication::setPalette(palette);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    QApplication::setFont(font);
}
