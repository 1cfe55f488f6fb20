// The chart's print settings where the user meets them, over the chart page in the main window and a CUPS
// server of the test's own: papers too small for a chart column, as sheets or inside the printer's margins,
// are refused and every other paper holds every patch whole inside those margins, everything the chart prints
// stays inside the printable area a driver file states the way real drivers write it, an office server's
// many queues with large driver files do not keep the printer list or the dialog from coming up, a chart
// is printed in colour on a queue set to grey and a grey colour model the user picks is refused, a printer
// of the other colour type is refused, a driver with very many options still leaves Print and Cancel on the
// screen and its options scroll under the wheel without changing, the wheel changes none of the dialog's
// boxes the user has not given focus, and every combo box is named after its label and offers its choice to
// assistive technology.
#include "ChartLayout.h"
#include "ChartPrintSettingsPresenter.h"
#include "ChartPrintSettingsView.h"
#include "ChartPrintWorker.h"
#include "ChildOnScreen.h"
#include "CupsPrintChoices.h"
#include "CupsPrinterSource.h"
#include "FirstChartPage.h"
#include "HangingCupsFront.h"
#include "ModalAnswer.h"
#include "PrintChartPageView.h"
#include "PrinterBranchData.h"
#include "PrinterLabRig.h"
#include "PrinterListModel.h"
#include "PrinterPageTree.h"
#include "Printers.h"
#include "PrintersFacade.h"
#include "PrivateCupsServer.h"
#include "WizardHostWindow.h"
#include "WizardStepPaneFooter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const QString SetupStandIn = QStringLiteral("SetupStandIn");
const char SCREEN_VARIABLE[] = "TANDREL_TEST_SCREEN";
// Where a run saves what the dialog looks like on its screen, when set.
const char PICTURES_VARIABLE[] = "TANDREL_TEST_PICTURES";

const QString ShortPapers = QStringLiteral("Short_Papers");
const QString ManyOptions = QStringLiteral("Many_Options");
const QString SecondRaw = QStringLiteral("Raw_Queue_2");
const QString DriverPapers = QStringLiteral("Driver_Papers");
const QString TwoSided = QStringLiteral("Two_Sided");
constexpr int DRIVER_OPTIONS = 400;

// A column of ten patches with its markers needs a sheet of 58 x 247 mm, and more where the printer keeps
// margins.
const QByteArray SHEET_TOO_SMALL = "needs a sheet of at least 58 x 247 mm";

struct PpdPaper
{
    QByteArray keyword;
    QByteArray text;
    QSize points;
    // The margin the printer keeps on every side, in points (its ImageableArea).
    int margin;
    // What the refusal says of the size needed; empty for a paper that holds the chart.
    QByteArray refusal;
};

const QList<PpdPaper>& shortPapers()
{
    static const QList<PpdPaper> papers = {
        {"A4", "A4", {595, 842}, 0, {}},
        {"A5", "A5", {420, 595}, 0, SHEET_TOO_SMALL},
        {"4x6", "4 x 6 in", {288, 432}, 0, SHEET_TOO_SMALL},
        {"Letter", "Letter", {612, 792}, 0, {}},
        {"Legal", "Legal", {612, 1008}, 0, {}},
        {"Strip", "Strip 3 x 11 in", {216, 792}, 0, {}},
        // Just the column, which the print system lists as 699.99 pt tall.
        {"Limit", "Chart Limit 165 x 700 pt", {165, 700}, 0, {}},
        {"Narrow", "Narrow 57 x 297 mm", {162, 842}, 0, SHEET_TOO_SMALL},
        {"Short", "Short 210 x 243 mm", {595, 690}, 0, SHEET_TOO_SMALL},
        {"LimitMargins",
         "Chart Limit with Margins",
         {165, 700},
         12,
         "on this printer: the printer does not print within 4.2 mm of the right edge and 4.2 mm of the top, "
         "and each column of patches is read in one scan, so it needs a sheet of at least 63 x 251 mm"},
        {"ColumnMargins", "Column with Margins 177 x 712 pt", {177, 712}, 12, {}},
        // Wide enough for a second column, but not inside its margins.
        {"WideMargins", "Wide Strip with Margins 262 x 842 pt", {262, 842}, 12, {}}};
    return papers;
}

// A CMYK PostScript printer's PPD with these papers (the first its default) and that many driver options.
QByteArray cmykPostScriptPpd(const QByteArray& model, const QList<PpdPaper>& papers, int options)
{
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
                     "*Manufacturer: \"Test\"\n*Product: \"(" +
                     model + ")\"\n*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model +
                     "\"\n*NickName: \"" + model +
                     "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
                     "*DefaultColorSpace: CMYK\n*OpenUI *PageSize: PickOne\n*DefaultPageSize: " +
                     papers.first().keyword + "\n";
    QByteArray areas = "*DefaultImageableArea: " + papers.first().keyword + "\n";
    QByteArray dimensions = "*DefaultPaperDimension: " + papers.first().keyword + "\n";
    for (const PpdPaper& paper : papers) {
        const QByteArray size =
            QByteArray::number(paper.points.width()) + ' ' + QByteArray::number(paper.points.height());
        ppd += "*PageSize " + paper.keyword + '/' + paper.text + ": \"<</PageSize[" + size +
               "]>>setpagedevice\"\n";
        const QByteArray area = QByteArray::number(paper.margin) + ' ' + QByteArray::number(paper.margin) +
                                ' ' + QByteArray::number(paper.points.width() - paper.margin) + ' ' +
                                QByteArray::number(paper.points.height() - paper.margin);
        areas += "*ImageableArea " + paper.keyword + ": \"" + area + "\"\n";
        dimensions += "*PaperDimension " + paper.keyword + ": \"" + size + "\"\n";
    }
    ppd += "*CloseUI: *PageSize\n" + areas + dimensions;
    for (int i = 1; i <= options; ++i) {
        const QByteArray keyword = "Setting" + QByteArray::number(i);
        ppd += "*OpenUI *" + keyword + "/Driver Setting " + QByteArray::number(i) + ": PickOne\n*Default" +
               keyword + ": Off\n*" + keyword + " Off/Off: \"\"\n*" + keyword + " On/On: \"\"\n*CloseUI: *" +
               keyword + "\n";
    }
    return ppd;
}

// A paper of a driver file written as the print system's PPD compiler and most drivers write it: every size
// line with its text ("*ImageableArea A4/A4: ...").
struct DriverPaper
{
    QByteArray keyword;
    QByteArray text;
    QSizeF points;
    // The printable area the driver states (points, origin bottom left).
    QRectF area;
    // What the refusal says of the size needed; empty for a paper that holds the chart.
    QByteArray refusal;
    // Its lines carry their text.
    bool translated = true;
};

QRectF wholeSheet(QSizeF points)
{
    return QRectF(QPointF(0, 0), points);
}

const QList<DriverPaper>& driverPapers()
{
    static const QList<DriverPaper> papers = {
        // Margins on all four sides; wider at the left than the slug line leaves free; none at all.
        {"A4", "A4", {595, 842}, QRectF(QPointF(18, 36), QPointF(577, 806)), {}},
        {"Letter", "US Letter", {612, 792}, QRectF(QPointF(40, 30), QPointF(590, 770)), {}},
        {"A4.Borderless", "A4 Borderless", {595, 842}, wholeSheet({595, 842}), {}},
        // Just the column on a printer that prints to the edges, and a custom size of the driver's.
        {"Strip", "Strip to the Edge", {165, 700}, wholeSheet({165, 700}), {}},
        {"Slim", "Slim Strip 58 x 247 mm", {164.41, 700.16}, wholeSheet({164.41, 700.16}), {}},
        // At the tolerance, either way.
        {"Narrow", "One Point Narrow", {164, 700}, wholeSheet({164, 700}), {}},
        {"Short", "One Point Short", {165, 699}, wholeSheet({165, 699}), {}},
        {"Narrower", "Two Points Narrow", {163, 700}, wholeSheet({163, 700}), SHEET_TOO_SMALL},
        {"Shorter", "Two Points Short", {165, 698}, wholeSheet({165, 698}), SHEET_TOO_SMALL},
        // An area stated wider than the sheet, on lines without their text.
        {"Overwide", "Strip with an Overwide Area", {262, 842}, wholeSheet({520, 842}), {}, false},
        // A size of the driver's own within the print system's tolerance of a standard size, which lists it
        // by that size's name (11 x 17 in), with margins of its own.
        {"PhotoTabloid",
         "Photo Tabloid",
         {792.6, 1223.6},
         QRectF(QPointF(30, 28), QPointF(772.6, 1199.6)),
         {}}};
    return papers;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 8);
}

// A CMYK PostScript printer's PPD with those papers (the first its default), written with texts.
QByteArray driverPapersPpd()
{
    const QList<DriverPaper>& papers = driverPapers();
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"PAPERS.PPD\"\n"
                     "*Manufacturer: \"Test\"\n*Product: \"(Test Papers)\"\n*ModelName: \"Test Papers\"\n"
                     "*ShortNickName: \"Test Papers\"\n*NickName: \"Test Papers\"\n"
                     "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
                     "*DefaultColorSpace: CMYK\n*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: " +
                     papers.first().keyword + "\n";
    QByteArray region =
        "*OpenUI *PageRegion/Media Size: PickOne\n*DefaultPageRegion: " + papers.first().keyword + "\n";
    QByteArray areas = "*DefaultImageableArea: " + papers.first().keyword + "\n";
    QByteArray dimensions = "*DefaultPaperDimension: " + papers.first().keyword + "\n";
    for (const DriverPaper& paper : papers) {
        const QByteArray size = number(paper.points.width()) + ' ' + number(paper.points.height());
        const QByteArray head = paper.keyword + (paper.translated ? '/' + paper.text : QByteArray()) + ": \"";
        ppd += "*PageSize " + paper.keyword + '/' + paper.text + ": \"<</PageSize[" + size +
               "]/ImagingBBox null>>setpagedevice\"\n";
        region += "*PageRegion " + paper.keyword + '/' + paper.text + ": \"<</PageSize[" + size +
                  "]/ImagingBBox null>>setpagedevice\"\n";
        areas += "*ImageableArea " + head + number(paper.area.left()) + ' ' + number(paper.area.top()) + ' ' +
                 number(paper.area.right()) + ' ' + number(paper.area.bottom()) + "\"\n";
        dimensions += "*PaperDimension " + head + size + "\"\n";
    }
    return ppd + "*CloseUI: *PageSize\n" + region + "*CloseUI: *PageRegion\n" + areas + dimensions;
}

