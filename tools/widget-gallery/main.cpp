// Renders every shared widget in each of its states into PNG sheets, for looking at them.
//
//   widget-gallery <output folder>
//
// The pictures and the skin come from the Images folder of the build (TANDREL_RUNTIME_DIR); the sheets
// are drawn under the application style, as the program shows them.

#include "CarrovaerDisplayButton.h"
#include "ControlResourceHelper.h"
#include "DisplayMonitorNameWidget.h"
#include "GaldraStyle.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PaletteWidget.h"
#include "PatchColumnWidget.h"
#include "PathHandler.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuSmallButtonWidget.h"
#include "QualityIndicatorH.h"
#include "QualityIndicatorRGB.h"
#include "QualityIndicatorV.h"
#include "SplashScreen.h"
#include "TransparentSplashScreen.h"
#include "VideoWidget.h"
#include "WideWrapLabel.h"
#include "WrapCheckBox.h"
#include "WrapRadioButton.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <functional>

namespace {

// Shared colours: kWindow is the default sheet background, kText the heading colour on light
// sheets and the ground of the start picture, kSecondary the caption colour on light sheets, and
// kAccent the square drawn on the start picture.
const QColor kWindow(0xF3, 0xF4, 0xF6);
const QColor kText(0x1D, 0x23, 0x30);
const QColor kSecondary(0x5B, 0x64, 0x74);
const QColor kAccent(0x1F, 0x6F, 0xEB);

// A sheet of captioned cells, saved as one PNG.
class Sheet
{
public:
    Sheet(const QString& title, int columns, const QColor& background = kWindow) : mColumns(columns)
    {
        // Without auto-fill the Window colour set below would not be painted, and grab() would
        // show the style's own background instead of the chosen one.
        mRoot.setAutoFillBackground(true);
        QPalette palette = mRoot.palette();
        palette.setColor(QPalette::Window, background);
        mRoot.setPalette(palette);
        auto* column = new QVBoxLayout(&mRoot);
        column->setContentsMargins(24, 20, 24, 24);
        column->setSpacing(16);
        auto* heading = new QLabel(title);
        heading->ensurePolished(); // the style sets every font's size when it polishes
        QFont font = heading->font();
        font.setPointSizeF(16);
        font.setBold(true);
        heading->setFont(font);
        // The heading colour follows the background's lightness: Qt::black (lightness 0) gets a
        // white heading, while the default background gets kText.
        heading->setPalette(textPalette(background.lightness() < 128 ? Qt::white : kText));
        column->addWidget(heading);
        mGrid = new QGridLayout;
        mGrid->setHorizontalSpacing(28);
        mGrid->setVerticalSpacing(18);
        column->addLayout(mGrid);
        // The stretch under the grid keeps rows at their natural height when the sheet is taller
        // than its content.
        column->addStretch();
        // Captions follow the same lightness test as the heading, so the black quality-meter sheet
        // gets light captions and every other sheet gets kSecondary.
        mCaptionColour = background.lightness() < 128 ? QColor(0xB8, 0xBF, 0xCA) : kSecondary;
    }

    // Adds a widget under a caption; the widget becomes the sheet's.
    void add(const QString& caption, QWidget* widget, int columnSpan = 1)
    {
        // Each cell is its own widget with the caption above the content, so a grid cell holds one
        // item; the layouts reparent the widget to the cell and the cell to mRoot, so mRoot owns
        // them all.
        auto* cell = new QWidget;
        auto* layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* label = new QLabel(caption);
        label->setPalette(textPalette(mCaptionColour));
        layout->addWidget(label);
        layout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch();
        // The grid position comes from the running index: with 2 columns, the fourth cell (index
        // 3) lands in row 3 / 2 = 1, column 3 % 2 = 1.
        mGrid->addWidget(cell, mIndex / mColumns, mIndex % mColumns, 1, columnSpan,
                         Qt::AlignLeft | Qt::AlignTop);
        // A spanning cell uses up as many slots as it spans, so the next cell starts after it.
        mIndex += columnSpan;
        mCells << widget;
    }

    QWidget& root() { return mRoot; }

    // Shows the sheet, lets it settle, runs the state changes that need a shown widget, and saves it.
    bool save(const QString& path, const std::function<void()>& afterShow = {})
    {
        // Sizing before show() gives the window its content size at first display; the second
        // adjustSize below picks up any size change made by afterShow.
        mRoot.adjustSize();
        mRoot.show();
        settle();
        if (afterShow)
            afterShow();
        mRoot.adjustSize();
        settle();
        // The sheet is captured with grab(), so only mRoot's area is saved; the result is false
        // when the PNG cannot be written.
        return mRoot.grab().save(path, "PNG");
    }

