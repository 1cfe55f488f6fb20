/*
 * Full-screen window for the projector-aiming check. It shows the patch colour the model sends and
 * draws a black bar along the edge the model names. When the model reports a white-level failure
 * or an off-centre edge, it paints a grey field with a message panel offering Cancel or Try Again.
 * showPage sizes the bar to the chosen screen, tells the model the page is shown, and starts the
 * white measurement. Every hide unregisters the model's listeners, so leaving the page by cancel,
 * Escape or the end of the run stops any reading in flight.
 */
#include "DisplayProjectorAngleFinderPageView.h"

#include "Utilities.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The grey background shown behind error messages, after the readings have stopped.
const QColor GREY(100, 100, 100);
constexpr int SIDE = 20;
// The message panel sits 200 px above the bottom edge of the screen.
constexpr int BOTTOM = 200;
// The minimum width keeps wrapped rich-text messages from folding into a narrow column.
constexpr int MESSAGE_WIDTH = 520;
// The lab's instrument reads this window from its own rendering (bar and field), whatever lies over it.
constexpr char MEASURED_WINDOW_PROPERTY[] = "screenMeasuredWindow";

QSize screenSize(int index)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // An out-of-range index uses the primary screen. With no screen, QSize() is returned, whose
    // width and height of -1 make paintEvent use the widget's own size.
    QScreen* screen =
        index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

DisplayProjectorAngleFinderPageView::DisplayProjectorAngleFinderPageView(
    BaseWizardPageModel* base, DisplayProjectorAngleFinderPageModel* model,
    BaseWizardPageComponentAreas& areas)
    : BasePreCalPageView(areas), pageModel(model), baseModel(base)
{
    setObjectName(QStringLiteral("DisplayProjectorAngleFinderPage"));
    setAccessibleName(tr("Projector alignment"));
    // The dynamic property marks this window for whatever reads it by that name.
    setProperty(MEASURED_WINDOW_PROPERTY, true);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("alignmentMessagePanel"));
    panel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(0);
    message = new QLabel(panel);
    message->setObjectName(QStringLiteral("alignmentMessage"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::RichText);
    message->setMinimumWidth(MESSAGE_WIDTH);
    textRow->addSpacing(SIDE);
    // Empty widgets on both sides centre the message within the row. The button row does the same.
    textRow->addWidget(new QWidget(panel));
    textRow->addWidget(message);
    textRow->addWidget(new QWidget(panel));
    textRow->addSpacing(SIDE);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(0);
    cancel = new QPushButton(tr("Cancel"), panel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    tryAgain = new QPushButton(tr("Try Again"), panel);
    tryAgain->setObjectName(QStringLiteral("btnTryAgain"));
    buttonRow->addSpacing(SIDE);
    buttonRow->addWidget(new QWidget(panel));
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(tryAgain);
    buttonRow->addWidget(new QWidget(panel));
    buttonRow->addSpacing(SIDE);
    panelLayout->addLayout(textRow);
    panelLayout->addLayout(buttonRow);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(panel);
    layout->addSpacing(BOTTOM);
    // The panel appears only after a failure, so the readings see an unobstructed field.
    panel->hide();

    using Model = DisplayProjectorAngleFinderPageModel;
    using View = DisplayProjectorAngleFinderPageView;
    connect(cancel, &QPushButton::clicked, this, &View::cancelProcess);
    connect(tryAgain, &QPushButton::clicked, this, &View::onStartProcessAgain);
    connect(pageModel, &Model::sgDisplayColor, this, &View::onDisplayColor);
    connect(pageModel, &Model::sgMeasurementsDone, this, &View::onMeasurementDone);
    connect(pageModel, &Model::sgShowNextBarState, this, &View::onNextBarState);
    connect(pageModel, &Model::sgRelocateDevice, this, &View::onRelocateDevice);
    connect(pageModel, &Model::sgWhitePatchFailed, this, &View::onWhitePatchFailed);
}

void DisplayProjectorAngleFinderPageView::showPage(PageAction action)
{
    setWindowState(Qt::WindowFullScreen);
    // As with any QWidget, changing window flags hides the widget. show() further down makes it
    // visible again.
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    const int index = pageModel->getMonitorIndex();
    setWindowPosition(index, false);
    const QSize size = screenSize(index);
    monitorWidth = size.width();
    monitorHeight = size.height();
    // No bar is drawn until the model names an edge, so a bar left over from an earlier run is not
    // shown.
    bar = DisplayProjectorAngleFinderPageModel::NoEdge;
    panel->hide();
    show();
    pageModel->onPageShown(action);
    // The model is told the page is shown before the run starts. If the device check already sent
    // the page back, startChartMeasurement does nothing.
    pageModel->startChartMeasurement();
}

void DisplayProjectorAngleFinderPageView::hideEvent(QHideEvent* event)
{
    BasePreCalPageView::hideEvent(event);
    // Any hide, whether cancel, Escape or the end of the run, stops a reading in flight and
    // detaches the model.
    pageModel->unregisterListeners();
}

void DisplayProjectorAngleFinderPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black is used until the first colour arrives, which replaces the invalid default.
    painter.fillRect(rect(), background.isValid() ? background : QColor(Qt::black));
    const int w = monitorWidth > 0 ? monitorWidth : width();
    const int h = monitorHeight > 0 ? monitorHeight : height();
    QRect area;
    switch (bar) {
    case DisplayProjectorAngleFinderPageModel::TopEdge:
        // The QRect corners are inclusive. For example, with w = 1920, the top bar spans x from 0
        // to 1919 and y from 0 to one less than the bar thickness.
        area = QRect(QPoint(0, 0), QPoint(w - 1, BAR_THICKNESS - 1));
        break;
    case DisplayProjectorAngleFinderPageModel::RightEdge:
        area = QRect(QPoint(w - BAR_THICKNESS, 0), QPoint(w - 1, h - 1));
        break;
    case DisplayProjectorAngleFinderPageModel::BottomEdge:
        area = QRect(QPoint(0, h - BAR_THICKNESS), QPoint(w - 1, h - 1));
        break;
    case DisplayProjectorAngleFinderPageModel::LeftEdge:
        area = QRect(QPoint(0, 0), QPoint(BAR_THICKNESS - 1, h - 1));
        break;
    default:
        // For NoEdge only the background is painted.
        return;
    }
    painter.fillRect(area, Qt::black);
}

