// Which driver choices print grey, which switches a chart turns to colour, and the options left alone.
#include "DriverGreyRule.h"

#include <QtTest>

namespace {

using Option = CupsPrintChoices::Option;
using Choice = CupsPrintChoices::Choice;
using Prints = DriverGreyRule::Prints;

// An option as a driver file states it; its default is the first choice unless told.
Option option(const QByteArray& keyword, const QString& text, const QList<Choice>& choices,
              const QByteArray& defaultChoice = QByteArray(), bool boolean = false)
{
    // An empty defaultChoice falls back to the first choice's keyword, so choices must not be
    // empty. For example, option("ColorModel", ..., photoModels) gets the default "Gray".
    return Option{keyword, text, choices, defaultChoice.isEmpty() ? choices.first().keyword : defaultChoice,
                  boolean};
}

// PostScript snippets set as a choice's code, so the rule can judge a choice by what it sends to
// the printer rather than by its names.
const QByteArray DEVICE_GRAY = "<</ProcessColorModel /DeviceGray>> setpagedevice";
const QByteArray DEVICE_CMYK = "<</ProcessColorModel /DeviceCMYK>> setpagedevice";

} // namespace

// Registers Option with the meta-type system, so it can be a QTest column type and be read back
// with QFETCH.
Q_DECLARE_METATYPE(CupsPrintChoices::Option)

class tst_DriverGreyRule : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table of rows, and QtTest then calls the matching test slot once per
    // row.
    void whatAChoicePrints_data();
    void whatAChoicePrints();
    void chartTakesAColourChoice_data();
    void chartTakesAColourChoice();
};