// An office server's driver: a CMYK PostScript printer whose file is about 150 KB, most of it the
// constraints between its options, as large drivers have them.
QByteArray largeDriverPpd(int number)
{
    const QList<PpdPaper> papers = {shortPapers().at(0), shortPapers().at(3)};
    QByteArray ppd = cmykPostScriptPpd("Office Printer " + QByteArray::number(number), papers, 20);
    for (int i = 0; ppd.size() < 150 * 1024; ++i) {
        ppd += "*UIConstraints: *Setting" + QByteArray::number(1 + i % 20) + " On *Setting" +
               QByteArray::number(1 + (i / 20) % 20) + " Off\n";
    }
    return ppd;
}

// A CMYK PostScript printer's PPD that prints on both sides, on A4 (its default), Letter and Legal, with two
// driver options.
// A colour model option of a driver file, under the label its driver gives it: its choices (keyword and
// text), the first its default, as `lpadmin -o ColorModel=...` leaves the server's copy of the file.
QByteArray colourModels(const QList<QPair<QByteArray, QByteArray>>& choices,
                        const QByteArray& label = "Color Model")
{
    QByteArray option =
        "*OpenUI *ColorModel/" + label + ": PickOne\n*DefaultColorModel: " + choices.first().first + "\n";
    for (const auto& [keyword, text] : choices)
        option += "*ColorModel " + keyword + '/' + text + ": \"\"\n";
    return option + "*CloseUI: *ColorModel\n";
}

// The colour models of real drivers, each set to grey by an administrator: a photo driver's, an inkjet
// driver's that names grey "KGray", and a laser driver's that asks whether to print colour as grey.
QByteArray photoDriverSetToGrey()
{
    return colourModels({{"Gray", "Grayscale"},
                         {"Black", "Inverted Grayscale"},
                         {"RGB", "RGB Color"},
                         {"CMY", "CMY Color"},
                         {"CMYK", "CMYK"}});
}

QByteArray inkjetDriverSetToGrey()
{
    return colourModels(
        {{"KGray", "Black Only Grayscale"}, {"RGB", "Color"}, {"CMYGray", "High Quality Grayscale"}},
        "Output Mode");
}

QByteArray laserDriverSetToGrey()
{
    return colourModels({{"Gray", "On"}, {"CMYK", "Off"}}, "Print Color as Gray");
}

// A driver option of a driver file, its default as `lpadmin -o` leaves it in the server's copy: its kind
// ("PickOne", "Boolean") and choices (keyword, text, code); a JCL one where the driver sends it as PJL.
struct DriverChoice
{
    QByteArray keyword;
    QByteArray text;
    QByteArray code;
};

QByteArray driverOption(const QByteArray& keyword, const QByteArray& label, const QByteArray& kind,
                        const QByteArray& defaultChoice, const QList<DriverChoice>& choices, bool jcl = false)
{
    const QByteArray open = jcl ? "*JCLOpenUI" : "*OpenUI";
    const QByteArray close = jcl ? "*JCLCloseUI" : "*CloseUI";
    QByteArray option = open + " *" + keyword + '/' + label + ": " + kind +
                        "\n*OrderDependency: " + (jcl ? "20 JCLSetup" : "10 AnySetup") + " *" + keyword +
                        "\n*Default" + keyword + ": " + defaultChoice + "\n";
    for (const DriverChoice& choice : choices)
        option += '*' + keyword + ' ' + choice.keyword + '/' + choice.text + ": \"" + choice.code + "\"\n";
    return option + close + ": *" + keyword + "\n";
}

// Colour drivers whose grey is a switch other than the colour model, each set to grey: an office laser's
// "Print Color as Gray", a copier's colour mode, an inkjet's print quality, a quality that the colour model
// follows, a colour mode whose grey is told only by its text, and a grey mode sent as PJL.
QByteArray printColourAsGrey()
{
    return driverOption("HPColorAsGray", "Print Color as Gray", "Boolean", "True",
                        {{"True", "On", "<</ProcessColorModel /DeviceGray>> setpagedevice"},
                         {"False", "Off", "<</ProcessColorModel /DeviceCMYK>> setpagedevice"}});
}

QByteArray copierSetToBlackAndWhite()
{
    return driverOption("ARCMode", "Color Mode", "PickOne", "CMBW",
                        {{"CMAuto", "Automatic", "<</ARCMode (Auto)>> setpagedevice"},
                         {"CMColor", "Full Color", "<</ARCMode (Color)>> setpagedevice"},
                         {"CMBW", "Black and White", "<</ARCMode (BW)>> setpagedevice"}});
}

QByteArray inkjetQualityInGrey()
{
    // Grey rendered from an RGB raster: only the names tell it.
    const QByteArray raster = "<</cupsColorSpace 1/cupsBitsPerColor 8/cupsRowStep ";
    return driverOption("OutputMode", "Print Quality", "PickOne", "NormalGray",
                        {{"DraftRGB", "Draft Color", raster + "0/OutputType(-1)>>setpagedevice"},
                         {"NormalRGB", "Normal Color", raster + "0/OutputType(0)>>setpagedevice"},
                         {"DraftGray", "Draft Grayscale", raster + "2/OutputType(-1)>>setpagedevice"},
                         {"NormalGray", "Normal Grayscale", raster + "2/OutputType(0)>>setpagedevice"}});
}

QByteArray qualityTheColourModelFollows()
{
    const auto setting = [](const QByteArray& option, const QByteArray& choice) {
        return DriverChoice{choice, {}, "%% FoomaticRIPOptionSetting: " + option + '=' + choice};
    };
    DriverChoice fromQuality = setting("ColorModel", "FromPrintoutMode");
    fromQuality.text = "Controlled by 'Print Quality'";
    DriverChoice grey = setting("ColorModel", "Gray");
    grey.text = "Grayscale";
    DriverChoice colour = setting("ColorModel", "Color");
    colour.text = "Color";
    QList<DriverChoice> qualities;
    for (const auto& [keyword, text] :
         QList<QPair<QByteArray, QByteArray>>{{"Draft", "Draft"},
                                              {"Draft.Gray", "Draft Grayscale"},
                                              {"Normal", "Normal"},
                                              {"Normal.Gray", "Normal Grayscale"},
                                              {"High", "High Quality"},
                                              {"High.Gray", "High Quality Grayscale"}}) {
        DriverChoice quality = setting("PrintoutMode", keyword);
        quality.text = text;
        qualities << quality;
    }
    return driverOption("PrintoutMode", "Print Quality", "PickOne", "Normal.Gray", qualities) +
           driverOption("ColorModel", "Color Mode", "PickOne", "FromPrintoutMode",
                        {fromQuality, grey, colour});
}

QByteArray colourModeOfTrueAndFalse()
{
    return driverOption("ColorMode", "Color Mode", "PickOne", "FalseM",
                        {{"TrueM", "Color", ""}, {"FalseM", "Monochrome", ""}});
}

QByteArray greyByPjl()
{
    return driverOption("HPPJLColorAsGray", "Print in Grayscale", "PickOne", "BlackInkOnly",
                        {{"None", "Off", "@PJL SET GRAYSCALE=OFF<0A>"},
                         {"BlackInkOnly", "Black Ink Only", "@PJL SET GRAYSCALE=BLACKONLY<0A>"}},
                        true);
}

// A colour model left to the printer's own setting, with an explicit colour choice beside it.
QByteArray colourModelLeftToThePrinter()
{
    return driverOption("ColorModel", "Color Mode", "PickOne", "Default",
                        {{"Default", "Printer Default", ""},
                         {"Color", "Color", "<</ProcessColorModel /DeviceCMYK>> setpagedevice"},
                         {"Grayscale", "Grayscale", "<</ProcessColorModel /DeviceGray>> setpagedevice"}});
}

QByteArray twoSidedPpd()
{
    QList<PpdPaper> papers;
    for (const PpdPaper& paper : shortPapers()) {
        if (paper.keyword == "A4" || paper.keyword == "Letter" || paper.keyword == "Legal")
            papers << paper;
    }
    return cmykPostScriptPpd("Test Two Sided", papers, 2) +
           "*OpenUI *Duplex/Two-Sided: PickOne\n*DefaultDuplex: None\n"
           "*Duplex None/Off: \"\"\n*Duplex DuplexNoTumble/Long Edge: \"\"\n"
           "*Duplex DuplexTumble/Short Edge: \"\"\n*CloseUI: *Duplex\n";
}

// What a job's attributes say of the options those settings ("option=choice") name, as the same settings.
QByteArrayList jobSettings(const QMap<QByteArray, QByteArray>& attributes, const QByteArrayList& settings)
{
    QByteArrayList found;
    for (const QByteArray& setting : settings) {
        const QByteArray option = setting.left(setting.indexOf('='));
        found << option + '=' + attributes.value(option);
    }
    return found;
}

// Chooses a printer in the dialog as the user does.
bool choosePrinter(ChartPrintSettingsView* dialog, const QString& queue)
{
    QComboBox* printers = dialog->form().cbPrinter;
    const int index = printers->findText(queue);
    if (index < 0)
        return false;
    printers->setCurrentIndex(index);
    emit printers->activated(index);
    return true;
}

// Chooses the paper of that size, the one of that text among papers of one size, else whatever the list
// calls it; false when the printer offers none.
bool choosePaper(ChartPrintSettingsView* dialog, QSize points, const QString& text = QString())
{
    const auto* presenter = dialog->findChild<ChartPrintSettingsPresenter*>();
    QComboBox* papers = dialog->form().cbPaper;
    int found = -1;
    for (int i = 0; presenter && i < papers->count(); ++i) {
        papers->setCurrentIndex(i);
        const QSizeF size = presenter->settings().pageSize.size(QPageSize::Point);
        if (qAbs(size.width() - points.width()) > 1 || qAbs(size.height() - points.height()) > 1)
            continue;
        if (found < 0 || papers->currentText() == text)
            found = i;
    }
    if (found >= 0)
        papers->setCurrentIndex(found);
    return found >= 0;
}

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Runs that test function again in a child run on a screen of that size: what went wrong, empty when it
// passed.
QString failureOnScreen(const QSize& screen, const QString& function)
{
    QProcessEnvironment environment;
    environment.insert(QString::fromLatin1(SCREEN_VARIABLE),
                       QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
    QString output;
    const int exitCode = runChildOnScreen(screen, {function}, environment, &output);
    if (exitCode == 0 && output.contains(QStringLiteral("PASS   : tst_ChartPrintSettings::") + function))
        return QString();
    return QStringLiteral("child run ended with %1:\n%2").arg(exitCode).arg(output);
}

// The rows of a table of screens, one per size.
void addScreenRows(std::initializer_list<QSize> screens)
{
    QTest::addColumn<QSize>("screen");
    for (const QSize& screen : screens)
        QTest::addRow("%dx%d", screen.width(), screen.height()) << screen;
}

// A turn of the wheel at that point of the screen, delivered to the window there as the window system does:
// a spontaneous event, which gives focus to a widget that takes it by the wheel and goes on to the parents
// of a widget that ignores it.
void turnWheel(QWidget* window, QPoint global, int angle)
{
    QWindow* handle = window->windowHandle();
    QWheelEvent turn(handle->mapFromGlobal(global), global, QPoint(), QPoint(0, angle), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    QApplication::instance()->notify(handle, &turn);
    QCoreApplication::processEvents();
}

// The dialog's box that label names, or its first driver option's box.
QWidget* boxOf(ChartPrintSettingsView* dialog, const QString& label)
{
    if (label.isEmpty()) {
        const QList<QComboBox*> options = dialog->form().grpOptions->findChildren<QComboBox*>();
        return options.isEmpty() ? nullptr : options.first();
    }
    auto* caption = dialog->findChild<QLabel*>(label);
    return caption ? caption->buddy() : nullptr;
}

// What a box shows as its choice.
QString choiceOf(const QWidget* box)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box))
        return spin->text();
    return QString();
}