    // One processEvents pass can post new events such as layout requests and repaints; several
    // passes let those be handled too before a grab.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

private:
    // Starts from a default palette and changes only WindowText, the role QLabel uses for its
    // text.
    static QPalette textPalette(const QColor& colour)
    {
        QPalette palette;
        palette.setColor(QPalette::WindowText, colour);
        return palette;
    }

    // The root widget is a member, so destroying the Sheet deletes every cell and widget added to
    // it.
    QWidget mRoot;
    QGridLayout* mGrid = nullptr;
    int mColumns;
    // Next free slot in row-major order, counting spans.
    int mIndex = 0;
    QList<QWidget*> mCells;
    QColor mCaptionColour;
};

// main uses a null result from this helper to tell that the widget pictures are missing.
QPixmap picture(const QString& name)
{
    QPixmap pixmap;
    ControlResourceHelper::loadImagePixmapFromFile(pixmap, name);
    return pixmap;
}

// Marks the widget as under the mouse without a real pointer, so the style paints its hover look;
// update() asks for the repaint.
void hover(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, true);
    widget->update();
}

bool menuButtons(const QString& folder)
{
    Sheet sheet(QStringLiteral("Menu buttons"), 2);
    const QString title = QStringLiteral("Profile My Display");
    const QString description =
        QStringLiteral("Create a display profile to accurately view colors on your display.");
    // Hover can only be faked once the buttons are shown, so these are collected now and marked in
    // the afterShow step.
    QList<FancyButtonWidget*> toHover;
    auto* normal = new PhotoMenuLargeButtonWidget(QStringLiteral("Display"), title, description);
    sheet.add(QStringLiteral("Large: normal"), normal);
    auto* hovered =
        new PhotoMenuLargeButtonWidget(QStringLiteral("Printer"), QStringLiteral("Profile My Printer"),
                                       QStringLiteral("Create a printer profile to accurately "
                                                      "reproduce colors on your printer."));
    sheet.add(QStringLiteral("Large: hover"), hovered);
    toHover << hovered;
    auto* pressed = new PhotoMenuLargeButtonWidget(
        QStringLiteral("DisplayPrinter"), QStringLiteral("Match My Printer to My Display"),
        QStringLiteral(
            "Create both a display and printer profile to achieve screen to print color matching."));
    // setDown keeps the button drawn pressed with no mouse click.
    pressed->setDown(true);
    sheet.add(QStringLiteral("Large: pressed"), pressed);
    auto* disabled = new PhotoMenuLargeButtonWidget(
        QStringLiteral("Projector"), QStringLiteral("Profile My Projector"),
        QStringLiteral("Create a display profile to accurately view colors on your projector."));
    disabled->setEnabled(false);
    sheet.add(QStringLiteral("Large: disabled"), disabled);

    auto* smallNormal = new PhotoMenuSmallButtonWidget(QStringLiteral("Photo Tintrix"));
    sheet.add(QStringLiteral("Small: normal"), smallNormal);
    auto* smallHover = new PhotoMenuSmallButtonWidget(QStringLiteral("DigitalCarrova"));
    sheet.add(QStringLiteral("Small: hover"), smallHover);
    toHover << smallHover;
    auto* smallPressed = new PhotoMenuSmallButtonWidget(QStringLiteral("Photo Tintrix"));
    smallPressed->setDown(true);
    sheet.add(QStringLiteral("Small: pressed"), smallPressed);
    auto* smallDisabled = new PhotoMenuSmallButtonWidget(QStringLiteral("DigitalCarrova"));
    smallDisabled->setEnabled(false);
    sheet.add(QStringLiteral("Small: disabled"), smallDisabled);

    auto* tick = new CarrovaerDisplayButton;
    tick->setText(QString(), true);
    sheet.add(QStringLiteral("Display button: profiled"), tick);
    auto* cross = new CarrovaerDisplayButton;
    sheet.add(QStringLiteral("Display button: not profiled"), cross);

    // The lambda captures by reference, which holds because save() calls it before returning.
    return sheet.save(folder + QStringLiteral("/menu-buttons.png"), [&] {
        for (FancyButtonWidget* button : std::as_const(toHover))
            hover(button);
    });
}