// Each row describes one choice of one option: the option's keyword and text, the choice's keyword
// and text, the code it sends (empty when it sends none), and the expected Prints value.
void tst_DriverGreyRule::whatAChoicePrints_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QString>("optionText");
    QTest::addColumn<QByteArray>("choice");
    QTest::addColumn<QString>("choiceText");
    QTest::addColumn<QByteArray>("code");
    // The expected value is stored as an int, so the column needs no meta-type for the enum; the
    // test casts prints() to int before comparing.
    QTest::addColumn<int>("prints");
    const int grey = int(Prints::Grey);
    const int colour = int(Prints::Colour);
    const int unknown = int(Prints::Unknown);

    // The colour model, whatever the driver shows for it.
    QTest::newRow("ColorModel Gray") << QByteArray("ColorModel") << "Color Model" << QByteArray("Gray")
                                     << "Grayscale" << QByteArray() << grey;
    // The keyword KGray alone marks grey; the option's text, Output Mode, names no colour model.
    QTest::newRow("ColorModel KGray") << QByteArray("ColorModel") << "Output Mode" << QByteArray("KGray")
                                      << "Black Only Grayscale" << QByteArray() << grey;
    // hpcups renders its grey from an RGB raster: the names decide.
    QTest::newRow("ColorModel CMYGray with an RGB raster")
        << QByteArray("ColorModel") << "Output Mode" << QByteArray("CMYGray") << "High Quality Grayscale"
        << QByteArray("<</cupsColorSpace 1/cupsBitsPerColor 8/cupsRowStep 1>>setpagedevice") << grey;
    // Translated drivers: the keyword alone tells.
    QTest::newRow("ColorModel CMYGray, in German")
        << QByteArray("ColorModel") << "Farbmodus" << QByteArray("CMYGray") << "Graustufen hoher Qualität"
        << QByteArray() << grey;
    // Mono and Black count as grey keywords even though the German texts say nothing the rule
    // could read.
    QTest::newRow("ColorModel Mono, in German")
        << QByteArray("ColorModel") << "Farbmodus" << QByteArray("Mono") << "Schwarzweiß" << QByteArray()
        << grey;
    QTest::newRow("ColorModel Black, in German")
        << QByteArray("ColorModel") << "Farbmodus" << QByteArray("Black") << "Graustufen invertiert"
        << QByteArray() << grey;
    // The RGB keyword gives Colour on its own, with no code and with a translated text.
    QTest::newRow("ColorModel RGB, in German")
        << QByteArray("ColorModel") << "Farbmodus" << QByteArray("RGB") << "Farbe" << QByteArray() << colour;
    // Here the code is a PJL line rather than PostScript, and both the keyword and the code point
    // to grey.
    QTest::newRow("ColorModel grayscale by PJL")
        << QByteArray("ColorModel") << "Color Mode" << QByteArray("grayscale") << "Grayscale"
        << QByteArray("@PJL SET RENDERMODE=GRAYSCALE\n") << grey;
    QTest::newRow("ColorModel CMYK") << QByteArray("ColorModel") << "Color Model" << QByteArray("CMYK")
                                     << "Color" << QByteArray() << colour;
    // The code is a raster colour space; the result agrees with the keyword and text, which both
    // give colour.
    QTest::newRow("ColorModel RGB") << QByteArray("ColorModel") << "Output Mode" << QByteArray("RGB")
                                    << "Color"
                                    << QByteArray("<</cupsColorSpace 17/cupsBitsPerColor 8>>setpagedevice")
                                    << colour;
    // When the choice hands the decision to another option, neither its names nor its code settle
    // it, so the result is Unknown rather than Colour.
    QTest::newRow("ColorModel that defers")
        << QByteArray("ColorModel") << "Color Mode" << QByteArray("FromPrintoutMode")
        << "Controlled by 'Print Quality'" << QByteArray() << unknown;

    // Codes that render grey or colour, whatever the names.
    QTest::newRow("DeviceGray on a Boolean") << QByteArray("HPColorAsGray") << "Print Color as Gray"
                                             << QByteArray("True") << "On" << DEVICE_GRAY << grey;
    // The option's name says grey, but the Off choice's code sets a CMYK device, so the code
    // decides Colour.
    QTest::newRow("DeviceCMYK on a Boolean") << QByteArray("HPColorAsGray") << "Print Color as Gray"
                                             << QByteArray("False") << "Off" << DEVICE_CMYK << colour;
    // The keyword ColorMode and the text Mode 2 say nothing, so only the DeviceGray code makes
    // this choice grey.
    QTest::newRow("DeviceGray on a colour mode")
        << QByteArray("ColorMode") << "Color Mode" << QByteArray("Mode2") << "Mode 2" << DEVICE_GRAY << grey;
    // These four rows share the option, the choice and its texts and differ only in the
    // cupsColorSpace number, so each result comes from that number alone.
    QTest::newRow("raster colour space K")
        << QByteArray("OutputType") << "Output" << QByteArray("Fast") << "Fast"
        << QByteArray("<</cupsColorSpace 3>>setpagedevice") << grey;
    QTest::newRow("raster colour space sW")
        << QByteArray("OutputType") << "Output" << QByteArray("Fast") << "Fast"
        << QByteArray("<</cupsColorSpace 18>>setpagedevice") << grey;
    QTest::newRow("raster colour space of one device colour")
        << QByteArray("OutputType") << "Output" << QByteArray("Fast") << "Fast"
        << QByteArray("<</cupsColorSpace 48>>setpagedevice") << grey;
    QTest::newRow("raster colour space CMYK")
        << QByteArray("OutputType") << "Output" << QByteArray("Fast") << "Fast"
        << QByteArray("<</cupsColorSpace 6>>setpagedevice") << colour;
    // In the PJL rows, the value of the SET line decides: BLACKONLY gives grey and OFF gives
    // colour.
    QTest::newRow("PJL black only") << QByteArray("HPPJLColorAsGray") << "Print in Grayscale"
                                    << QByteArray("BlackInkOnly") << "Black Ink Only"
                                    << QByteArray("@PJL SET GRAYSCALE=BLACKONLY\n") << grey;
    QTest::newRow("PJL grey off") << QByteArray("HPPJLColorAsGray") << "Print in Grayscale"
                                  << QByteArray("None") << "Off" << QByteArray("@PJL SET GRAYSCALE=OFF\n")
                                  << colour;
    // A single plane gives grey and three planes give colour, under the same option keyword.
    QTest::newRow("PJL one plane") << QByteArray("PlanesInUse") << "Planes" << QByteArray("One") << "One"
                                   << QByteArray("@PJL SET PLANESINUSE=1\n") << grey;
    QTest::newRow("PJL three planes") << QByteArray("PlanesInUse") << "Planes" << QByteArray("Three")
                                      << "Three" << QByteArray("@PJL SET PLANESINUSE=3\n") << colour;

    // Names, where the code says nothing.
    QTest::newRow("foomatic quality in grey")
        << QByteArray("PrintoutMode") << "Print Quality" << QByteArray("Normal.Gray") << "Normal Grayscale"
        << QByteArray("%% FoomaticRIPOptionSetting: PrintoutMode=Normal.Gray") << grey;
    // A quality choice with no grey in its names is Unknown, not Colour: the quality option does
    // not decide colour unless a choice says grey.
    QTest::newRow("foomatic quality") << QByteArray("PrintoutMode") << "Print Quality" << QByteArray("Normal")
                                      << "Normal" << QByteArray() << unknown;
    // The raster code here is RGB, yet the names NormalGray and Normal Grayscale make it grey; the
    // names win over a colour raster.
    QTest::newRow("hpcups quality in grey from an RGB raster")
        << QByteArray("OutputMode") << "Print Quality" << QByteArray("NormalGray") << "Normal Grayscale"
        << QByteArray("<</cupsColorSpace 1/cupsRowStep 2/OutputType(0)>>setpagedevice") << grey;
    // In copier modes the choice keyword carries the meaning: BW gives grey, Color gives colour,
    // and Auto leaves it Unknown.
    QTest::newRow("copier black and white") << QByteArray("ARCMode") << "Color Mode" << QByteArray("CMBW")
                                            << "Black and White" << QByteArray() << grey;
    QTest::newRow("copier automatic colour") << QByteArray("ARCMode") << "Color Mode" << QByteArray("CMAuto")
                                             << "Automatic" << QByteArray() << unknown;
    QTest::newRow("copier full colour") << QByteArray("ARCMode") << "Color Mode" << QByteArray("CMColor")
                                        << "Full Color" << QByteArray() << colour;
    // The keyword FalseM says nothing about colour; the choice's text, Monochrome, gives grey. Its
    // sibling TrueM, with the text Color, gives colour.
    QTest::newRow("grey keyword only in the text")
        << QByteArray("ColorMode") << "Color Mode" << QByteArray("FalseM") << "Monochrome" << QByteArray()
        << grey;
    QTest::newRow("its colour") << QByteArray("ColorMode") << "Color Mode" << QByteArray("TrueM") << "Color"
                                << QByteArray() << colour;
    QTest::newRow("plotter mode") << QByteArray("HPColorOptions") << "Mode" << QByteArray("grayscale")
                                  << "Grayscale" << QByteArray() << grey;
    // K as a choice of a print-colours option means black only, so it gives grey.
    QTest::newRow("black ink only") << QByteArray("PrintColors") << "Print Colors" << QByteArray("K")
                                    << "Black" << QByteArray() << grey;
    QTest::newRow("process colour model") << QByteArray("ProcessColorModel") << "Process Color Model"
                                          << QByteArray("Greyscale") << "Greyscale" << QByteArray() << grey;
    // The "on" of a switch whose own name says grey.
    QTest::newRow("Print Color as Gray: On") << QByteArray("HPColorAsGray") << "Print Color as Gray"
                                             << QByteArray("True") << "On" << QByteArray() << grey;
    // Yes counts as an "on" just like True: the option's own name says grey, so switching it on
    // gives grey.
    QTest::newRow("Print Color as Gray: Yes") << QByteArray("HPColorAsGray") << "Print Color as Gray"
                                              << QByteArray("Yes") << "Yes" << QByteArray() << grey;
    // The switch is named Black & White, so On gives grey, Off gives colour, and Printer Setting
    // is neither.
    QTest::newRow("Black & White: On")
        << QByteArray("BLW") << "Black & White" << QByteArray("TrueM") << "On" << QByteArray() << grey;
    QTest::newRow("Black & White: Off")
        << QByteArray("BLW") << "Black & White" << QByteArray("FalseM") << "Off" << QByteArray() << colour;
    QTest::newRow("Black & White: Printer Setting")
        << QByteArray("BLW") << "Black & White" << QByteArray("PrinterS") << "Printer Setting" << QByteArray()
        << unknown;
    QTest::newRow("Monochrome: True")
        << QByteArray("Monochrome") << "Monochrome" << QByteArray("True") << "True" << QByteArray() << grey;

    // Grey and black inside a colour print: never a grey switch.
    QTest::newRow("Gray Balance: On") << QByteArray("GrayBalance") << "Gray Balance" << QByteArray("True")
                                      << "On" << QByteArray() << unknown;
    // Options that tune grey or black within a colour print give Unknown, even when a choice's
    // text says Monochrome or Black Only. The option's name keeps them from being read as grey
    // switches.
    QTest::newRow("Black Ink: Photo Black")
        << QByteArray("BlackInk") << "Black Ink" << QByteArray("PhotoBlack") << "Photo Black" << QByteArray()
        << unknown;
    QTest::newRow("Toner Save: On") << QByteArray("TonerSave") << "Toner Save" << QByteArray("True") << "On"
                                    << QByteArray() << unknown;
    QTest::newRow("Auto Color Detection: Monochrome")
        << QByteArray("AutoColorDetection") << "Auto Color Detection" << QByteArray("Mono") << "Monochrome"
        << QByteArray() << unknown;
    QTest::newRow("Neutral Grays: Black Only")
        << QByteArray("NeutralGrays") << "Neutral Grays" << QByteArray("BlackOnly") << "Black Only"
        << QByteArray() << unknown;
    QTest::newRow("Black Generation: Gray Component Replacement")
        << QByteArray("BlackGeneration") << "Black Generation" << QByteArray("GCR")
        << "Gray Component Replacement" << QByteArray() << unknown;
    // Not about colour at all.
    QTest::newRow("grey paper") << QByteArray("MediaType") << "Media Type" << QByteArray("Gray")
                                << "Grey Paper" << QByteArray() << unknown;
}