// Every box of the dialog with its label and its choice.
QStringList choicesOf(ChartPrintSettingsView* dialog)
{
    QStringList choices;
    for (const QLabel* caption : dialog->findChildren<QLabel*>()) {
        if (caption->buddy())
            choices << caption->text() + QLatin1Char(' ') + choiceOf(caption->buddy());
    }
    return choices;
}

// The combo box that label names, or the driver option's box of that text.
QComboBox* comboBoxOf(ChartPrintSettingsView* dialog, const QString& label, const QString& option)
{
    if (!label.isEmpty()) {
        auto* caption = dialog->findChild<QLabel*>(label);
        return caption ? qobject_cast<QComboBox*>(caption->buddy()) : nullptr;
    }
    for (QLabel* caption : dialog->form().grpOptions->findChildren<QLabel*>()) {
        if (caption->text() == option + QLatin1Char(':'))
            return qobject_cast<QComboBox*>(caption->buddy());
    }
    return nullptr;
}

// How a combo box's accessible interface fails to be named that and to offer that choice while its list is
// closed; empty when it does both. The choice is its value, its text and the selected item of its list.
QString accessibleChoiceProblem(QComboBox* box, const QString& name, const QString& choice)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    if (!accessible || accessible->role() != QAccessible::ComboBox)
        return QStringLiteral("no combo box interface");
    if (accessible->text(QAccessible::Name) != name)
        return QStringLiteral("named \"%1\"").arg(accessible->text(QAccessible::Name));
    if (accessible->text(QAccessible::Value) != choice)
        return QStringLiteral("value \"%1\"").arg(accessible->text(QAccessible::Value));
    QAccessibleTextInterface* text = accessible->textInterface();
    if (!text)
        return QStringLiteral("no text");
    if (text->text(0, text->characterCount()) != choice)
        return QStringLiteral("text \"%1\"").arg(text->text(0, text->characterCount()));
    QStringList selected;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* list = accessible->child(i);
        for (int item = 0; list && list->role() == QAccessible::List && item < list->childCount(); ++item) {
            if (list->child(item) && list->child(item)->state().selected)
                selected << list->child(item)->text(QAccessible::Name);
        }
    }
    if (selected != QStringList{choice})
        return QStringLiteral("selected items \"%1\"").arg(selected.join(QStringLiteral("\", \"")));
    return QString();
}

} // namespace

class tst_ChartPrintSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPaperHoldsTheChartWholeOrIsRefused_data();
    void everyPaperHoldsTheChartWholeOrIsRefused();
    void chartAsksForColourWhereTheQueueDefaultsToGrey_data();
    void chartAsksForColourWhereTheQueueDefaultsToGrey();
    void greyChoicePickedIsRefused_data();
    void greyChoicePickedIsRefused();
    void printerOnlyForGreyIsRefused_data();
    void printerOnlyForGreyIsRefused();
    void driverPapersKeepTheChartInsideTheirPrintableArea_data();
    void driverPapersKeepTheChartInsideTheirPrintableArea();
    void manyQueuesWithLargeDriversStillOpenTheDialog();
    void listingAndDriverAreEachGivenTheirOwnLimit();
    void answersThatPauseStillPrint_data();
    void answersThatPauseStillPrint();
    void printerOfAnotherColourTypeIsRefused_data();
    void printerOfAnotherColourTypeIsRefused();
    void comboBoxesAreNamedAfterTheirLabels_data();
    void comboBoxesAreNamedAfterTheirLabels();
    void comboBoxesOfferTheirChoice_data();
    void comboBoxesOfferTheirChoice();
    void manyDriverOptionsScrollOnEveryScreen_data();
    void manyDriverOptionsScrollOnEveryScreen();
    void manyDriverOptionsOnThisScreen();
    void wheelScrollsDriverOptionsWithoutChangingThem_data();
    void wheelScrollsDriverOptionsWithoutChangingThem();
    void wheelOverDriverOptionsOnThisScreen();
    void wheelChangesOnlyBoxesTheUserFocused_data();
    void wheelChangesOnlyBoxesTheUserFocused();
    void wheelOverTheDialogsBoxesOnThisScreen_data();
    void wheelOverTheDialogsBoxesOnThisScreen();

private:
    // The print settings as they open over the chart page after Print and Continue; null when they do not.
    ChartPrintSettingsView* openPrintSettings(const QString& printer, PrinterType type, int patches = 50);
    // The print settings of the driver with very many options, shown with all of them; null when not.
    ChartPrintSettingsView* openManyOptions();
    // The pages of the jobs the server took since that many jobs, rendered by Ghostscript at 36 pixels per
    // inch (half a pixel per point), in order.
    QList<QImage> renderedPagesSince(int jobsBefore, int dotsPerInch = 36);
    // The bounding box a job's PostScript document declares; empty when it declares none.
    QSize boundingBoxOf(int job) const;
    bool nextEnabled() const
    {
        return mRig->wizard->footer() && mRig->wizard->footer()->nextButton()->isEnabled();
    }
    void savePicture(ChartPrintSettingsView* dialog, const QString& name);

    std::unique_ptr<PrivateCupsServer> mServer;
    std::unique_ptr<CupsServerEnvironment> mEnvironment;
    std::unique_ptr<PrinterLabRig> mRig;
    std::unique_ptr<PrinterBranchData> mData;
    std::unique_ptr<PrinterPageTreeFactory> mBuilder;
    QPointer<PrintChartPageView> mView;
};

void tst_ChartPrintSettings::initTestCase()
{
    mServer = std::make_unique<PrivateCupsServer>();
    mServer->addQueue(ShortPapers, cmykPostScriptPpd("Test Short Papers", shortPapers(), 0));
    mServer->addQueue(ManyOptions,
                      cmykPostScriptPpd("Test Many Options", shortPapers().mid(0, 1), DRIVER_OPTIONS));
    mServer->addQueue(SecondRaw);
    mServer->addQueue(DriverPapers, driverPapersPpd());
    mServer->addQueue(TwoSided, twoSidedPpd());
    if (!mServer->start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(mServer->error())));
}

void tst_ChartPrintSettings::init()
{
    mEnvironment = std::make_unique<CupsServerEnvironment>(mServer->socketPath());
    mRig = std::make_unique<PrinterLabRig>();
    mData = std::make_unique<PrinterBranchData>();
    mData->selected = true;
    mData->deviceSupported = DEVICE_TANDREL;
}

void tst_ChartPrintSettings::cleanup()
{
    // A dialog a failed check left open closes with its page.
    if (auto* dialog = qobject_cast<ChartPrintSettingsView*>(QApplication::activeModalWidget()))
        dialog->reject();
    mRig.reset();
    mBuilder.reset();
    mData.reset();
    QTRY_COMPARE_WITH_TIMEOUT(ChartPrintWorker::liveCount(), 0, 60000);
    mEnvironment.reset();
}

ChartPrintSettingsView* tst_ChartPrintSettings::openPrintSettings(const QString& printer, PrinterType type,
                                                                  int patches)
{
    mView = showFirstChartPage(*mRig, *mData, mBuilder, SetupStandIn, printer, type, patches);
    if (!mView)
        return nullptr;
    answerNextModal([](QWidget* modal) { pressButton(modal, QStringLiteral("C&ontinue")); });
    QTest::mouseClick(mView->form().btnPrint, Qt::LeftButton);
    QPointer<ChartPrintSettingsView> dialog;
    (void)QTest::qWaitFor(
        [&dialog] {
            dialog = qobject_cast<ChartPrintSettingsView*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
        },
        30000);
    return dialog;
}

ChartPrintSettingsView* tst_ChartPrintSettings::openManyOptions()
{
    ChartPrintSettingsView* dialog = openPrintSettings(ManyOptions, PRINTER_CMYK);
    if (!dialog || !QTest::qWaitForWindowExposed(dialog) ||
        dialog->form().grpOptions->findChildren<QComboBox*>().size() != DRIVER_OPTIONS)
        return nullptr;
    return dialog;
}

QList<QImage> tst_ChartPrintSettings::renderedPagesSince(int jobsBefore, int dotsPerInch)
{
    QList<QImage> pages;
    const QString ghostscript = QStandardPaths::findExecutable(QStringLiteral("gs"));
    QTemporaryDir folder;
    const QList<int> jobs = mServer->jobIds().mid(jobsBefore);
    const QDir spool(mServer->spoolFolder());
    for (int job : jobs) {
        const QStringList documents = spool.entryList(
            {QStringLiteral("d%1-*").arg(job, 5, 10, QLatin1Char('0'))}, QDir::Files, QDir::Name);
        for (const QString& document : documents) {
            const QString pattern = folder.filePath(QStringLiteral("%1-%2-%03d.png").arg(job).arg(document));
            QProcess gs;
            gs.start(ghostscript, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                   QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=png16m"),
                                   QStringLiteral("-r%1").arg(dotsPerInch),
                                   QStringLiteral("-sOutputFile=") + pattern, spool.filePath(document)});
            if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
                return {};
            const QStringList rendered =
                QDir(folder.path())
                    .entryList({QStringLiteral("%1-%2-*.png").arg(job).arg(document)}, QDir::Files,
                               QDir::Name);
            for (const QString& page : rendered)
                pages << QImage(folder.filePath(page));
        }
    }
    return pages;
}