bool qualityMeters(const QString& folder)
{
    // A black background, which also switches the heading and captions to light colours.
    Sheet sheet(QStringLiteral("Quality meters"), 3, Qt::black);
    const struct
    {
        const char* caption;
        double value;
        bool set;
    } oneValue[] = {{"No value yet", 0.0, false},
                    {"-0.6: turn up", -0.6, true},
                    {"0.05: on target", 0.05, true},
                    {"0.4: turn down", 0.4, true},
                    {"3.5: clamped to the top", 3.5, true}};
    for (const auto& item : oneValue) {
        auto* meter = new QualityIndicatorV;
        meter->setIndicatorImages(QStringLiteral("Contrast1.png"), QStringLiteral("Contrast2.png"));
        // Entries with set false never receive a level, to show the meter's look before any
        // measurement.
        if (item.set)
            meter->setQualityLevel(item.value);
        sheet.add(QLatin1String(item.caption), meter);
    }
    auto* brightness = new QualityIndicatorV;
    brightness->setIndicatorImages(QStringLiteral("Brightness1.png"), QStringLiteral("Brightness2.png"));
    brightness->setQualityLevel(-0.08);
    sheet.add(QStringLiteral("Brightness pictures, -0.08"), brightness);

    auto* rgb = new QualityIndicatorRGB;
    rgb->setQualityLevelR(0.5);
    rgb->setQualityLevelG(-0.01);
    rgb->setQualityLevelB(-0.4);
    sheet.add(QStringLiteral("RGB: 0.5, -0.01, -0.4"), rgb);
    auto* rgbTarget = new QualityIndicatorRGB;
    rgbTarget->setQualityLevelR(0.02);
    rgbTarget->setQualityLevelG(0.03);
    rgbTarget->setQualityLevelB(-0.03);
    sheet.add(QStringLiteral("RGB: 0.02, 0.03, -0.03"), rgbTarget);
    auto* horizontal = new QualityIndicatorH(QStringLiteral("Contrast"));
    horizontal->setQualityLevel(-0.6);
    sheet.add(QStringLiteral("Horizontal: -0.6"), horizontal);
    return sheet.save(folder + QStringLiteral("/quality-meters.png"));
}

bool indicatorWindow(const QString& folder)
{
    Sheet sheet(QStringLiteral("Measurement indicator window"), 2);
    // Each view is a fixed 420 by 760 area filled with one colour; the indicator window is given
    // the view, and the view, not the window, goes into the sheet.
    const auto makeView = [](const QColor& patch) {
        auto* view = new QWidget;
        view->setFixedSize(420, 760);
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, patch);
        view->setPalette(palette);
        return view;
    };

    QWidget* view = makeView(QColor(128, 128, 128));
    auto* window = new MonitorCalibrationIndicatorWindow(nullptr, view);
    window->setTitle(QStringLiteral("Profile My Display"));
    window->setImage(picture(QStringLiteral("PhotoButtonDisplayNormal")));
    window->setTask(picture(QStringLiteral("Contrast1")));
    window->quality1DMeter()->setIndicatorImages(QStringLiteral("Contrast1.png"),
                                                 QStringLiteral("Contrast2.png"));
    auto* message = new QLabel(QStringLiteral("Measurement in progress. Please wait..."));
    message->setWordWrap(true);
    QPalette white = message->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    message->setPalette(white);
    window->addWidget(message);
    // The level is set after the meter's pictures, so the meter is drawn with the contrast images
    // chosen above.
    window->setQuality1D(-0.3);
    window->showProgressBar(true);
    window->setProgressValue(3, 8);
    sheet.add(QStringLiteral("Contrast: meter, progress, Back and Next"), view);

    QWidget* view3 = makeView(QColor(235, 235, 235));
    auto* window3 = new MonitorCalibrationIndicatorWindow(nullptr, view3);
    window3->setTitle(QStringLiteral("Profile My Display"));
    window3->setTask(picture(QStringLiteral("Brightness1")));
    window3->setQuality3D(0.01, 0.3, -0.2);
    window3->setNextEnable(false);
    sheet.add(QStringLiteral("RGB meter, Next disabled"), view3);

    // The indicator windows are shown only from afterShow, once their views are on screen and
    // settled and before the second resize and the grab.
    const bool ok = sheet.save(folder + QStringLiteral("/indicator-window.png"), [&] {
        window->show();
        window3->show();
    });
    return ok;
}