// The row's choice is put first, so it becomes the option's default and index 0. When the row's
// choice is itself True or False, that keyword appears twice, but only index 0 is judged.
void tst_DriverGreyRule::whatAChoicePrints()
{
    QFETCH(QByteArray, option);
    QFETCH(QString, optionText);
    QFETCH(QByteArray, choice);
    QFETCH(QString, choiceText);
    QFETCH(QByteArray, code);
    QFETCH(int, prints);
    // Beside it, the "on" and "off" a switch has.
    const Option judged = ::option(option, optionText,
                                   {{choice, choiceText, code},
                                    {"True", QStringLiteral("On"), {}},
                                    {"False", QStringLiteral("Off"), {}}});
    // The enum result is compared as an int, to match the column.
    QCOMPARE(int(DriverGreyRule::prints(judged, 0)), prints);
    // printsGrey must be true exactly when prints() gives Grey; Unknown and Colour both give
    // false.
    QCOMPARE(DriverGreyRule::printsGrey(judged, 0), prints == int(Prints::Grey));
}

// Each row gives an option, with its default set as in the driver file, and whether the chart is
// CMYK. It also gives the keyword chartChoice should pick, a grey choice that colourChoice must
// replace, and the colour choice expected in its place. Grey and colour are left empty when the
// option is not a grey switch.
void tst_DriverGreyRule::chartTakesAColourChoice_data()
{
    // The option as the driver file has it (its default) and the chart's colours; the choice a chart takes,
    // and the colour one that takes the place of a grey one picked.
    QTest::addColumn<Option>("option");
    QTest::addColumn<bool>("cmykChart");
    QTest::addColumn<QByteArray>("chart");
    QTest::addColumn<QByteArray>("grey");
    QTest::addColumn<QByteArray>("colour");

    // Each quality comes in pairs, one plain and one ending in .Gray, so a grey choice can be
    // swapped for the same quality in colour.
    const QList<Choice> printoutMode = {{"Draft", QStringLiteral("Draft"), {}},
                                        {"Draft.Gray", QStringLiteral("Draft Grayscale"), {}},
                                        {"Normal", QStringLiteral("Normal"), {}},
                                        {"Normal.Gray", QStringLiteral("Normal Grayscale"), {}},
                                        {"High", QStringLiteral("High Quality"), {}},
                                        {"High.Gray", QStringLiteral("High Quality Grayscale"), {}}};
    // The default is Normal.Gray, and the chart takes Normal, the same quality in colour.
    // Replacing Draft.Gray gives Draft, not the chart's Normal.
    QTest::newRow("quality kept in colour")
        << option("PrintoutMode", QStringLiteral("Print Quality"), printoutMode, "Normal.Gray") << true
        << QByteArray("Normal") << QByteArray("Draft.Gray") << QByteArray("Draft");
    // Every hpcups choice sends this same RGB raster code, so only the names tell the grey choices
    // from the colour ones.
    const QByteArray rgb = "<</cupsColorSpace 1/cupsBitsPerColor 8>>setpagedevice";
    // The default NormalGray becomes NormalRGB for the chart, and DraftGray is replaced by
    // DraftRGB, keeping the Draft or Normal part of the name.
    QTest::newRow("hpcups quality") << option("OutputMode", QStringLiteral("Print Quality"),
                                              {{"DraftRGB", QStringLiteral("Draft Color"), rgb},
                                               {"NormalRGB", QStringLiteral("Normal Color"), rgb},
                                               {"DraftGray", QStringLiteral("Draft Grayscale"), rgb},
                                               {"NormalGray", QStringLiteral("Normal Grayscale"), rgb}},
                                              "NormalGray")
                                    << true << QByteArray("NormalRGB") << QByteArray("DraftGray")
                                    << QByteArray("DraftRGB");
    // From the default CMBW, the chart takes CMColor, not CMAuto even though CMAuto comes first,
    // and the grey CMBW is replaced by CMColor.
    QTest::newRow("copier") << option("ARCMode", QStringLiteral("Color Mode"),
                                      {{"CMAuto", QStringLiteral("Automatic"), {}},
                                       {"CMColor", QStringLiteral("Full Color"), {}},
                                       {"CMBW", QStringLiteral("Black and White"), {}}},
                                      "CMBW")
                            << true << QByteArray("CMColor") << QByteArray("CMBW") << QByteArray("CMColor");
    // The last argument marks a Boolean option. Its default True sends DeviceGray, so the chart
    // takes False, which sends DeviceCMYK.
    QTest::newRow("Boolean") << option("HPColorAsGray", QStringLiteral("Print Color as Gray"),
                                       {{"False", QStringLiteral("Off"), DEVICE_CMYK},
                                        {"True", QStringLiteral("On"), DEVICE_GRAY}},
                                       "True", true)
                             << true << QByteArray("False") << QByteArray("True") << QByteArray("False");
    // PrinterS comes first but is neither grey nor colour, so the chart takes FalseM, the explicit
    // Off.
    QTest::newRow("switch that may leave it to the printer")
        << option("BLW", QStringLiteral("Black & White"),
                  {{"PrinterS", QStringLiteral("Printer Setting"), {}},
                   {"FalseM", QStringLiteral("Off"), {}},
                   {"TrueM", QStringLiteral("On"), {}}},
                  "TrueM")
        << true << QByteArray("FalseM") << QByteArray("TrueM") << QByteArray("FalseM");
    // With no default given, the first entry, Gray, becomes the default for both rows below.
    const QList<Choice> photoModels = {{"Gray", QStringLiteral("Grayscale"), {}},
                                       {"RGB", QStringLiteral("RGB Color"), {}},
                                       {"CMYK", QStringLiteral("CMYK"), {}}};
    // The same choices give CMYK for a CMYK chart and RGB for an RGB chart; the cmykChart flag
    // picks between the colour models.
    QTest::newRow("colour model, CMYK chart")
        << option("ColorModel", QStringLiteral("Color Model"), photoModels) << true << QByteArray("CMYK")
        << QByteArray("Gray") << QByteArray("CMYK");
    QTest::newRow("colour model, RGB chart")
        << option("ColorModel", QStringLiteral("Color Model"), photoModels) << false << QByteArray("RGB")
        << QByteArray("Gray") << QByteArray("RGB");
    // A first choice that defers to another option is passed over; the chart takes Color.
    QTest::newRow("colour model left to the quality")
        << option("ColorModel", QStringLiteral("Color Mode"),
                  {{"FromPrintoutMode", QStringLiteral("Controlled by 'Print Quality'"), {}},
                   {"Gray", QStringLiteral("Grayscale"), {}},
                   {"Color", QStringLiteral("Color"), {}}})
        << true << QByteArray("Color") << QByteArray("Gray") << QByteArray("Color");
    // A first choice that leaves colour to the printer is passed over as well, and the grey
    // Grayscale choice is replaced by Color.
    QTest::newRow("colour model left to the printer")
        << option("ColorModel", QStringLiteral("Color Mode"),
                  {{"Default", QStringLiteral("Printer Default"), {}},
                   {"Color", QStringLiteral("Color"), DEVICE_CMYK},
                   {"Grayscale", QStringLiteral("Grayscale"), DEVICE_GRAY}})
        << true << QByteArray("Color") << QByteArray("Grayscale") << QByteArray("Color");

    // Left as the driver starts.
    QTest::newRow("colour model in colour")
        << option("ColorModel", QStringLiteral("Color Model"), photoModels, "RGB") << true
        << QByteArray("RGB") << QByteArray("Gray") << QByteArray("CMYK");
    // The default, CMAuto, is not grey, so the chart keeps it, yet the option still switches grey
    // through CMBW.
    QTest::newRow("automatic colour")
        << option("ARCMode", QStringLiteral("Color Mode"),
                  {{"CMAuto", QStringLiteral("Automatic"), {}},
                   {"CMColor", QStringLiteral("Full Color"), {}},
                   {"CMBW", QStringLiteral("Black and White"), {}}})
        << true << QByteArray("CMAuto") << QByteArray("CMBW") << QByteArray("CMColor");
    // Gray balance is not a grey switch, so switchesGrey is false and the chart keeps the default
    // True; the empty grey column ends the test early.
    QTest::newRow("gray balance") << option("GrayBalance", QStringLiteral("Gray Balance"),
                                            {{"True", QStringLiteral("On"), {}},
                                             {"False", QStringLiteral("Off"), {}}},
                                            QByteArray(), true)
                                  << true << QByteArray("True") << QByteArray() << QByteArray();
    QTest::newRow("toner save") << option("TonerSave", QStringLiteral("Toner Save"),
                                          {{"True", QStringLiteral("On"), {}},
                                           {"False", QStringLiteral("Off"), {}}},
                                          QByteArray(), true)
                                << true << QByteArray("True") << QByteArray() << QByteArray();
    // Nothing in colour to turn to.
    QTest::newRow("grey only") << option("OutputMode", QStringLiteral("Print Quality"),
                                         {{"NormalGray", QStringLiteral("Normal Grayscale"), {}},
                                          {"PrinterS", QStringLiteral("Printer Setting"), {}}})
                               << true << QByteArray("NormalGray") << QByteArray() << QByteArray();
}