QSize tst_ChartPrintSettings::boundingBoxOf(int job) const
{
    QFile document(
        QDir(mServer->spoolFolder()).filePath(QStringLiteral("d%1-001").arg(job, 5, 10, QLatin1Char('0'))));
    if (!document.open(QIODevice::ReadOnly))
        return QSize();
    static const QRegularExpression declared(QStringLiteral("^%%BoundingBox: 0 0 (\\d+) (\\d+)$"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(document.readAll()));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

void tst_ChartPrintSettings::savePicture(ChartPrintSettingsView* dialog, const QString& name)
{
    const QString folder = qEnvironmentVariable(PICTURES_VARIABLE);
    if (folder.isEmpty())
        return;
    // The screen as the user sees it: the main window and the dialog over it.
    WizardTestDriver::settle();
    const QScreen* screen = dialog->screen();
    QImage picture(screen->geometry().size(), QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&picture);
    QWidget* main = mRig->wizard->window().window();
    painter.drawImage(main->geometry().topLeft(), main->grab().toImage());
    painter.drawImage(dialog->geometry().topLeft(), dialog->grab().toImage());
    painter.end();
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void tst_ChartPrintSettings::everyPaperHoldsTheChartWholeOrIsRefused_data()
{
    QTest::addColumn<QSize>("paper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("refusal");
    for (const PpdPaper& paper : shortPapers()) {
        const QString refusal = QString::fromLatin1(paper.refusal);
        const QString text = QString::fromLatin1(paper.text);
        QTest::addRow("%s", paper.text.constData())
            << paper.points << text << paper.margin << false << refusal;
        QTest::addRow("%s landscape", paper.text.constData())
            << paper.points << text << paper.margin << true << refusal;
    }
}

// Every paper the printer offers either takes the whole chart, each patch whole on a sheet and inside the
// printer's margins, each column number under a column of its sheet, or is refused in the dialog with the
// reason and the size needed, before anything prints.
void tst_ChartPrintSettings::everyPaperHoldsTheChartWholeOrIsRefused()
{
    QFETCH(QSize, paper);
    QFETCH(QString, text);
    QFETCH(int, margin);
    QFETCH(bool, landscape);
    QFETCH(QString, refusal);
    const bool refused = !refusal.isEmpty();
    if (!refused && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript is not installed (Debian package ghostscript)");
    const int patches = 50;
    const int jobsBefore = int(mServer->jobIds().size());
    ChartPrintSettingsView* dialog = openPrintSettings(ShortPapers, PRINTER_CMYK, patches);
    QVERIFY(dialog);
    QVERIFY(choosePaper(dialog, paper, text));
    QCOMPARE(dialog->form().cbPaper->currentText(), text);
    dialog->form().cbOrientation->setCurrentIndex(landscape ? 1 : 0);
    const Ui_ChartPrintSettings& form = dialog->form();
    if (refused) {
        QVERIFY(!dialog->printButton()->isEnabled());
        QVERIFY(form.lblRefusal->isVisible());
        QVERIFY2(form.lblRefusal->text().startsWith(form.cbPaper->currentText() +
                                                    QStringLiteral(" paper is too small for the test chart")),
                 qPrintable(form.lblRefusal->text()));
        QVERIFY2(form.lblRefusal->text().contains(refusal), qPrintable(form.lblRefusal->text()));
        savePicture(dialog, QStringLiteral("refused-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // Enter does not print either; Cancel leaves the page as it was.
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(form.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(mView->form().btnPrint->isEnabled(), 10000);
        WizardTestDriver::settle();
        QCOMPARE(int(mServer->jobIds().size()), jobsBefore);
        QVERIFY(!nextEnabled());
        return;
    }
    QVERIFY(dialog->printButton()->isEnabled());
    QVERIFY(!form.lblRefusal->isVisible());
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    QVERIFY(int(mServer->jobIds().size()) > jobsBefore);
    const QList<QImage> pages = renderedPagesSince(jobsBefore);
    const QString pictures = qEnvironmentVariable(PICTURES_VARIABLE);
    for (int i = 0; i < pages.size() && !pictures.isEmpty(); ++i)
        pages.at(i).save(QDir(pictures).filePath(
            QStringLiteral("sheet-%1-%2.png").arg(QString::fromLatin1(QTest::currentDataTag())).arg(i + 1)));

    const QSizeF portrait = paper;
    const QSizeF sheet = landscape ? portrait.transposed() : portrait;
    // As many columns as fit inside the printer's margins.
    const int columns = ChartLayout::columnsPerPage(portrait.width() - margin);
    const int perPage = columns * ChartLayout::PATCHES_PER_COLUMN;
    QCOMPARE(int(pages.size()), (patches + perPage - 1) / perPage);
    // A chart point (origin bottom left, y up, on the portrait page) on the rendered sheet; a landscape
    // sheet holds the portrait chart turned a quarter to the left.
    const auto onSheet = [&](QPointF point) {
        const QPointF at = landscape ? QPointF(portrait.height() - point.y(), portrait.width() - point.x())
                                     : QPointF(point.x(), portrait.height() - point.y());
        return at / 2.0;
    };
    // A point beyond the rendered page's last pixel is bare too.
    const auto isPaper = [](const QImage& page, QPointF point) {
        return !page.rect().contains(point.toPoint()) ||
               page.pixelColor(point.toPoint()) == QColor(Qt::white);
    };
    for (const QImage& page : pages) {
        const QSize expected = (sheet / 2.0).toSize();
        QVERIFY2(qAbs(page.width() - expected.width()) <= 1 && qAbs(page.height() - expected.height()) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    }
    for (int n = 0; n < patches; ++n) {
        const QImage& page = pages.at(n / perPage);
        const int index = n % perPage;
        const QRectF sheetRect(QPointF(0, 0), QSizeF(page.size()) + QSizeF(0.5, 0.5));
        for (const QPointF& corner : ChartLayout::patch(index))
            QVERIFY2(sheetRect.contains(onSheet(corner)),
                     qPrintable(QStringLiteral("patch %1 is cut").arg(n + 1)));
        // Its middle and the inside of its four corners are inked.
        const double left = ChartLayout::columnLeft(index / ChartLayout::PATCHES_PER_COLUMN);
        const double base = ChartLayout::baseLine(index / ChartLayout::PATCHES_PER_COLUMN,
                                                  index % ChartLayout::PATCHES_PER_COLUMN);
        const QList<QPointF> inside = {
            ChartLayout::patchCentre(index),
            {left + 6, base + 6},
            {left + 6, base + ChartLayout::PATCH_HEIGHT - 2},
            {left + ChartLayout::PATCH_WIDTH - 6, base + 6},
            {left + ChartLayout::PATCH_WIDTH - 6, base + ChartLayout::PATCH_HEIGHT - 2}};
        for (const QPointF& point : inside)
            QVERIFY2(!isPaper(page, onSheet(point)),
                     qPrintable(QStringLiteral("patch %1 is not whole on its sheet").arg(n + 1)));
    }
    // Nothing is printed in the printer's margin at the right or the top, where the chart comes closest to
    // the edges (a rendered pixel spans two points, and its rounding one more).
    const QRectF printable = QRectF(QPointF(0, 0), portrait).adjusted(margin, margin, -margin, -margin);
    for (const QImage& page : pages) {
        for (double x = 1; x < portrait.width() - 1; x += 1) {
            for (double y = 1; y < portrait.height() - 1; y += 1) {
                if (x > printable.right() + 3 || y > printable.bottom() + 3)
                    QVERIFY2(isPaper(page, onSheet({x, y})),
                             qPrintable(QStringLiteral("ink in the margin at %1, %2").arg(x).arg(y)));
            }
        }
    }
    // No column number beside the last column of a sheet: the strip of numbers right of it is bare.
    const double lastRight = ChartLayout::columnLeft(columns - 1) + ChartLayout::PATCH_WIDTH;
    for (const QImage& page : pages) {
        for (double x = lastRight + 2; x < portrait.width() - 1; x += 1) {
            for (double y = ChartLayout::COLUMN_NUMBER_Y - 2; y < ChartLayout::COLUMN_NUMBER_Y + 12; y += 1)
                QVERIFY2(isPaper(page, onSheet({x, y})),
                         qPrintable(QStringLiteral("a number under no column at %1, %2").arg(x).arg(y)));
        }
    }
}

void tst_ChartPrintSettings::chartAsksForColourWhereTheQueueDefaultsToGrey_data()
{
    // The queue's driver file, whether its colour mode defaults to monochrome, the chart's colours, the
    // driver options the dialog shows (label and choice) and those the job names ("option=choice", an empty
    // choice for none).
    QTest::addColumn<QByteArray>("ppd");
    QTest::addColumn<bool>("monochromeDefault");
    QTest::addColumn<int>("chartType");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArrayList>("job");
    const QByteArray plain = cmykPostScriptPpd("Test Office", shortPapers().mid(0, 1), 0);
    QTest::newRow("driver without colour models")
        << plain << true << int(PRINTER_CMYK) << QStringList() << QByteArrayList{"ColorModel="};
    QTest::newRow("driver with colour and grey models")
        << QByteArray(plain + colourModels({{"CMYK", "Colour"}, {"Gray", "Grey"}})) << true
        << int(PRINTER_CMYK) << QStringList{QStringLiteral("Color Model: Colour")}
        << QByteArrayList{"ColorModel=CMYK"};
    // The driver's colour model set to grey: the chart's own colour model is chosen instead.
    QTest::newRow("Gray, CMYK chart")
        << QByteArray(plain + photoDriverSetToGrey()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Color Model: CMYK")} << QByteArrayList{"ColorModel=CMYK"};
    QTest::newRow("Gray, RGB chart") << QByteArray(plain + photoDriverSetToGrey()) << false
                                     << int(PRINTER_RGB)
                                     << QStringList{QStringLiteral("Color Model: RGB Color")}
                                     << QByteArrayList{"ColorModel=RGB"};
    QTest::newRow("Gray, colour mode monochrome too")
        << QByteArray(plain + photoDriverSetToGrey()) << true << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Color Model: CMYK")} << QByteArrayList{"ColorModel=CMYK"};
    // No CMYK choice: the driver's colour one.
    QTest::newRow("KGray, CMYK chart")
        << QByteArray(plain + inkjetDriverSetToGrey()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Output Mode: Color")} << QByteArrayList{"ColorModel=RGB"};
    QTest::newRow("Print Color as Gray")
        << QByteArray(plain + laserDriverSetToGrey()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Print Color as Gray: Off")} << QByteArrayList{"ColorModel=CMYK"};
    // Grey set by another option of the driver: that option's colour choice goes with the job (a Boolean's as
    // the print system sends it, a boolean value).
    QTest::newRow("Print Color as Gray, on and off")
        << QByteArray(plain + printColourAsGrey()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Print Color as Gray: Off")} << QByteArrayList{"HPColorAsGray=false"};
    QTest::newRow("copier in black and white")
        << QByteArray(plain + copierSetToBlackAndWhite()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Color Mode: Full Color")} << QByteArrayList{"ARCMode=CMColor"};
    QTest::newRow("inkjet quality in grey, no colour model")
        << QByteArray(plain + inkjetQualityInGrey()) << false << int(PRINTER_RGB)
        << QStringList{QStringLiteral("Print Quality: Normal Color")}
        << QByteArrayList{"OutputMode=NormalRGB", "ColorModel="};
    QTest::newRow("quality in grey, the colour model following it")
        << QByteArray(plain + qualityTheColourModelFollows()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Print Quality: Normal"), QStringLiteral("Color Mode: Color")}
        << QByteArrayList{"PrintoutMode=Normal", "ColorModel=Color"};
    QTest::newRow("colour mode told grey by its text")
        << QByteArray(plain + colourModeOfTrueAndFalse()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Color Mode: Color")} << QByteArrayList{"ColorMode=TrueM"};
    QTest::newRow("grey by PJL") << QByteArray(plain + greyByPjl()) << false << int(PRINTER_CMYK)
                                 << QStringList{QStringLiteral("Print in Grayscale: Off")}
                                 << QByteArrayList{"HPPJLColorAsGray=None"};
    QTest::newRow("colour model left to the printer")
        << QByteArray(plain + colourModelLeftToThePrinter()) << false << int(PRINTER_CMYK)
        << QStringList{QStringLiteral("Color Mode: Color")} << QByteArrayList{"ColorModel=Color"};
}

// An office queue set to print in grey unless a job says otherwise (print-color-mode-default monochrome, or a
// driver option set to grey): the dialog shows a colour choice of the driver that fits the chart, and the
// chart's job asks for colour and for that choice, so that the server does not print it in grey.
void tst_ChartPrintSettings::chartAsksForColourWhereTheQueueDefaultsToGrey()
{
    QFETCH(QByteArray, ppd);
    QFETCH(bool, monochromeDefault);
    QFETCH(int, chartType);
    QFETCH(QStringList, shown);
    QFETCH(QByteArrayList, job);
    const QString queue = QStringLiteral("Office_Grey_Default");
    PrivateCupsServer cups;
    cups.addQueue(queue, ppd);
    if (monochromeDefault)
        cups.setJobDefault(queue, "print-color-mode", "monochrome");
    if (!cups.start())
        QFAIL(qPrintable(cups.error()));
    CupsServerEnvironment server(cups.socketPath());
    ChartPrintSettingsView* dialog = openPrintSettings(queue, PrinterType(chartType));
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->printButton()->isEnabled(), 20000);
    const QStringList choices = choicesOf(dialog);
    for (const QString& choice : shown)
        QVERIFY2(choices.contains(choice), qPrintable(choices.join(QStringLiteral(", "))));
    QVERIFY(!dialog->form().lblRefusal->isVisible());
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    const QList<int> jobs = cups.jobIds();
    QCOMPARE(jobs.size(), 1);
    const QMap<QByteArray, QByteArray> attributes = cups.jobAttributes(jobs.first());
    QCOMPARE(attributes.value("print-color-mode"), QByteArray("color"));
    QCOMPARE(jobSettings(attributes, job), job);
}

void tst_ChartPrintSettings::greyChoicePickedIsRefused_data()
{
    QTest::addColumn<QByteArray>("ppd");
    // The option's label, its grey choice the user picks, the colour choice the reason names, the colour one
    // picked again and the driver options its job names.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("grey");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QByteArrayList>("job");
    const QByteArray plain = cmykPostScriptPpd("Test Office", shortPapers().mid(0, 1), 0);
    QTest::newRow("Grayscale, driver in colour")
        << QByteArray(plain + colourModels({{"CMYK", "CMYK"}, {"RGB", "RGB Color"}, {"Gray", "Grayscale"}}))
        << QStringLiteral("Color Model") << QStringLiteral("Grayscale") << QStringLiteral("CMYK")
        << QStringLiteral("RGB Color") << QByteArrayList{"ColorModel=RGB"};
    QTest::newRow("Black Only Grayscale, driver set to grey")
        << QByteArray(plain + inkjetDriverSetToGrey()) << QStringLiteral("Output Mode")
        << QStringLiteral("Black Only Grayscale") << QStringLiteral("Color") << QStringLiteral("Color")
        << QByteArrayList{"ColorModel=RGB"};
    QTest::newRow("Print Color as Gray: On")
        << QByteArray(plain + laserDriverSetToGrey()) << QStringLiteral("Print Color as Gray")
        << QStringLiteral("On") << QStringLiteral("Off") << QStringLiteral("Off")
        << QByteArrayList{"ColorModel=CMYK"};
    QTest::newRow("Print Color as Gray: On, a switch")
        << QByteArray(plain + printColourAsGrey()) << QStringLiteral("Print Color as Gray")
        << QStringLiteral("On") << QStringLiteral("Off") << QStringLiteral("Off")
        << QByteArrayList{"HPColorAsGray=false"};
    QTest::newRow("copier: Black and White")
        << QByteArray(plain + copierSetToBlackAndWhite()) << QStringLiteral("Color Mode")
        << QStringLiteral("Black and White") << QStringLiteral("Full Color") << QStringLiteral("Automatic")
        << QByteArrayList{"ARCMode=CMAuto"};
    QTest::newRow("inkjet: Draft Grayscale")
        << QByteArray(plain + inkjetQualityInGrey()) << QStringLiteral("Print Quality")
        << QStringLiteral("Draft Grayscale") << QStringLiteral("Draft Color") << QStringLiteral("Draft Color")
        << QByteArrayList{"OutputMode=DraftRGB"};
    QTest::newRow("quality the colour model follows: Normal Grayscale")
        << QByteArray(plain + qualityTheColourModelFollows()) << QStringLiteral("Print Quality")
        << QStringLiteral("Normal Grayscale") << QStringLiteral("Normal") << QStringLiteral("High Quality")
        << QByteArrayList{"PrintoutMode=High", "ColorModel=Color"};
    QTest::newRow("colour mode: Monochrome")
        << QByteArray(plain + colourModeOfTrueAndFalse()) << QStringLiteral("Color Mode")
        << QStringLiteral("Monochrome") << QStringLiteral("Color") << QStringLiteral("Color")
        << QByteArrayList{"ColorMode=TrueM"};
    QTest::newRow("PJL: Black Ink Only")
        << QByteArray(plain + greyByPjl()) << QStringLiteral("Print in Grayscale")
        << QStringLiteral("Black Ink Only") << QStringLiteral("Off") << QStringLiteral("Off")
        << QByteArrayList{"HPPJLColorAsGray=None"};
}

// A grey choice the user picks in the dialog, of the colour model or of any other switch of the driver, is
// refused with the reason, Print off and nothing printed; picking a colour one again prints the chart with
// it.
void tst_ChartPrintSettings::greyChoicePickedIsRefused()
{
    QFETCH(QByteArray, ppd);
    QFETCH(QString, label);
    QFETCH(QString, grey);
    QFETCH(QString, named);
    QFETCH(QString, colour);
    QFETCH(QByteArrayList, job);
    const QString queue = QStringLiteral("Office_Colour");
    PrivateCupsServer cups;
    cups.addQueue(queue, ppd);
    if (!cups.start())
        QFAIL(qPrintable(cups.error()));
    CupsServerEnvironment server(cups.socketPath());
    ChartPrintSettingsView* dialog = openPrintSettings(queue, PRINTER_CMYK);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->printButton()->isEnabled(), 20000);
    const Ui_ChartPrintSettings& form = dialog->form();
    QComboBox* box = comboBoxOf(dialog, QString(), label);
    QVERIFY(box);
    // The user picks with the keys, as from the keyboard.
    const auto pick = [box](const QString& text) {
        const int index = box->findText(text);
        if (index < 0)
            return false;
        box->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([box] { return box->hasFocus(); }, 10000))
            return false;
        for (int i = 0; i < box->count() && box->currentIndex() != index; ++i)
            QTest::keyClick(box, index > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        return box->currentIndex() == index;
    };
    QVERIFY(pick(grey));
    // A switch of two settings, shown as such, is told which one prints in colour.
    const QString remedy = ppd.contains(": Boolean")
                               ? QStringLiteral("Set \"%1\" to \"%2\".")
                               : QStringLiteral("Choose a colour setting for \"%1\", such as \"%2\".");
    QCOMPARE(
        form.lblRefusal->text(),
        QStringLiteral("With \"%1\" set to \"%2\" the printer prints the chart in grey, but the chart must "
                       "be printed in colour to be measured. ")
                .arg(label, grey) +
            remedy.arg(label, named));
    QVERIFY(form.lblRefusal->isVisible());
    QVERIFY(!dialog->printButton()->isEnabled());
    savePicture(dialog, QStringLiteral("refused-grey-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    // Neither Enter nor a click on Print prints.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(cups.jobIds(), QList<int>());

    QVERIFY(pick(colour));
    QVERIFY(!form.lblRefusal->isVisible());
    QVERIFY(dialog->printButton()->isEnabled());
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    const QList<int> jobs = cups.jobIds();
    QCOMPARE(jobs.size(), 1);
    const QMap<QByteArray, QByteArray> attributes = cups.jobAttributes(jobs.first());
    QCOMPARE(jobSettings(attributes, job), job);
}

void tst_ChartPrintSettings::printerOnlyForGreyIsRefused_data()
{
    QTest::addColumn<QByteArray>("ppd");
    QByteArray device = cmykPostScriptPpd("Test Grey Device", shortPapers().mid(0, 1), 0);
    device.replace("*ColorDevice: True", "*ColorDevice: False");
    // The print system then tells that the queue prints in monochrome only.
    QTest::newRow("grey device") << device;
    QTest::newRow("grey colour models only")
        << QByteArray(cmykPostScriptPpd("Test Grey Models", shortPapers().mid(0, 1), 0) +
                      colourModels({{"Gray", "Grey"}, {"KGray", "Black Only"}}));
}

// A printer that prints only in grey cannot print a chart to be measured: the dialog says why and does not
// print; Cancel leaves the page as it was.
void tst_ChartPrintSettings::printerOnlyForGreyIsRefused()
{
    QFETCH(QByteArray, ppd);
    const QString queue = QStringLiteral("Grey_Only");
    PrivateCupsServer cups;
    cups.addQueue(queue, ppd);
    if (!cups.start())
        QFAIL(qPrintable(cups.error()));
    CupsServerEnvironment server(cups.socketPath());
    ChartPrintSettingsView* dialog = openPrintSettings(queue, PRINTER_CMYK);
    QVERIFY(dialog);
    const Ui_ChartPrintSettings& form = dialog->form();
    QTRY_VERIFY_WITH_TIMEOUT(form.lblRefusal->text().contains(QStringLiteral("prints only in grey")), 20000);
    QCOMPARE(
        form.lblRefusal->text(),
        QStringLiteral("The printer \"Grey_Only\" prints only in grey, so the chart cannot be printed on it "
                       "in colour. Choose a colour printer."));
    QVERIFY(form.lblRefusal->isVisible());
    QVERIFY(!dialog->printButton()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(form.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mView->form().btnPrint->isEnabled(), 10000);
    WizardTestDriver::settle();
    QCOMPARE(cups.jobIds(), QList<int>());
    QVERIFY(!nextEnabled());
}

void tst_ChartPrintSettings::driverPapersKeepTheChartInsideTheirPrintableArea_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("refusal");
    for (const DriverPaper& paper : driverPapers()) {
        const QString text = QString::fromLatin1(paper.text);
        const QString refusal = QString::fromLatin1(paper.refusal);
        QTest::addRow("%s", paper.text.constData()) << paper.points << text << paper.area << false << refusal;
    }
    for (int i : {0, 5}) {
        const DriverPaper& paper = driverPapers().at(i);
        QTest::addRow("%s landscape", paper.text.constData())
            << paper.points << QString::fromLatin1(paper.text) << paper.area << true << QString();
    }
}

// Papers of a driver file written with texts, as real drivers write it: each is offered by the driver's
// name, and the chart printed on it keeps every patch whole on the sheet and everything it prints, slug line
// and scan arrow too, inside the printable area the driver states, that area cut to the sheet. A sheet up to
// the tolerance smaller than the chart needs is taken and the chart fits it as it is; a smaller one is
// refused.
void tst_ChartPrintSettings::driverPapersKeepTheChartInsideTheirPrintableArea()
{
    QFETCH(QSizeF, paper);
    QFETCH(QString, text);
    QFETCH(QRectF, area);
    QFETCH(bool, landscape);
    QFETCH(QString, refusal);
    if (refusal.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript is not installed (Debian package ghostscript)");
    const int patches = 60;
    const int jobsBefore = int(mServer->jobIds().size());
    ChartPrintSettingsView* dialog = openPrintSettings(DriverPapers, PRINTER_CMYK, patches);
    QVERIFY(dialog);
    QVERIFY(choosePaper(dialog, paper.toSize(), text));
    QCOMPARE(dialog->form().cbPaper->currentText(), text);
    dialog->form().cbOrientation->setCurrentIndex(landscape ? 1 : 0);
    const Ui_ChartPrintSettings& form = dialog->form();
    if (!refusal.isEmpty()) {
        QVERIFY(!dialog->printButton()->isEnabled());
        QVERIFY2(form.lblRefusal->text().contains(refusal), qPrintable(form.lblRefusal->text()));
        QTest::mouseClick(form.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(mView->form().btnPrint->isEnabled(), 10000);
        QCOMPARE(int(mServer->jobIds().size()), jobsBefore);
        return;
    }
    QVERIFY2(dialog->printButton()->isEnabled(), qPrintable(form.lblRefusal->text()));
    // The chart is laid out for the paper and the area the dialog passes on.
    const auto* presenter = dialog->findChild<ChartPrintSettingsPresenter*>();
    QVERIFY(presenter);
    const QSizeF portrait = presenter->settings().pageSize.size(QPageSize::Point);
    const ChartLayout::Page layout = ChartLayout::page(portrait, presenter->printableArea());
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    // Two pixels a point.
    const double scale = 2.0;
    const QList<QImage> pages = renderedPagesSince(jobsBefore, 144);
    QVERIFY(!pages.isEmpty());
    const QString pictures = qEnvironmentVariable(PICTURES_VARIABLE);
    for (int i = 0; i < pages.size() && !pictures.isEmpty(); ++i)
        pages.at(i).save(QDir(pictures).filePath(
            QStringLiteral("driver-%1-%2.png").arg(QString::fromLatin1(QTest::currentDataTag())).arg(i + 1)));

    // A point of the portrait sheet (origin bottom left, y up) on the rendered sheet, and back; a landscape
    // sheet holds the portrait chart turned a quarter to the left.
    const auto onSheet = [&](QPointF point) {
        const QPointF at = landscape ? QPointF(portrait.height() - point.y(), portrait.width() - point.x())
                                     : QPointF(point.x(), portrait.height() - point.y());
        return at * scale;
    };
    const auto onPortrait = [&](QPointF pixel) {
        const QPointF at = pixel / scale;
        return landscape ? QPointF(portrait.width() - at.y(), portrait.height() - at.x())
                         : QPointF(at.x(), portrait.height() - at.y());
    };
    const auto inked = [](const QImage& page, QPointF pixel) {
        const QPoint at(int(std::floor(pixel.x())), int(std::floor(pixel.y())));
        return page.rect().contains(at) && page.pixelColor(at) != QColor(Qt::white);
    };
    // Each patch whole: its middle and the inside of its four edges, half a pixel and more from each, are
    // inked on its sheet.
    for (int n = 0; n < patches; ++n) {
        const int page = n / layout.patches();
        QVERIFY2(page < pages.size(), qPrintable(QStringLiteral("patch %1 is on no sheet").arg(n + 1)));
        const int index = n % layout.patches();
        const double left = ChartLayout::columnLeft(index / ChartLayout::PATCHES_PER_COLUMN);
        const double base = ChartLayout::baseLine(index / ChartLayout::PATCHES_PER_COLUMN,
                                                  index % ChartLayout::PATCHES_PER_COLUMN);
        const double inside = 0.75;
        const QList<QPointF> points = {
            ChartLayout::patchCentre(index),
            {left + inside, base + ChartLayout::PATCH_HEIGHT / 2},
            {left + ChartLayout::PATCH_WIDTH - inside, base + ChartLayout::PATCH_HEIGHT / 2},
            {left + ChartLayout::PATCH_MIDDLE, base + ChartLayout::CHEVRON_DEPTH + inside},
            {left + ChartLayout::PATCH_MIDDLE,
             base + ChartLayout::CHEVRON_DEPTH + ChartLayout::PATCH_HEIGHT - inside}};
        for (const QPointF& point : points)
            QVERIFY2(inked(pages.at(page), onSheet(point + layout.offset)),
                     qPrintable(QStringLiteral("patch %1 is not whole on its sheet at %2, %3")
                                    .arg(n + 1)
                                    .arg(point.x())
                                    .arg(point.y())));
    }
    // Nothing is printed outside the area the driver states, on any side (a rendered pixel spans half a
    // point, and its rounding a little more).
    const QRectF printable = area.intersected(wholeSheet(paper)).adjusted(-0.75, -0.75, 0.75, 0.75);
    for (const QImage& page : pages) {
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QPointF point = onPortrait(QPointF(x + 0.5, y + 0.5));
                if (!printable.contains(point) && page.pixelColor(x, y) != QColor(Qt::white))
                    QFAIL(qPrintable(QStringLiteral("ink outside the printable area at %1, %2 pt")
                                         .arg(point.x())
                                         .arg(point.y())));
            }
        }
    }
}

// An office server with 150 queues whose driver files are large, over a network: the printer list comes up,
// each queue told apart by its colours once its driver is read, and Print opens the print settings with the
// page's printer's papers: each answer waits within its bound, and no limit is spent on the sum of every
// queue's driver file.
void tst_ChartPrintSettings::manyQueuesWithLargeDriversStillOpenTheDialog()
{
    PrivateCupsServer office;
    const int queues = 150;
    for (int i = 1; i <= queues; ++i)
        office.addQueue(QStringLiteral("Office_%1").arg(i, 3, 10, QLatin1Char('0')), largeDriverPpd(i));
    if (!office.start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(office.error())));
    // The server over a network of about 3 MB a second: each driver file comes within a twentieth of a
    // second, all of them together take longer than any one answer may.
    HangingCupsFront network(office.socketPath(), std::numeric_limits<int>::max());
    network.setPace({0, 16 * 1024, std::chrono::milliseconds(5)});
    QVERIFY(network.isListening());
    CupsServerEnvironment server(network.path());

    Printers library(true);
    PrintersFacade facade(library);
    PrinterListModel list(facade);
    QSignalSpy ready(&list, SIGNAL(sgPrinterListReady()));
    list.getPrinterListAsync();
    QVERIFY(ready.wait(4 * CupsPrinterSource::DEFAULT_TIMEOUT_MS));
    QVERIFY(list.printSystemAnswered());
    const QString last = QStringLiteral("Office_%1").arg(queues);
    bool listed = false;
    for (const PrinterInfo* info : list.getPrinterList())
        listed = listed || info->name == last;
    QVERIFY(listed);
    // Each queue is told apart by its colours once its driver is read, as when the user picks it.
    for (const QString& name : {QStringLiteral("Office_001"), last}) {
        QSignalSpy read(&list, &IPrinterListModel::sgPrinterRead);
        QVERIFY(list.readPrinter(name));
        QVERIFY(read.wait(CupsPrinterSource::DEFAULT_TIMEOUT_MS * 2));
        QVERIFY(read.first().at(1).toBool());
        for (const PrinterInfo* info : list.getPrinterList()) {
            if (info->name == name)
                QVERIFY2(info->type == PRINTER_CMYK && info->postScript, qPrintable(info->name));
        }
    }

    ChartPrintSettingsView* dialog = openPrintSettings(last, PRINTER_CMYK, 30);
    QVERIFY2(dialog, qPrintable(mView ? mView->form().lblPrintMessage->text() : QString()));
    QCOMPARE(dialog->form().cbPrinter->currentText(), last);
    QVERIFY(dialog->form().cbPaper->findText(QStringLiteral("Letter")) >= 0);
    QVERIFY(dialog->printButton()->isEnabled());
    QTest::mouseClick(dialog->form().buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mView->form().btnPrint->isEnabled(), 10000);
}

// The print settings read the listing, then the chosen queue's driver file, each within a limit of its own:
// over a slow network, a listing that takes most of its limit followed by a driver file that takes most of
// its own still opens the dialog with the driver's papers.
void tst_ChartPrintSettings::listingAndDriverAreEachGivenTheirOwnLimit()
{
    const QString queue = QStringLiteral("Far_CMYK");
    const qint64 driverBytes = 96 * 1024;
    PrivateCupsServer far;
    far.addQueue(queue, PrivateCupsServer::cmykPostScriptPpd(driverBytes));
    if (!far.start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(far.error())));
    // The listing's size, as the print settings ask for it.
    qint64 listingBytes = 0;
    {
        HangingCupsFront measure(far.socketPath(), std::numeric_limits<int>::max());
        CupsServerEnvironment server(measure.path());
        QCOMPARE(CupsPrintChoices::fetch().answer, CupsPrintQueue::Found);
        listingBytes = measure.bytesToClients();
    }
    QVERIFY(listingBytes > 0);
    // The look-up at once; the listing, then the driver file, each over 60 % of its limit. In few large
    // steps: a busy machine wakes the front late at every step, and many small ones would add up past the
    // limit.
    const auto paced = [](qint64 bytes) {
        const std::chrono::milliseconds every(250);
        const qint64 steps = CupsPrintQueue::QUERY_TIMEOUT_MS * 6 / 10 / every.count();
        return HangingCupsFront::Pace{0, int(std::max<qint64>(1, bytes / steps)), every};
    };
    HangingCupsFront network(far.socketPath(), std::numeric_limits<int>::max());
    network.setPace(paced(listingBytes), 2, 2);
    network.setPace(paced(driverBytes), 3, 3);
    QVERIFY(network.isListening());
    CupsServerEnvironment server(network.path());

    ChartPrintSettingsView* dialog = openPrintSettings(queue, PRINTER_CMYK, 30);
    QVERIFY2(dialog, qPrintable(mView ? mView->form().lblPrintMessage->text() : QString()));
    // The look-up, the listing and the driver file, each on its connection.
    QCOMPARE(network.connections(), 3);
    QCOMPARE(dialog->form().cbPrinter->currentText(), queue);
    QVERIFY(dialog->form().cbPaper->findText(QStringLiteral("A4 Borderless")) >= 0);
    QVERIFY(dialog->printButton()->isEnabled());
    QTest::mouseClick(dialog->form().buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(mView->form().btnPrint->isEnabled(), 10000);
}

void tst_ChartPrintSettings::answersThatPauseStillPrint_data()
{
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("pauses of 0.3 s") << 300;
    QTest::newRow("pauses of 0.45 s") << 450;
}

// A busy server sends its answers in pieces with pauses between them, each longer than libcups waits for a
// piece at a time: the look-up, the print settings and the print each take the whole of every answer that
// comes within their limit, and the chart is printed.
void tst_ChartPrintSettings::answersThatPauseStillPrint()
{
    QFETCH(int, pauseMs);
    HangingCupsFront busy(mServer->socketPath(), std::numeric_limits<int>::max());
    busy.setPace({0, 512, std::chrono::milliseconds(pauseMs)});
    QVERIFY(busy.isListening());
    CupsServerEnvironment server(busy.path());
    const int jobsBefore = int(mServer->jobIds().size());

    ChartPrintSettingsView* dialog = openPrintSettings(QStringLiteral("Proof_CMYK"), PRINTER_CMYK, 30);
    QVERIFY2(dialog, qPrintable(mView ? mView->form().lblPrintMessage->text() : QString()));
    QVERIFY(dialog->form().cbPaper->findText(QStringLiteral("A4 Borderless")) >= 0);
    QVERIFY(dialog->printButton()->isEnabled());
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    QVERIFY2(!mView->form().lblPrintMessage->text().contains(QStringLiteral("does not answer")),
             qPrintable(mView->form().lblPrintMessage->text()));
}

void tst_ChartPrintSettings::printerOfAnotherColourTypeIsRefused_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("RGB chart, CMYK printer chosen")
        << QStringLiteral("Raw_Queue") << int(PRINTER_RGB) << QStringLiteral("Proof_CMYK")
        << QStringLiteral("\"Proof_CMYK\" prints in CMYK, but this chart is drawn in RGB for \"Raw_Queue\"");
    QTest::newRow("CMYK chart, RGB printer chosen")
        << QStringLiteral("Proof_CMYK") << int(PRINTER_CMYK) << QStringLiteral("Raw_Queue")
        << QStringLiteral("\"Raw_Queue\" prints in RGB, but this chart is drawn in CMYK for \"Proof_CMYK\"");
    QTest::newRow("RGB chart, another RGB printer chosen")
        << QStringLiteral("Raw_Queue") << int(PRINTER_RGB) << SecondRaw << QString();
}

// The chart is drawn for the page's printer and never converted: a printer of the other colour type is
// refused with the reason, once its driver file is read, until the user goes back to one of the chart's type;
// one of the same type prints the chart as it is.
void tst_ChartPrintSettings::printerOfAnotherColourTypeIsRefused()
{
    QFETCH(QString, printer);
    QFETCH(int, type);
    QFETCH(QString, chosen);
    QFETCH(QString, refusal);
    const int jobsBefore = int(mServer->jobIds().size());
    ChartPrintSettingsView* dialog = openPrintSettings(printer, PrinterType(type), 30);
    QVERIFY(dialog);
    const Ui_ChartPrintSettings& form = dialog->form();
    QVERIFY(dialog->printButton()->isEnabled());
    QVERIFY(choosePrinter(dialog, chosen));
    // Print waits while the chosen printer's driver file is read.
    QVERIFY(!dialog->printButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!form.lblRefusal->text().startsWith(QStringLiteral("Reading ")), 10000);
    if (!refusal.isEmpty()) {
        QVERIFY(!dialog->printButton()->isEnabled());
        QVERIFY(form.lblRefusal->isVisible());
        QVERIFY2(form.lblRefusal->text().startsWith(refusal), qPrintable(form.lblRefusal->text()));
        savePicture(dialog, QStringLiteral("refused-%1").arg(chosen));
        // Back to the page's printer, the chart prints.
        QVERIFY(choosePrinter(dialog, printer));
        QVERIFY(dialog->printButton()->isEnabled());
        QVERIFY(!form.lblRefusal->isVisible());
        QVERIFY(choosePrinter(dialog, chosen));
        QTest::mouseClick(form.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(mView->form().btnPrint->isEnabled(), 10000);
        WizardTestDriver::settle();
        QCOMPARE(int(mServer->jobIds().size()), jobsBefore);
        return;
    }
    QVERIFY(!form.lblRefusal->isVisible());
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    const int job = mServer->jobIds().last();
    QVERIFY(mServer->jobAttributes(job).value("job-printer-uri").endsWith("/printers/" + chosen.toUtf8()));
    // The chart's own RGB values, as for the page's printer.
    QFile document(
        QDir(mServer->spoolFolder()).filePath(QStringLiteral("d%1-001").arg(job, 5, 10, QLatin1Char('0'))));
    QTRY_VERIFY_WITH_TIMEOUT(document.size() > 0, 10000);
    QVERIFY(document.open(QIODevice::ReadOnly));
    const QByteArray content = document.readAll();
    QVERIFY(content.contains("/DeviceRGB"));
    QVERIFY(!content.contains("/DeviceCMYK"));
}

void tst_ChartPrintSettings::comboBoxesAreNamedAfterTheirLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::newRow("Printer") << QStringLiteral("lblPrinter") << QStringLiteral("Printer");
    QTest::newRow("Paper Size") << QStringLiteral("lblPaper") << QStringLiteral("Paper Size");
    QTest::newRow("Orientation") << QStringLiteral("lblOrientation") << QStringLiteral("Orientation");
    QTest::newRow("Two-Sided") << QStringLiteral("lblTwoSided") << QStringLiteral("Two-Sided");
    QTest::newRow("a driver option") << QString() << QStringLiteral("Paper Type");
}

// Assistive technology reads each combo box by its label's name and its choice as the value.
void tst_ChartPrintSettings::comboBoxesAreNamedAfterTheirLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    ChartPrintSettingsView* dialog = openPrintSettings(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(dialog);
    QComboBox* box = comboBoxOf(dialog, label, name);
    QVERIFY(box);
    QVERIFY(!box->currentText().isEmpty());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
    // Another choice changes the value, not the name.
    box->setCurrentIndex(box->count() - 1);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), box->currentText());
}

void tst_ChartPrintSettings::comboBoxesOfferTheirChoice_data()
{
    comboBoxesAreNamedAfterTheirLabels_data();
}

// While its list is closed, each combo box, named after its label, offers its current choice: as its value,
// as Qt's own interface does, as its text and as the selected item of its list; a new choice, by the keys or
// set by the dialog, is offered at once.
void tst_ChartPrintSettings::comboBoxesOfferTheirChoice()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    ChartPrintSettingsView* dialog = openPrintSettings(QStringLiteral("Proof_CMYK"), PRINTER_CMYK);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QComboBox* box = comboBoxOf(dialog, label, name);
    QVERIFY(box);
    QVERIFY(box->count() > 1);
    QVERIFY(!box->view()->isVisible());
    QString problem = accessibleChoiceProblem(box, name, box->currentText());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    if (box->isEnabled()) {
        const int before = box->currentIndex();
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 10000);
        QTest::keyClick(box, before + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(box->currentIndex() != before);
        QVERIFY(!box->view()->isVisible());
        problem = accessibleChoiceProblem(box, name, box->currentText());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const int other = box->currentIndex() == 0 ? box->count() - 1 : 0;
    box->setCurrentIndex(other);
    problem = accessibleChoiceProblem(box, name, box->itemText(other));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The screens users bring, from the smallest the program supports: each is a child run of this test on a
// screen of that size.
void tst_ChartPrintSettings::manyDriverOptionsScrollOnEveryScreen_data()
{
    addScreenRows({QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)});
}

void tst_ChartPrintSettings::manyDriverOptionsScrollOnEveryScreen()
{
    QFETCH(QSize, screen);
    const QString failure = failureOnScreen(screen, QStringLiteral("manyDriverOptionsOnThisScreen"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The child run's part: a driver of 400 options; the dialog fits the screen, its options scroll, and Print
// and Cancel are on the screen, uncovered, and print.
void tst_ChartPrintSettings::manyDriverOptionsOnThisScreen()
{
    if (!qEnvironmentVariableIsSet(SCREEN_VARIABLE))
        QSKIP("runs in the child runs of manyDriverOptionsScrollOnEveryScreen");
    const int jobsBefore = int(mServer->jobIds().size());
    ChartPrintSettingsView* dialog = openManyOptions();
    QVERIFY(dialog);
    const Ui_ChartPrintSettings& form = dialog->form();
    const QRect available = dialog->screen()->availableGeometry();
    const QString where =
        QStringLiteral("dialog %1 on %2").arg(describe(dialog->frameGeometry()), describe(available));
    QVERIFY2(available.contains(dialog->frameGeometry()), qPrintable(where));
    savePicture(dialog, QStringLiteral("many-options-%1").arg(qEnvironmentVariable(SCREEN_VARIABLE)));

    // The options scroll; the last one can be reached.
    QScrollBar* scroll = form.scrollOptions->verticalScrollBar();
    QVERIFY(scroll->isVisible());
    QVERIFY(scroll->maximum() > 0);
    QComboBox* last = form.grpOptions->findChildren<QComboBox*>().last();
    form.scrollOptions->ensureWidgetVisible(last);
    QVERIFY(!last->visibleRegion().isEmpty());

    QPushButton* cancel = form.buttonBox->button(QDialogButtonBox::Cancel);
    for (QPushButton* button : {dialog->printButton(), cancel}) {
        QVERIFY2(available.contains(globalRect(button)),
                 qPrintable(button->text() + QLatin1Char(' ') + describe(globalRect(button)) +
                            QLatin1Char(' ') + where));
        QCOMPARE(QApplication::widgetAt(globalRect(button).center()), button);
        QVERIFY(button->isEnabled());
    }
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
}

// The screens where 400 options scroll: the common laptop and the smallest the program supports.
void tst_ChartPrintSettings::wheelScrollsDriverOptionsWithoutChangingThem_data()
{
    addScreenRows({QSize(1280, 720), QSize(1366, 768)});
}

void tst_ChartPrintSettings::wheelScrollsDriverOptionsWithoutChangingThem()
{
    QFETCH(QSize, screen);
    const QString failure = failureOnScreen(screen, QStringLiteral("wheelOverDriverOptionsOnThisScreen"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The child run's part: the wheel turned over the driver's option boxes scrolls the options and changes none;
// a box the user clicked takes its choice from its list and the arrow keys, and the job carries just that.
void tst_ChartPrintSettings::wheelOverDriverOptionsOnThisScreen()
{
    if (!qEnvironmentVariableIsSet(SCREEN_VARIABLE))
        QSKIP("runs in the child runs of wheelScrollsDriverOptionsWithoutChangingThem");
    const int jobsBefore = int(mServer->jobIds().size());
    ChartPrintSettingsView* dialog = openManyOptions();
    QVERIFY(dialog);
    const Ui_ChartPrintSettings& form = dialog->form();
    const QList<QComboBox*> boxes = form.grpOptions->findChildren<QComboBox*>();
    QScrollBar* scroll = form.scrollOptions->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    const QList<int> chosen = dialog->options();
    // A box wholly in the lower half of the visible options.
    const auto boxInView = [&]() -> QComboBox* {
        const QRect visible = globalRect(form.scrollOptions->viewport());
        for (QComboBox* box : boxes) {
            if (visible.contains(globalRect(box)) && globalRect(box).top() > visible.center().y())
                return box;
        }
        return nullptr;
    };

    for (int angle : {-120, -120, -120, 120, -120, -120}) {
        QComboBox* box = boxInView();
        QVERIFY(box);
        const QPoint at = globalRect(box).center();
        QCOMPARE(QApplication::widgetAt(at), box);
        const int before = scroll->value();
        turnWheel(dialog, at, angle);
        WizardTestDriver::settle();
        QVERIFY(dialog->options() == chosen);
        QVERIFY2(
            angle < 0 ? scroll->value() > before : scroll->value() < before,
            qPrintable(QStringLiteral("turned %1 at %2: %3").arg(angle).arg(before).arg(scroll->value())));
        QVERIFY(!box->hasFocus());
    }

    // A click gives the box focus and opens its list; the choice there and the arrow keys change it.
    QComboBox* picked = boxInView();
    QVERIFY(picked);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::mouseClick(picked, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(picked->view()->isVisible(), 10000);
    QTest::keyClick(picked->view(), Qt::Key_Down);
    QTest::keyClick(picked->view(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!picked->view()->isVisible(), 10000);
    QCOMPARE(picked->currentText(), QStringLiteral("On"));
    QTRY_VERIFY_WITH_TIMEOUT(picked->hasFocus(), 10000);
    QTest::keyClick(picked, Qt::Key_Up);
    QCOMPARE(picked->currentText(), QStringLiteral("Off"));
    QTest::keyClick(picked, Qt::Key_Down);
    QCOMPARE(picked->currentText(), QStringLiteral("On"));
    QByteArray keyword;
    for (QLabel* caption : form.grpOptions->findChildren<QLabel*>()) {
        if (caption->buddy() == picked)
            keyword = caption->text()
                          .remove(QStringLiteral("Driver "))
                          .remove(QLatin1Char(' '))
                          .remove(QLatin1Char(':'))
                          .toLatin1();
    }
    QVERIFY(keyword.startsWith("Setting"));

    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    const QMap<QByteArray, QByteArray> job = mServer->jobAttributes(mServer->jobIds().last());
    QByteArrayList options;
    for (auto it = job.cbegin(); it != job.cend(); ++it) {
        if (it.key().startsWith("Setting"))
            options << it.key() + '=' + it.value();
    }
    QCOMPARE(options, QByteArrayList{keyword + "=On"});
}

// The screens where the dialog is reported to take the wheel: the common laptop and the smallest supported.
void tst_ChartPrintSettings::wheelChangesOnlyBoxesTheUserFocused_data()
{
    addScreenRows({QSize(1280, 720), QSize(1366, 768)});
}

void tst_ChartPrintSettings::wheelChangesOnlyBoxesTheUserFocused()
{
    QFETCH(QSize, screen);
    const QString failure = failureOnScreen(screen, QStringLiteral("wheelOverTheDialogsBoxesOnThisScreen"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_ChartPrintSettings::wheelOverTheDialogsBoxesOnThisScreen_data()
{
    // The box by its label's name; none for the first driver option.
    QTest::addColumn<QString>("label");
    // How the user gave the box focus before the wheel turns over it: none, click or Tab.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<int>>("turns");
    // The box's choice after the turns; none where nothing may change.
    QTest::addColumn<QString>("choice");
    // What the job carries.
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QByteArray>("media");
    QTest::addColumn<QByteArray>("copies");
    QTest::addColumn<QByteArray>("sides");
    QTest::addColumn<bool>("landscape");

    const QByteArray a4 = "iso_a4_210x297mm";
    const QByteArray oneSided = "one-sided";
    // Down and up, so that a box at either end of its range would change too.
    const QList<int> toAndFro = {-120, 120, 120, -120, -120};
    const QList<QPair<const char*, QString>> boxes = {
        {"Printer", QStringLiteral("lblPrinter")},         {"Paper Size", QStringLiteral("lblPaper")},
        {"Orientation", QStringLiteral("lblOrientation")}, {"Copies", QStringLiteral("lblCopies")},
        {"Two-Sided", QStringLiteral("lblTwoSided")},      {"a driver option", QString()}};
    for (const auto& box : boxes) {
        QTest::addRow("%s, not focused", box.first)
            << box.second << QStringLiteral("none") << toAndFro << QString() << TwoSided << a4
            << QByteArray("1") << oneSided << false;
    }
    // The box the dialog opens with has focus already: the click is what counts.
    QTest::newRow("Printer, clicked")
        << QStringLiteral("lblPrinter") << QStringLiteral("click") << QList<int>{120} << ShortPapers
        << ShortPapers << a4 << QByteArray("1") << oneSided << false;
    QTest::newRow("Printer, Tabbed to")
        << QStringLiteral("lblPrinter") << QStringLiteral("Tab") << QList<int>{120} << ShortPapers
        << ShortPapers << a4 << QByteArray("1") << oneSided << false;
    QTest::newRow("Paper Size, clicked")
        << QStringLiteral("lblPaper") << QStringLiteral("click") << QList<int>{-120}
        << QStringLiteral("Letter") << TwoSided << QByteArray("na_letter_8.5x11in") << QByteArray("1")
        << oneSided << false;
    QTest::newRow("Orientation, Tabbed to")
        << QStringLiteral("lblOrientation") << QStringLiteral("Tab") << QList<int>{-120}
        << QStringLiteral("Landscape") << TwoSided << a4 << QByteArray("1") << oneSided << true;
    QTest::newRow("Copies, clicked") << QStringLiteral("lblCopies") << QStringLiteral("click")
                                     << QList<int>{120, 120} << QStringLiteral("3") << TwoSided << a4
                                     << QByteArray("3") << oneSided << false;
    QTest::newRow("Two-Sided, clicked")
        << QStringLiteral("lblTwoSided") << QStringLiteral("click") << QList<int>{-120, -120}
        << QStringLiteral("Short-Edge Binding") << TwoSided << a4 << QByteArray("1")
        << QByteArray("two-sided-short-edge") << false;
}

// The child run's part: the wheel turned over a box of the dialog that the user has not given focus, the one
// the dialog opens with among them, changes nothing and takes no focus; a box the user clicked or Tabbed to
// takes the turns. The job carries just what the dialog shows.
void tst_ChartPrintSettings::wheelOverTheDialogsBoxesOnThisScreen()
{
    if (!qEnvironmentVariableIsSet(SCREEN_VARIABLE))
        QSKIP("runs in the child runs of wheelChangesOnlyBoxesTheUserFocused");
    QFETCH(QString, label);
    QFETCH(QString, focus);
    QFETCH(QList<int>, turns);
    QFETCH(QString, choice);
    QFETCH(QString, printer);
    QFETCH(QByteArray, media);
    QFETCH(QByteArray, copies);
    QFETCH(QByteArray, sides);
    QFETCH(bool, landscape);
    const int jobsBefore = int(mServer->jobIds().size());
    ChartPrintSettingsView* dialog = openPrintSettings(TwoSided, PRINTER_CMYK, 10);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QWidget* box = boxOf(dialog, label);
    QVERIFY(box);
    QVERIFY(box->isEnabled());
    if (focus == QLatin1String("click")) {
        // Left of a spin box's arrows.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 4, box->height() / 2));
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            // Its list opens and takes the keys; Escape closes it and the dialog has the keys again.
            QTRY_VERIFY_WITH_TIMEOUT(combo->view()->isVisible(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), combo->view()->window()->windowHandle(),
                                      10000);
            QTest::keyClick(combo->view(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!combo->view()->isVisible(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), dialog->windowHandle(), 10000);
        }
    } else if (focus == QLatin1String("Tab")) {
        // Round the dialog from where it opens, the box it opens with too.
        const auto tab = [dialog] {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : dialog, Qt::Key_Tab);
        };
        tab();
        for (int i = 0; i < 30 && !box->hasFocus(); ++i)
            tab();
    }
    if (focus != QLatin1String("none"))
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), 10000);
    QWidget* focused = QApplication::focusWidget();
    const QStringList before = choicesOf(dialog);
    const QPoint at = globalRect(box).center();
    QWidget* under = QApplication::widgetAt(at);
    QVERIFY(under == box || box->isAncestorOf(under));

    for (int angle : turns) {
        turnWheel(dialog, at, angle);
        WizardTestDriver::settle();
        QCOMPARE(QApplication::focusWidget(), focused);
        if (choice.isEmpty())
            QCOMPARE(choicesOf(dialog), before);
    }
    if (!choice.isEmpty())
        QCOMPARE(choiceOf(box), choice);

    // Another printer's papers and options come from its driver file first.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->printButton()->isEnabled(), 10000);
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(mServer->jobIds().size()), jobsBefore + 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(nextEnabled(), 30000);
    const int job = mServer->jobIds().last();
    const QMap<QByteArray, QByteArray> attributes = mServer->jobAttributes(job);
    QVERIFY2(attributes.value("job-printer-uri").endsWith("/printers/" + printer.toUtf8()),
             attributes.value("job-printer-uri").constData());
    QCOMPARE(attributes.value("media"), media);
    QCOMPARE(attributes.value("copies", "1"), copies);
    // A printer that prints on one side only is sent no sides.
    QCOMPARE(attributes.value("sides", "one-sided"), sides);
    // The driver's options as the driver sets them.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        QVERIFY2(!it.key().startsWith("Setting"), it.key().constData());
    QTRY_VERIFY_WITH_TIMEOUT(!boundingBoxOf(job).isEmpty(), 10000);
    const QSize sheet = boundingBoxOf(job);
    QCOMPARE(sheet.width() > sheet.height(), landscape);
}

QTEST_MAIN(tst_ChartPrintSettings)
#include "tst_ChartPrintSettings.moc"