// outOfGamut is an index into the five colours; -1 matches none, so every patch is in gamut, and 2
// flags the third.
QList<PatchInfo> spotColours(int outOfGamut)
{
    const QList<QColor> colours = {QColor(0xD7, 0x26, 0x3D), QColor(0x00, 0x85, 0x7C),
                                   QColor(0xF2, 0xA9, 0x00), QColor(0x3B, 0x2A, 0x8C),
                                   QColor(0x1E, 0x90, 0xFF)};
    QList<PatchInfo> list;
    for (int i = 0; i < colours.size(); ++i) {
        PatchInfo patch(colours.at(i));
        patch.outOfGamut = i == outOfGamut;
        list << patch;
    }
    return list;
}

bool palettes(const QString& folder)
{
    Sheet sheet(QStringLiteral("Spot-colour palette"), 1);
    sheet.add(QStringLiteral("Empty"), new PaletteWidget(5));
    auto* full = new PaletteWidget(5);
    full->onColorsChanged(spotColours(-1));
    sheet.add(QStringLiteral("Five colours"), full);
    auto* selected = new PaletteWidget(5);
    selected->onColorsChanged(spotColours(2));
    sheet.add(QStringLiteral("Third colour out of gamut, second selected"), selected);
    auto* partial = new PaletteWidget(5);
    // mid(0, 2) keeps the first two patches, the first of them flagged.
    partial->onColorsChanged(spotColours(0).mid(0, 2));
    sheet.add(QStringLiteral("Two colours, first out of gamut"), partial);
    return sheet.save(folder + QStringLiteral("/palette.png"), [&] {
        // The press is built in the palette's own coordinates (local and global positions are
        // equal) and sent after show, when the widget has its final geometry; sendEvent delivers
        // it at once, before the grab.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(120, 47), QPointF(120, 47), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(selected, &press);
    });
}

bool patchColumns(const QString& folder)
{
    Sheet sheet(QStringLiteral("Patch columns"), 4);
    const struct
    {
        const char* caption;
        ColumnState state;
    } states[] = {{"Waiting", ColumnWaiting},
                  {"Current (style's frame)", ColumnCurrent},
                  {"Failed (style's frame)", ColumnFailed},
                  {"Done", ColumnDone}};
    int column = 0;
    for (const auto& item : states) {
        auto* widget =
            new PatchColumnWidget(8, 44, 26, 8, 6, 10, column % 2 == 0, QString::number(column + 1));
        for (int k = 0; k < 8; ++k)
            widget->setPatchColor(k, QColor::fromHsv((k * 45 + column * 20) % 360, 170, 220));
        widget->setColumnState(item.state);
        sheet.add(QLatin1String(item.caption), widget);
        ++column;
    }
    return sheet.save(folder + QStringLiteral("/patch-columns.png"));
}

bool smallWidgets(const QString& folder)
{
    Sheet sheet(QStringLiteral("Small widgets"), 2);
    const QString longText = QStringLiteral(
        "Your display's color capabilities may change over time. For this reason, TandrelStudio can be set "
        "to automatically remind you to re-profile your display at regular intervals.");

    // The label sits in a fixed-width box with no margins, so it wraps at exactly that width; the
    // two boxes show the same text at 260 and 420.
    auto* narrowBox = new QWidget;
    narrowBox->setFixedWidth(260);
    auto* narrowLayout = new QVBoxLayout(narrowBox);
    narrowLayout->setContentsMargins(0, 0, 0, 0);
    narrowLayout->addWidget(new WideWrapLabel(longText));
    sheet.add(QStringLiteral("Wrapping label, 260 wide"), narrowBox);

    auto* wideBox = new QWidget;
    wideBox->setFixedWidth(420);
    auto* wideLayout = new QVBoxLayout(wideBox);
    wideLayout->setContentsMargins(0, 0, 0, 0);
    wideLayout->addWidget(new WideWrapLabel(longText));
    sheet.add(QStringLiteral("Wrapping label, 420 wide"), wideBox);

    auto* checks = new QWidget;
    checks->setFixedWidth(300);
    auto* checkLayout = new QVBoxLayout(checks);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char* text;
        bool checked;
        bool enabled;
    } boxes[] = {{"Remind me to re-profile this display every", false, true},
                 {"Enable ambient light monitoring and check every", true, true},
                 {"Disabled and checked: not available for this display", true, false}};
    for (const auto& item : boxes) {
        auto* box = new WrapCheckBox;
        // The text goes through the public textLabel member rather than a setText call on the box.
        box->textLabel->setText(QLatin1String(item.text));
        box->setChecked(item.checked);
        box->setEnabled(item.enabled);
        checkLayout->addWidget(box);
    }
    sheet.add(QStringLiteral("Wrapping check boxes"), checks);

    auto* radios = new QWidget;
    radios->setFixedWidth(300);
    auto* radioLayout = new QVBoxLayout(radios);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    const char* radioTexts[] = {"Use the measured white point of the display", "Use a standard white point",
                                "Disabled: match another display's profile"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new WrapRadioButton;
        radio->textLabel->setText(QLatin1String(radioTexts[i]));
        // Only the first radio button starts checked, and the third is disabled.
        radio->setChecked(i == 0);
        radio->setEnabled(i != 2);
        radioLayout->addWidget(radio);
    }
    sheet.add(QStringLiteral("Wrapping radio buttons"), radios);

    auto* video = new VideoWidget;
    video->videoName = QStringLiteral("1B");
    sheet.add(QStringLiteral("Video link"), video);
    // This link gets no videoName, so only its disabled state differs from the first.
    auto* videoOff = new VideoWidget;
    videoOff->setEnabled(false);
    sheet.add(QStringLiteral("Video link, disabled"), videoOff);

    auto* tile = new DisplayMonitorNameWidget;
    tile->setMonitorPixmap(picture(QStringLiteral("PhotoButtonDisplayNormal")));
    tile->setMonitorName(QStringLiteral("Virtual Lab Display"));
    tile->setCheckedRadio(true);
    sheet.add(QStringLiteral("Monitor tile, chosen"), tile);
    // No picture is set on this tile, to show how it lays out without one.
    auto* bareTile = new DisplayMonitorNameWidget;
    bareTile->setMonitorName(QStringLiteral("Display 2 (no picture)"));
    sheet.add(QStringLiteral("Monitor tile without picture"), bareTile);

    return sheet.save(folder + QStringLiteral("/small-widgets.png"));
}

