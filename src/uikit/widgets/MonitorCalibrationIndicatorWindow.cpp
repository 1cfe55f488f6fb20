/*
 * Builds the panel once in the constructor: a content column centred between two stretches, labels
 * fed through the panel's own signals, hidden meters and progress bar, and a parentless button
 * row. Adding widgets, showing or hiding meters and showing the panel resize it to its layout and
 * call move, which the class overrides to pin it at (0, 0). showEvent puts the button row back at
 * the bottom each time. setToAllowedPosition places the panel through setGeometry instead, and
 * that place lasts until the next move.
 */
#include "MonitorCalibrationIndicatorWindow.h"

#include "ControlResourceHelper.h"
#include "QualityIndicatorRGB.h"
#include "QualityIndicatorV.h"
#include "Utilities.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// Builds one horizontal rule, parented to the panel so that Qt deletes it with the panel; its own
// palette sets the light colour to gray and the window colour to transparent.
QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Light, Qt::gray);
    line->setPalette(palette);
    return line;
}

// QProgressBar takes int, so anything above INT_MAX becomes INT_MAX. For example, where unsigned
// long is 64-bit, 5,000,000,000 gives 2,147,483,647, while 1000 passes unchanged.
int toRange(unsigned long value)
{
    return value > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

void processDeviceEvents()
{
    Utilities::getInstance()->processAllEvents();
}

} // namespace

