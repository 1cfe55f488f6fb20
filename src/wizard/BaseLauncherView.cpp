#include "BaseLauncherView.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QCloseEvent>
#include <QTextBrowser>

QTextBrowser* BaseLauncherView::mHelpWindow = nullptr;

BaseLauncherView::BaseLauncherView(QWidget* parent) : QWidget(parent) {}

BaseLauncherView::~BaseLauncherView() = default;

void BaseLauncherView::closeEvent(QCloseEvent* event)
{
    if (mHelpWindow)
        mHelpWindow->hide();
    emit sgCloseMainWindow();
    event->accept();
}

QTextBrowser* BaseLauncherView::helpWidget()
{
    if (!mHelpWindow)
        Logger::getInstance(DISPLAY_LOGGER)
            ->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Help widget has not been initialized."));
    return mHelpWindow;
}

void BaseLauncherView::createHelpWindow()
{
    destroyHelpWindow();
    mHelpWindow = new QTextBrowser();
}

void BaseLauncherView::destroyHelpWindow()
{
    delete mHelpWindow;
    mHelpWindow = nullptr;
}