bool splashScreens(const QString& folder)
{
    // Splash screens are grabbed on their own, not placed on a Sheet; a failure here returns
    // before the start picture is drawn.
    SplashScreen about(picture(QStringLiteral("AboutBox")), QStringLiteral("1.0.0.1"));
    about.show();
    Sheet::settle();
    if (!about.grab().save(folder + QStringLiteral("/about-box.png"), "PNG"))
        return false;
    // A start picture with round corners on a dark ground; the text goes on in white.
    QPixmap ground(420, 200);
    // The pixmap starts fully transparent, so the areas outside the rounded corners stay clear in
    // the saved PNG.
    ground.fill(Qt::transparent);
    {
        // The painter lives in its own scope, so painting ends before the pixmap is handed to the
        // splash screen.
        QPainter painter(&ground);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kText);
        painter.drawRoundedRect(QRectF(0, 0, 420, 200), 12, 12);
        painter.setBrush(kAccent);
        painter.drawRoundedRect(QRectF(24, 24, 56, 56), 8, 8);
    }
    TransparentSplashScreen start(ground, QStringLiteral("Starting TandrelStudio..."),
                                  QRect(100, 150, 296, 24));
    start.show();
    Sheet::settle();
    return start.grab().save(folder + QStringLiteral("/start-picture.png"), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the tool run with no display; it must be chosen before
    // QApplication is built, and a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application owns the style, as at the program's start.
    QApplication::setStyle(new GaldraStyle(QStringLiteral(TANDREL_RUNTIME_DIR "/Images/")));
    QTextStream err(stderr);
    // Exit code 2 marks a usage error and 1 a runtime failure.
    if (app.arguments().size() < 2) {
        err << "usage: widget-gallery <output folder>\n";
        return 2;
    }
    const QString folder = app.arguments().at(1);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << "\n";
        return 1;
    }
    // Both image paths must be set before the first picture() call, including the check just
    // below.
    ControlResourceHelper::basePath = QStringLiteral(TANDREL_RUNTIME_DIR);
    PathHandler::setPath("IMAGES", QStringLiteral(TANDREL_RUNTIME_DIR "/Images"));
    // One known picture serves as the test that the Images folder is there and readable, so the
    // tool stops early instead of writing sheets with empty images.
    if (picture(QStringLiteral("PhotoButtonNormal")).isNull()) {
        err << "no widget pictures in " << TANDREL_RUNTIME_DIR << "/Images\n";
        return 1;
    }

    // The sheets are written in this order and the loop stops at the first one that fails, so
    // later sheets are not written after an error.
    const std::function<bool(const QString&)> sheets[] = {
        menuButtons, qualityMeters, indicatorWindow, palettes, patchColumns, smallWidgets, splashScreens};
    for (const auto& sheet : sheets) {
        if (!sheet(folder)) {
            err << "cannot write a sheet into " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