MonitorCalibrationIndicatorWindow::MonitorCalibrationIndicatorWindow(BaseWizardPageModel* model,
                                                                     QWidget* parent)
    : QFrame(parent, Qt::WindowStaysOnTopHint), pageModel(model)
{
    // Auto-fill paints the black window colour set below over the panel's area instead of leaving
    // the parent showing through.
    setAutoFillBackground(true);
    setFixedWidth(300);
    QPalette panelPalette = palette();
    panelPalette.setColor(QPalette::Window, Qt::black);
    panelPalette.setColor(QPalette::Light, QColor(254, 157, 1));
    setPalette(panelPalette);
    setFrameStyle(QFrame::Box);

    contentLayout = new QVBoxLayout;
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(100);
    outer->addLayout(contentLayout);
    outer->addStretch(100);

    // Once the layout runs, it sets the bar's geometry itself, so the resize to 200 by 20 does not
    // last; the 280-pixel minimum keeps the column at least that wide.
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->resize(200, 20);
    progressBar->setTextVisible(false);
    progressBar->setMinimumWidth(280);
    progressBar->setMaximumWidth(1200);

    quality1D = new QualityIndicatorV(this);
    quality3D = new QualityIndicatorRGB(this);

    // Keeps this placeholder text until setTitle is called; white text stays readable on the black
    // window colour.
    auto* titleLabel = new QLabel(tr("Title"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QPalette titlePalette = titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    titleLabel->setPalette(titlePalette);
    // Picture slots: empty until a picture is set, so no placeholder word shows on the black panel.
    auto* imageLabel = new QLabel(this);
    imageLabel->setObjectName(QStringLiteral("imageLabel"));
    auto* taskLabel = new QLabel(this);
    taskLabel->setObjectName(QStringLiteral("taskLabel"));
    // The setters reach the labels only through these connections. With the default connection
    // type, the label updates at once when the emitter runs in the label's thread; otherwise the
    // update is queued.
    connect(this, &MonitorCalibrationIndicatorWindow::setTitleSignal, titleLabel, &QLabel::setText);
    connect(this, &MonitorCalibrationIndicatorWindow::setImageSignal, imageLabel, &QLabel::setPixmap);
    connect(this, &MonitorCalibrationIndicatorWindow::setTaskSignal, taskLabel, &QLabel::setPixmap);

    contentLayout->setSpacing(0);
    contentLayout->addWidget(titleLabel);
    contentLayout->addSpacing(8);
    contentLayout->addWidget(imageLabel);
    contentLayout->addSpacing(8);
    contentLayout->addWidget(separator(this));
    contentLayout->addWidget(taskLabel);
    contentLayout->addWidget(separator(this));
    contentLayout->addSpacing(8);
    contentLayout->addWidget(quality1D);
    contentLayout->addWidget(quality3D);
    contentLayout->addSpacing(8);
    contentLayout->addWidget(progressBar);

    // The showQuality calls already resize and re-pin the panel. initWizardButtons runs last and
    // leaves the row out of the layout; showEvent adds it.
    progressBar->hide();
    showQuality1D(false);
    showQuality3D(false);
    initWizardButtons();
}

// Once showEvent has put the row into the layout, the row is the panel's child and is deleted with
// it; before that, only this destructor frees it.
MonitorCalibrationIndicatorWindow::~MonitorCalibrationIndicatorWindow()
{
    // Until the window is first shown the button row has no parent.
    if (buttonRow && !buttonRow->parent())
        delete buttonRow;
}

void MonitorCalibrationIndicatorWindow::initWizardButtons()
{
    if (buttonRow)
        return;
    // Created without a parent; adding it to the content layout in showEvent reparents it to the
    // panel.
    buttonRow = new QWidget;
    auto* row = new QHBoxLayout(buttonRow);

    QPixmap picture;
    nextButton = new QPushButton(tr("Next"), buttonRow);
    nextButton->setObjectName(QStringLiteral("nextButton"));
    nextButton->setLayoutDirection(Qt::RightToLeft);
    nextButton->setDefault(true);
    QIcon nextIcon;
    ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("IconNextEnabled"));
    nextIcon.addPixmap(picture, QIcon::Normal);
    ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("IconNextDisabled"));
    nextIcon.addPixmap(picture, QIcon::Disabled);
    nextButton->setIcon(nextIcon);
    // The icon size comes from the disabled picture, the last one loaded into picture.
    nextButton->setIconSize(picture.size());

    backButton = new QPushButton(tr("Back"), buttonRow);
    backButton->setObjectName(QStringLiteral("backButton"));
    QIcon backIcon;
    ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("IconBackEnabled"));
    backIcon.addPixmap(picture, QIcon::Normal);
    ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("IconBackDisabled"));
    backIcon.addPixmap(picture, QIcon::Disabled);
    backButton->setIcon(backIcon);
    backButton->setIconSize(picture.size());

    row->addWidget(backButton);
    row->addWidget(nextButton);

    // The clicks are forwarded as the panel's own signals, so pages connect to the panel rather
    // than to the buttons.
    connect(backButton, &QPushButton::clicked, this,
            &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked);
    connect(nextButton, &QPushButton::clicked, this, &MonitorCalibrationIndicatorWindow::sgNextPageClicked);
}

// Resizes to the layout's size hint, re-pins at (0, 0) through the overridden move, then runs
// Utilities' processAllEvents.
void MonitorCalibrationIndicatorWindow::relayout()
{
    adjustSize();
    move(pos());
    processDeviceEvents();
}

void MonitorCalibrationIndicatorWindow::setTitle(const QString& title)
{
    emit setTitleSignal(title);
}

void MonitorCalibrationIndicatorWindow::setImage(const QPixmap& image)
{
    emit setImageSignal(image);
}

void MonitorCalibrationIndicatorWindow::setTask(const QPixmap& task)
{
    emit setTaskSignal(task);
}

// The widget goes below everything already in the column, including the button row once that has
// been added; the next showEvent moves the row back under it.
void MonitorCalibrationIndicatorWindow::addWidget(QWidget* widget)
{
    contentLayout->addWidget(widget);
    relayout();
    update();
}

void MonitorCalibrationIndicatorWindow::showProgressBar(bool show)
{
    progressBar->setVisible(show);
}