// Runs one row: it checks the choice the chart takes, whether the option counts as a grey switch,
// and, for switches, how a grey choice is replaced.
void tst_DriverGreyRule::chartTakesAColourChoice()
{
    QFETCH(Option, option);
    QFETCH(bool, cmykChart);
    QFETCH(QByteArray, chart);
    QFETCH(QByteArray, grey);
    QFETCH(QByteArray, colour);
    // Maps the index that chartChoice or colourChoice returns to its keyword. A negative or
    // out-of-range index gives an empty keyword, which no row expects as its chart.
    const auto keyword = [&option](int index) {
        return index >= 0 && index < option.choices.size() ? option.choices.at(index).keyword : QByteArray();
    };
    // Gives -1 for a keyword the option does not have, so a mistyped row fails the checks below
    // instead of reading a wrong choice.
    const auto indexOf = [&option](const QByteArray& choice) {
        for (int i = 0; i < option.choices.size(); ++i) {
            if (option.choices.at(i).keyword == choice)
                return i;
        }
        return -1;
    };
    // chartChoice returns an index; comparing keywords makes a failure show the choice's name.
    QCOMPARE(keyword(DriverGreyRule::chartChoice(option, cmykChart)), chart);
    // Only a switch between grey and colour is touched, and only its grey choices are refused.
    QCOMPARE(DriverGreyRule::switchesGrey(option), !grey.isEmpty());
    // Options that are not grey switches are only checked for the chart's choice and for not being
    // switches.
    if (grey.isEmpty())
        return;
    // The row's grey choice must read as grey, and the chart's choice must not, for each switch.
    QVERIFY(DriverGreyRule::printsGrey(option, indexOf(grey)));
    QVERIFY(!DriverGreyRule::printsGrey(option, indexOf(chart)));
    // colourChoice starts from the grey choice's index and must land on the row's colour keyword.
    QCOMPARE(keyword(DriverGreyRule::colourChoice(option, indexOf(grey), cmykChart)), colour);
}

QTEST_APPLESS_MAIN(tst_DriverGreyRule)
#include "tst_DriverGreyRule.moc"
