/*
 * Implements the help window as a top-level QTextBrowser. A navigation bar, a child of the
 * browser, sits in a top viewport margin of BAR_HEIGHT and is re-placed after every resize. The
 * Back and Forward buttons enable themselves from the browser's history signals, and each source
 * change retitles the window. A missing HTML page is logged and replaced by a generated page. The
 * window is centred over its anchor on its first visible show, and Escape hides it.
 */
#include "HelpBrowser.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "WindowPlacer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int BAR_HEIGHT = 40;

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Makes it a separate window even when it is given a parent.
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Help"));
    setAccessibleName(tr("Help"));
    // Links are not handed to the desktop; the browser follows them itself, so they go through
    // loadResource.
    setOpenExternalLinks(false);

    // The bar stands in the margin above the page, inside the browser's frame.
    mBar = new QWidget(this);
    mBar->setObjectName(QStringLiteral("helpNavigation"));
    // The bar is filled with the window colour so it stays opaque above the page.
    mBar->setAutoFillBackground(true);
    mBar->setBackgroundRole(QPalette::Window);
    auto* layout = new QHBoxLayout(mBar);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    mBack = new QPushButton(tr("Back"), mBar);
    mBack->setObjectName(QStringLiteral("helpBack"));
    mBack->setEnabled(false);
    // Keeps Return from pressing Back or Forward as a default button.
    mBack->setAutoDefault(false);
    mForward = new QPushButton(tr("Forward"), mBar);
    mForward->setObjectName(QStringLiteral("helpForward"));
    mForward->setEnabled(false);
    mForward->setAutoDefault(false);
    layout->addWidget(mBack);
    layout->addWidget(mForward);
    layout->addStretch(1);
    // The top margin keeps the page out of the strip the bar covers; its height equals the bar's.
    setViewportMargins(0, BAR_HEIGHT, 0, 0);

    connect(mBack, &QPushButton::clicked, this, &QTextBrowser::backward);
    connect(mForward, &QPushButton::clicked, this, &QTextBrowser::forward);
    // Both buttons start disabled and then follow whether the history allows a step.
    connect(this, &QTextBrowser::backwardAvailable, mBack, &QWidget::setEnabled);
    connect(this, &QTextBrowser::forwardAvailable, mForward, &QWidget::setEnabled);
    connect(this, &QTextBrowser::sourceChanged, this, &HelpBrowser::onSourceChanged);
    placeBar();
}

void HelpBrowser::setAnchorWindow(QWidget* anchor)
{
    mAnchor = anchor;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    // Images, style sheets and pages that were found pass through unchanged; only a missing HTML
    // page is replaced.
    if (type != QTextDocument::HtmlResource || resource.isValid())
        return resource;
    // Not an empty window: the page says what is missing and where it was looked for.
    const QString folders = searchPaths().join(QStringLiteral(", "));
    Logger::getInstance(DISPLAY_LOGGER)
        ->error(TANDREL_SOURCE_LOCATION,
                QStringLiteral("Help page \"%1\" not found in %2.").arg(name.toString(), folders));
    // Each text is HTML-escaped, so a name holding '<' or '&' shows literally. The <title> becomes
    // documentTitle, so the window reads "Help - Help page not found".
    const QString page =
        QStringLiteral(
            "<html><head><title>%1</title></head><body><h1>%1</h1><p>%2</p><p>%3</p></body></html>")
            .arg(tr("Help page not found").toHtmlEscaped(),
                 tr("The help page \"%1\" could not be found.").arg(name.toString()).toHtmlEscaped(),
                 tr("It was looked for in: %1").arg(folders).toHtmlEscaped());
    return page;
}

void HelpBrowser::showEvent(QShowEvent* event)
{
    // mAnchor is a QPointer, so a deleted anchor reads as null. With no anchor or a hidden one,
    // mPlaced stays false and the next show tries again.
    if (!mPlaced && mAnchor && mAnchor->isVisible()) {
        WindowPlacer::centreOver(*this, *mAnchor);
        mPlaced = true;
    }
    QTextBrowser::showEvent(event);
}

void HelpBrowser::keyPressEvent(QKeyEvent* event)
{
    // Only plain Escape hides the window; Escape with a modifier goes on to the browser.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Hidden, not closed: closing from inside its own key event gave the native window up, and a window
        // manager may then open the next one behind the main window.
        hide();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void HelpBrowser::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    placeBar();
}

void HelpBrowser::placeBar()
{
    const int frame = frameWidth();
    // Offset by the frame on each side: a 600 px wide browser with a 1 px frame gets a bar at (1,
    // 1), 598 by 40.
    mBar->setGeometry(frame, frame, width() - 2 * frame, BAR_HEIGHT);
}

void HelpBrowser::onSourceChanged()
{
    const QString title = documentTitle();
    // A page without a title leaves plain "Help".
    setWindowTitle(title.isEmpty() ? tr("Help") : tr("Help - %1").arg(title));
}