// Sets the range first, because QProgressBar leaves its value unchanged when given one outside the
// current range.
void MonitorCalibrationIndicatorWindow::setProgressValue(unsigned long value, unsigned long maximum)
{
    progressBar->setRange(0, toRange(maximum));
    progressBar->setValue(toRange(value));
}

void MonitorCalibrationIndicatorWindow::setQuality1D(double value)
{
    quality1D->setQualityLevel(value);
    showQuality1D(true);
}

void MonitorCalibrationIndicatorWindow::setQuality3D(double r, double g, double b)
{
    quality3D->setQualityLevelR(r);
    quality3D->setQualityLevelG(g);
    quality3D->setQualityLevelB(b);
    showQuality3D(true);
}

// Only the first showing calls move, tracked by quality1DPlaced; hiding always resizes and
// re-pins. Both paths end with processAllEvents.
void MonitorCalibrationIndicatorWindow::showQuality1D(bool show)
{
    if (show) {
        quality1D->setVisible(true);
        quality1D->adjustSize();
        quality1D->repaint();
        adjustSize();
        if (!quality1DPlaced) {
            move(pos());
            quality1DPlaced = true;
        }
    } else {
        quality1D->hide();
        adjustSize();
        move(pos());
    }
    processDeviceEvents();
}

void MonitorCalibrationIndicatorWindow::showQuality3D(bool show)
{
    if (show)
        quality3D->setVisible(true);
    else
        quality3D->hide();
    relayout();
}

void MonitorCalibrationIndicatorWindow::setBackEnable(bool enable)
{
    backButton->setEnabled(enable);
}

void MonitorCalibrationIndicatorWindow::setNextEnable(bool enable)
{
    nextButton->setEnabled(enable);
}

// Compares half of allowed's width and height with avoid's centre and picks the opposite corner.
// Example: allowed 0,0 1920x1080, avoid 0,0 800x600, panel 300 wide. Since 960 > 400, x = 1919 -
// 299 - 10 = 1610; since 540 > 300, y is 20 above the bottom. setGeometry skips the overridden
// move.
void MonitorCalibrationIndicatorWindow::setToAllowedPosition(QRect allowed, QRect avoid)
{
    adjustSize();
    const QRect frame = frameGeometry();
    const int frameWidth = frame.right() - frame.left();
    const int frameHeight = frame.bottom() - frame.top();

    int x = allowed.left() + 10;
    if (allowed.width() * 0.5 > avoid.left() + avoid.width() * 0.5)
        x = allowed.right() - frameWidth - 10;
    int y = allowed.top() + 35;
    if (allowed.height() * 0.5 > avoid.top() + avoid.height() * 0.5)
        y = allowed.bottom() - frameHeight - 20;
    setGeometry(x, y, width(), height());
}

// Any requested position becomes (0, 0) in the parent. QWidget::move is not virtual, so a call
// through a QWidget pointer does not reach this.
void MonitorCalibrationIndicatorWindow::move(const QPoint&)
{
    QFrame::move(0, 0);
}

void MonitorCalibrationIndicatorWindow::move(int x, int y)
{
    move(QPoint(x, y));
}

// Accepting press and move events keeps them from propagating to the parent widget.
void MonitorCalibrationIndicatorWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MonitorCalibrationIndicatorWindow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void MonitorCalibrationIndicatorWindow::enterEvent(QEnterEvent* event)
{
    setCursor(Qt::SizeAllCursor);
    QFrame::enterEvent(event);
}

void MonitorCalibrationIndicatorWindow::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Keep the buttons below everything the page added since the last showing.
    contentLayout->removeWidget(buttonRow);
    addWidget(buttonRow);
    // A widget put into a layout is shown only later, from the event loop; show the row now so that
    // the window's size makes room for it.
    buttonRow->show();
    // Invalidating makes the layout count the now visible row, so adjustSize grows the panel to
    // fit it; the resize inside addWidget ran while the row was hidden.
    contentLayout->invalidate();
    adjustSize();
    move(pos());
}