void DisplayProjectorAngleFinderPageView::onDisplayColor(QColor color)
{
    background = color;
    // repaint() paints at once, and processAllEvents lets the frame reach the screen before the
    // reading.
    repaint();
    Utilities::getInstance()->processAllEvents();
}

void DisplayProjectorAngleFinderPageView::onNextBarState(
    DisplayProjectorAngleFinderPageModel::Position position)
{
    // The model asks for the edge reading right after this signal, so the bar must be painted
    // before this returns.
    bar = position;
    // On screen before the reading is taken.
    repaint();
    Utilities::getInstance()->processAllEvents();
}

void DisplayProjectorAngleFinderPageView::onRelocateDevice(
    DisplayProjectorAngleFinderPageModel::Position position)
{
    // The bar is cleared so the grey message screen shows no edge.
    bar = DisplayProjectorAngleFinderPageModel::NoEdge;
    showErrorWidget(position);
}

void DisplayProjectorAngleFinderPageView::showGreyScreen()
{
    // The grey field shows the check has stopped and keeps the panel readable.
    background = GREY;
    repaint();
    Utilities::getInstance()->processAllEvents();
}

void DisplayProjectorAngleFinderPageView::onWhitePatchFailed()
{
    showGreyScreen();
    message->setText(
        tr("Tandrel could not detect the projected image. <br>Align Tandrel so that the optics are "
           "pointing at the center of the projected image and then try again."));
    panel->show();
    // Focus on Try Again lets the keyboard restart the check at once.
    tryAgain->setFocus();
}

void DisplayProjectorAngleFinderPageView::showErrorWidget(
    DisplayProjectorAngleFinderPageModel::Position position)
{
    showGreyScreen();
    QString direction;
    // NoEdge leaves the direction empty. The model sends this signal only for a real edge.
    switch (position) {
    case DisplayProjectorAngleFinderPageModel::TopEdge:
        direction = tr("high");
        break;
    case DisplayProjectorAngleFinderPageModel::RightEdge:
        direction = tr("right");
        break;
    case DisplayProjectorAngleFinderPageModel::BottomEdge:
        direction = tr("low");
        break;
    case DisplayProjectorAngleFinderPageModel::LeftEdge:
        direction = tr("left");
        break;
    default:
        break;
    }
    // Sideways edges read "too far right" or "too far left". The top and bottom edges read "too
    // high" or "too low".
    const bool sideways = position == DisplayProjectorAngleFinderPageModel::RightEdge ||
                          position == DisplayProjectorAngleFinderPageModel::LeftEdge;
    const QString first = sideways ? tr("Tandrel is pointing too far %1.  <br>").arg(direction)
                                   : tr("The Tandrel is pointing too %1.  <br>").arg(direction);
    message->setText(first + tr("Align Tandrel until the optics are pointing at the center of the projected "
                                "image and then try again."));
    panel->show();
    tryAgain->setFocus();
}

void DisplayProjectorAngleFinderPageView::onMeasurementDone(bool ok)
{
    // Hiding first unregisters the model's listeners. The call that follows unregisters again,
    // which does nothing when no longer listening.
    hide();
    if (ok)
        pageModel->onNextPageClicked();
    else
        pageModel->onPreviousPageClicked();
}

void DisplayProjectorAngleFinderPageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // When the page is not visible, Escape is swallowed but cancels nothing.
        if (isVisible())
            cancelProcess();
        event->accept();
        return;
    }
    BasePreCalPageView::keyPressEvent(event);
}

void DisplayProjectorAngleFinderPageView::cancelProcess()
{
    hide();
    pageModel->onPreviousPageClicked();
}

void DisplayProjectorAngleFinderPageView::onStartProcessAgain()
{
    // The page stays shown and still listening, so startChartMeasurement clears the old readings
    // and measures white again.
    panel->hide();
    pageModel->startChartMeasurement();
}
