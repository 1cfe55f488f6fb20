/*
 * Tests the skinned Qt style GaldraStyle against two skins. The first is a fixture skin written
 * into a temporary folder, where every picture gets a size and colour derived from its component,
 * row and part. The second is the skin in the build's Images folder. initTestCase must run first:
 * it writes the fixture, builds m_style over it and m_skin over the default folder, and both are
 * shared by most tests until cleanupTestCase frees them. Lookup, metric and drawing tests
 * recompute expected sizes and colours with the same fixture helpers, so a reported metric or a
 * drawn pixel traces back to one picture, while the build-skin tests check the shipped pictures,
 * the palette's contrast and the look's rules.
 */
#include "Contrast.h"
#include "GaldraStyle.h"
#include "SkinCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cmath>
#include <memory>

namespace {

// A fixture skin whose every picture has its own size and colour, so a test can tell which one was used.
int fixtureWidth(int component, int row, int part)
{
    // Every term grows with its index, so row, part and component all move the width. For
    // component 1, row 2, part 4 the width is 1 + 2 + 12 + 2 = 17. The leading 1 keeps the
    // smallest picture, all indices 0, one pixel wide.
    return 1 + row + 3 * part + 2 * component;
}

int fixtureHeight(int component, int row, int part)
{
    // Uses other weights than fixtureWidth, so the two together change differently per index. For
    // component 1, row 2, part 4 the height is 2 + 2 + 4 + 2 = 10; the smallest possible height is
    // 2.
    return 2 + 2 * component + part + row;
}

QColor fixtureColour(int component, int row, int part)
{
    // Red steps by 20 per component, green by 50 per row and blue by 18 per part, so component 1,
    // row 2, part 4 fills with (20, 100, 72). Tests read pixel (0, 0) of a looked-up or drawn
    // picture and compare it with this value to tell which picture was used.
    return QColor(component * 20, row * 50, part * 18);
}

QSize singleSize(int index)
{
    // Singles are sized by their index in SkinCatalog::singleFileNames: index 3 gives 13 x 23.
    // metrics_data uses this with singleIndex to predict the check box and radio indicator sizes.
    return QSize(10 + index, 20 + index);
}

// Writes one ARGB picture for every component, row and part that SkinCatalog lists, then each
// single picture, then a skin.cfg. folder must end with a slash, because file names are appended
// to it directly.
void writeFixtureSkin(const QString& folder)
{
    for (int component = 0; component < SkinCatalog::ComponentCount; ++component) {
        for (int row = 0; row < SkinCatalog::rowCount(component); ++row) {
            for (int part = 0; part < SkinCatalog::partCount(component); ++part) {
                // Size and fill come from the same helpers the tests use to predict results, so
                // changing a formula here moves every expectation with it.
                QImage image(fixtureWidth(component, row, part), fixtureHeight(component, row, part),
                             QImage::Format_ARGB32);
                image.fill(fixtureColour(component, row, part));
                // File names come from SkinCatalog::fileName, so the fixture uses the names the
                // catalogue gives for each picture; a failed save fails the test.
                QVERIFY(image.save(folder + SkinCatalog::fileName(component, row, part)));
            }
        }
    }
    const QStringList singles = SkinCatalog::singleFileNames();
    for (int i = 0; i < singles.size(); ++i) {
        QImage image(singleSize(i), QImage::Format_ARGB32);
        // Red is fixed at 255 and green rises by 20 per index, giving each single its own colour.
        image.fill(QColor(255, i * 20, 0));
        QVERIFY(image.save(folder + singles.at(i)));
    }
    QFile config(folder + "skin.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    // These encroachments return in metrics_data and contentSizes: tab vertical space subtracts 3
    // for small tabs and 5 for large ones, the tab-base overlap is 3 or 5, and the tab widget
    // frame subtracts 5.
    config.write("TabsSmall encroachment 3\nTabsLarge encroachment 5\n");
}

int singleIndex(const char* name)
{
    // Position of a named single in the catalogue's list, or -1 when it is not there; with
    // singleSize it predicts that single's fixture size. The int cast narrows the index type that
    // indexOf returns.
    return int(SkinCatalog::singleFileNames().indexOf(QString::fromLatin1(name)));
}

QImage canvas(int width = 200, int height = 60)
{
    // Filled transparent, so tests tell drawn pixels from untouched ones by alpha, as the
    // flat-button and glow-corner checks do.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The macro is joined to the literal by adjacency, so it must expand to a string literal. The
// trailing slash lets picture names and skin.cfg be appended directly, as the build-skin tests do.
const QString BUILD_IMAGES = QStringLiteral(TANDREL_RUNTIME_DIR "/Images/");

} // namespace

// Registering QStyle::State lets it be a QTest data column, as in imageLookup_data.
Q_DECLARE_METATYPE(QStyle::State)
Q_DECLARE_METATYPE(QStyle::PixelMetric)

class TestGaldraStyle : public QObject
{
    Q_OBJECT

private:
    // Owns the fixture folder and removes it when the test object goes, so m_fixture stays valid
    // for the whole run.
    QTemporaryDir m_fixtureDir;
    // Fixture path with a trailing slash, the form that writeFixtureSkin and GaldraStyle's folder
    // argument are given here.
    QString m_fixture;
    std::unique_ptr<GaldraStyle> m_style; // over the fixture skin
    std::unique_ptr<GaldraStyle> m_skin;  // over the build's skin

private slots:
    // Writes the fixture before constructing m_style over that folder, then builds m_skin with the
    // default folder.
    void initTestCase()
    {
        QVERIFY(m_fixtureDir.isValid());
        m_fixture = m_fixtureDir.path() + "/";
        writeFixtureSkin(m_fixture);
        m_style = std::make_unique<GaldraStyle>(m_fixture);
        m_skin = std::make_unique<GaldraStyle>();
        // A default-constructed style is expected to use the Images folder beside the executable.
        QCOMPARE(m_skin->imagesFolder(), QCoreApplication::applicationDirPath() + "/Images/");
    }

    void cleanupTestCase()
    {
        m_style.reset();
        m_skin.reset();
    }

    // --- the skin of the build

    void everyPictureTheStyleAsksForIsInTheImagesFolder()
    {
        // The catalogue must name 296 table pictures; building a set from them checks that none
        // repeats.
        const QStringList table = SkinCatalog::tableFileNames();
        QCOMPARE(table.size(), 296);
        QCOMPARE(QSet<QString>(table.begin(), table.end()).size(), 296);
        for (const char* example :
             {"ButtonEnabledPressedTL.png", "TabsSmallDisabledIIR.png", "ScrollBarVThumbCap2.png"})
            QVERIFY(table.contains(QString::fromLatin1(example)));
        // Nine single pictures are expected besides the table.
        QCOMPARE(SkinCatalog::singleFileNames().size(), 9);

        for (const QString& name : table + SkinCatalog::singleFileNames()) {
            for (const QString& file : {name, QString(name).insert(name.size() - 4, "@2x")}) {
                QImageReader reader(BUILD_IMAGES + file);
                const QSize size = reader.size();
                // canRead and a non-empty size are required together, so an unreadable or
                // zero-size file fails, and the message names the file.
                QVERIFY2(reader.canRead() && !size.isEmpty(), qPrintable(file));
            }
            // The double-density picture is twice the size of the normal one.
            QCOMPARE(QImageReader(BUILD_IMAGES + QString(name).insert(name.size() - 4, "@2x")).size(),
                     QImageReader(BUILD_IMAGES + name).size() * 2);
        }
        // The shipped folder must also hold the skin.cfg that buildSkinTextMeetsContrast and
        // installedStyleSetsTheSkinPalette read.
        QVERIFY(QFile::exists(BUILD_IMAGES + "skin.cfg"));
    }

    // Reads the shipped skin.cfg directly with SkinConfig and checks its palette, its tab
    // encroachments and that polishing a palette yields the same colours.
    void buildSkinTextMeetsContrast()
    {
        SkinConfig config;
        QVERIFY(config.readFile(BUILD_IMAGES + "skin.cfg"));
        const QPalette& palette = config.globalPalette();
        // Each pair is a text role and the background it is drawn on; all eight must reach a
        // contrast ratio of at least 4.5 in the Active group.
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},        {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},        {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::BrightText, QPalette::Window},        {QPalette::Text, QPalette::AlternateBase},
            {QPalette::WindowText, QPalette::AlternateBase}, {QPalette::Link, QPalette::Base}};
        for (const auto& [text, ground] : pairs) {
            const double ratio =
                contrast(palette.color(QPalette::Active, text), palette.color(QPalette::Active, ground));
            // The failure message names both roles and the ratio found, so a failing pair can be
            // found in skin.cfg.
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QString("roles %1 on %2: %3").arg(text).arg(ground).arg(ratio)));
        }
        // Both tab sets need a positive encroachment, which the tab metrics subtract and use as
        // the base overlap.
        QVERIFY(config.encroachment(SkinCatalog::TabsSmall) > 0);
        QVERIFY(config.encroachment(SkinCatalog::TabsLarge) > 0);
        // The application palette is the skin's.
        QPalette polished;
        // polish(QPalette&) is expected to overwrite the palette passed in with the skin's; only
        // Window is compared here.
        m_skin->polish(polished);
        QCOMPARE(polished.color(QPalette::Active, QPalette::Window),
                 palette.color(QPalette::Active, QPalette::Window));
    }

    void statesLookDifferent()
    {
        // Pressed, hover, disabled and normal buttons differ in their middle.
        QSet<QRgb> fills;
        for (QStyle::State state :
             {QStyle::State(QStyle::State_Enabled), QStyle::State_Enabled | QStyle::State_Sunken,
              QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::State(QStyle::State_None),
              QStyle::State(QStyle::State_Sunken)}) {
            // Reads the centre pixel of the shipped Button Fill picture for each state, without
            // drawing anything.
            const QImage fill = m_skin->getImageFor(GaldraStyle::Button, state, SkinCatalog::Fill).toImage();
            QVERIFY(!fill.isNull());
            fills.insert(fill.pixel(fill.width() / 2, fill.height() / 2));
        }
        // Five states must give five colours, so even Sunken without Enabled, a disabled pressed
        // button, differs from the plain disabled state.
        QCOMPARE(fills.size(), 5);
    }

    // --- looking pictures up

    void imageLookup_data()
    {
        // row is the fixture row the lookup must land on, or -1 when the empty picture is
        // expected; the expected size and colour follow from it through the fixture helpers.
        QTest::addColumn<int>("component");
        QTest::addColumn<QStyle::State>("state");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("row"); // -1: the empty picture

        using S = QStyle;
        const S::State on = S::State_Enabled;
        QTest::newRow("button enabled") << int(GaldraStyle::Button) << on << 0 << 0;
        // For Button the rows read: 0 enabled, 1 disabled, 2 pressed or checked, 3 hover, 4
        // disabled and pressed or checked. Pressed under the mouse stays on row 2, so pressing
        // wins over hover.
        QTest::newRow("button pressed") << int(GaldraStyle::Button) << (on | S::State_Sunken) << 4 << 2;
        QTest::newRow("button checked") << int(GaldraStyle::Button) << (on | S::State_On) << 8 << 2;
        QTest::newRow("button pressed under mouse")
            << int(GaldraStyle::Button) << (on | S::State_Sunken | S::State_MouseOver) << 1 << 2;
        QTest::newRow("button hover") << int(GaldraStyle::Button) << (on | S::State_MouseOver) << 3 << 3;
        // Without State_Enabled a button counts as disabled, and hover is ignored then.
        QTest::newRow("button disabled") << int(GaldraStyle::Button) << S::State(S::State_None) << 5 << 1;
        QTest::newRow("button disabled under mouse")
            << int(GaldraStyle::Button) << S::State(S::State_MouseOver) << 5 << 1;
        QTest::newRow("button disabled pressed")
            << int(GaldraStyle::Button) << S::State(S::State_Sunken) << 6 << 4;
        QTest::newRow("button disabled checked")
            << int(GaldraStyle::Button) << S::State(S::State_On) << 7 << 4;
        QTest::newRow("small button hover")
            << int(GaldraStyle::ButtonSmall) << (on | S::State_MouseOver) << 2 << 3;
        QTest::newRow("frame enabled") << int(GaldraStyle::FrameThin) << on << 0 << 0;
        // A frame with no state flags at all still gets row 0, unlike a button.
        QTest::newRow("frame without any state")
            << int(GaldraStyle::FrameThin) << S::State(S::State_None) << 0 << 0;
        // FrameLarge goes to row 1 when not enabled.
        QTest::newRow("frame disabled")
            << int(GaldraStyle::FrameLarge) << S::State(S::State_Sunken) << 8 << 1;
        // State_Raised without State_Enabled is a disabled state: the glow and the selector both
        // go to row 1.
        QTest::newRow("glow disabled") << int(GaldraStyle::ButtonGlow) << S::State(S::State_Raised) << 1 << 1;
        QTest::newRow("selector disabled")
            << int(GaldraStyle::PatchScanSelector) << S::State(S::State_Raised) << 3 << 1;
        // Selected tabs use row 0 and others row 1; part 13 is the last valid tab part, since part
        // 14 gives the empty picture.
        QTest::newRow("selected tab end")
            << int(GaldraStyle::TabsSmall) << (on | S::State_Selected) << 13 << 0;
        QTest::newRow("other tab end") << int(GaldraStyle::TabsLarge) << S::State(S::State_Raised) << 9 << 1;
        // TextField stays on row 0 even when not enabled.
        QTest::newRow("disabled text field looks enabled")
            << int(GaldraStyle::TextField) << S::State(S::State_Sunken) << 0 << 0;
        // The scroll bar also stays on row 0 without State_Enabled; part 11 is its last valid
        // part.
        QTest::newRow("scroll bar") << int(GaldraStyle::ScrollBar) << S::State(S::State_Sunken) << 11 << 0;
        // Out-of-range and negative components and parts must give the empty picture. The valid
        // part counts are 9 for buttons and frames, 14 for tabs and 12 for the scroll bar.
        QTest::newRow("no such component") << 12 << on << 0 << -1;
        QTest::newRow("negative component") << -1 << on << 0 << -1;
        QTest::newRow("button part 9") << int(GaldraStyle::Button) << on << 9 << -1;
        QTest::newRow("frame part 9") << int(GaldraStyle::FrameThin) << on << 9 << -1;
        QTest::newRow("tab part 14") << int(GaldraStyle::TabsSmall) << on << 14 << -1;
        QTest::newRow("scroll bar part 12") << int(GaldraStyle::ScrollBar) << on << 12 << -1;
        QTest::newRow("negative part") << int(GaldraStyle::Button) << on << -1 << -1;
    }

    void imageLookup()
    {
        QFETCH(int, component);
        QFETCH(QStyle::State, state);
        QFETCH(int, part);
        QFETCH(int, row);

        const QPixmap& picture = m_style->getImageFor(component, state, part);
        // The empty picture must be null and 0 x 0.
        if (row < 0) {
            QVERIFY(picture.isNull());
            QCOMPARE(picture.width(), 0);
            QCOMPARE(picture.height(), 0);
            return;
        }
        // Size and the colour at (0, 0) together single out one fixture picture: component 1, row
        // 2, part 4 is 17 x 10 and filled with (20, 100, 72).
        QCOMPARE(picture.size(),
                 QSize(fixtureWidth(component, row, part), fixtureHeight(component, row, part)));
        QCOMPARE(picture.toImage().pixelColor(0, 0), fixtureColour(component, row, part));
    }

    void absentPicturesAreEmpty()
    {
        // Builds a skin folder holding two Button pictures and one file with a picture's name but
        // text inside.
        QTemporaryDir partial;
        const QString folder = partial.path() + "/";
        QVERIFY(QFile::copy(m_fixture + "ButtonEnabledTL.png", folder + "ButtonEnabledTL.png"));
        // The TL picture is copied under the TR name too, so two readable Button pictures exist.
        QVERIFY(QFile::copy(m_fixture + "ButtonEnabledTL.png", folder + "ButtonEnabledTR.png"));
        QFile broken(folder + "ButtonEnabledFill.png");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        GaldraStyle style(folder);
        // A readable file gives a picture, while an unreadable file (Fill) and a missing one (T)
        // both give an empty picture.
        QVERIFY(!style.getImageFor(GaldraStyle::Button, QStyle::State_Enabled, SkinCatalog::TL).isNull());
        QVERIFY(style.getImageFor(GaldraStyle::Button, QStyle::State_Enabled, SkinCatalog::Fill).isNull());
        QVERIFY(style.getImageFor(GaldraStyle::Button, QStyle::State_Enabled, SkinCatalog::T).isNull());
        // With no skin.cfg in the folder the encroachment is 0.
        QCOMPARE(style.encroachment(GaldraStyle::TabsSmall), 0);
    }

    // --- metrics and sizes

    void metrics_data()
    {
        // shape -1 means no tab option is passed, and comboBox passes a real QComboBox as the
        // widget. expected is built from the fixture formulas wherever the style reads picture
        // sizes.
        QTest::addColumn<int>("metric");
        QTest::addColumn<int>("shape"); // -1: no tab option
        QTest::addColumn<bool>("comboBox");
        QTest::addColumn<int>("expected");

        const auto w = fixtureWidth;
        const auto h = fixtureHeight;
        const int button = GaldraStyle::Button;
        const int small = GaldraStyle::TabsSmall;
        const int large = GaldraStyle::TabsLarge;
        const int selector = GaldraStyle::PatchScanSelector;
        // Button margin is the T height plus half the L height, with integer division.
        QTest::newRow("button margin") << int(QStyle::PM_ButtonMargin) << -1 << false
                                       << h(button, 0, SkinCatalog::T) + h(button, 0, SkinCatalog::L) / 2;
        QTest::newRow("button shift x") << int(QStyle::PM_ButtonShiftHorizontal) << -1 << false << 0;
        QTest::newRow("button shift y") << int(QStyle::PM_ButtonShiftVertical) << -1 << false << 0;
        // Default frame width is 1, but 10 when the widget is a combo box.
        QTest::newRow("frame width") << int(QStyle::PM_DefaultFrameWidth) << -1 << false << 1;
        QTest::newRow("frame width, combo box") << int(QStyle::PM_DefaultFrameWidth) << -1 << true << 10;
        QTest::newRow("combo frame width") << int(QStyle::PM_ComboBoxFrameWidth) << -1 << false << 3;
        // Horizontal tab space is the IR plus IL width of row 0: small tabs for rounded shapes,
        // large tabs for triangular shapes and also when no tab option is given.
        QTest::newRow("tab h space, rounded")
            << int(QStyle::PM_TabBarTabHSpace) << int(QTabBar::RoundedNorth) << false
            << w(small, 0, SkinCatalog::IR) + w(small, 0, SkinCatalog::IL);
        QTest::newRow("tab h space, triangular")
            << int(QStyle::PM_TabBarTabHSpace) << int(QTabBar::TriangularSouth) << false
            << w(large, 0, SkinCatalog::IR) + w(large, 0, SkinCatalog::IL);
        QTest::newRow("tab h space, no tab") << int(QStyle::PM_TabBarTabHSpace) << -1 << false
                                             << w(large, 0, SkinCatalog::IR) + w(large, 0, SkinCatalog::IL);
        // Vertical tab space is the IT height less 2 and less the set's encroachment from
        // skin.cfg: 3 for small tabs, 5 for large.
        QTest::newRow("tab v space, rounded") << int(QStyle::PM_TabBarTabVSpace) << int(QTabBar::RoundedWest)
                                              << false << h(small, 0, SkinCatalog::IT) - 2 - 3;
        QTest::newRow("tab v space, triangular")
            << int(QStyle::PM_TabBarTabVSpace) << int(QTabBar::TriangularEast) << false
            << h(large, 0, SkinCatalog::IT) - 2 - 5;
        QTest::newRow("tab base height") << int(QStyle::PM_TabBarBaseHeight) << -1 << false << 0;
        // The base overlap equals the encroachment: 3 for a rounded tab, and 5 when no tab option
        // is given, which again falls to the large set.
        QTest::newRow("tab overlap, rounded")
            << int(QStyle::PM_TabBarBaseOverlap) << int(QTabBar::RoundedSouth) << false << 3;
        QTest::newRow("tab overlap, none") << int(QStyle::PM_TabBarBaseOverlap) << -1 << false << 5;
        QTest::newRow("tab shift x") << int(QStyle::PM_TabBarTabShiftHorizontal) << -1 << false << 0;
        QTest::newRow("tab shift y") << int(QStyle::PM_TabBarTabShiftVertical) << -1 << false << 0;
        QTest::newRow("chunk") << int(QStyle::PM_ProgressBarChunkWidth) << -1 << false << 1;
        // The check box indicator takes the CheckboxPressed single's size and the radio indicator
        // the RadioOn single's, 10 + index by 20 + index under the fixture.
        const QSize check = singleSize(singleIndex(SkinCatalog::CheckboxPressed));
        const QSize radio = singleSize(singleIndex(SkinCatalog::RadioOn));
        QTest::newRow("check width") << int(QStyle::PM_IndicatorWidth) << -1 << false << check.width();
        QTest::newRow("check height") << int(QStyle::PM_IndicatorHeight) << -1 << false << check.height();
        QTest::newRow("radio width") << int(QStyle::PM_ExclusiveIndicatorWidth) << -1 << false
                                     << radio.width();
        QTest::newRow("radio height")
            << int(QStyle::PM_ExclusiveIndicatorHeight) << -1 << false << radio.height();
        QTest::newRow("dialog button height")
            << int(QStyle::PM_DialogButtonsButtonHeight) << -1 << false << 500;
        // PM_CustomBase + 2 to + 5 report the PatchScanSelector's T height, B height, L width and
        // R width, in that order.
        QTest::newRow("selector top")
            << int(QStyle::PM_CustomBase + 2) << -1 << false << h(selector, 0, SkinCatalog::T);
        QTest::newRow("selector bottom")
            << int(QStyle::PM_CustomBase + 3) << -1 << false << h(selector, 0, SkinCatalog::B);
        QTest::newRow("selector left")
            << int(QStyle::PM_CustomBase + 4) << -1 << false << w(selector, 0, SkinCatalog::L);
        QTest::newRow("selector right")
            << int(QStyle::PM_CustomBase + 5) << -1 << false << w(selector, 0, SkinCatalog::R);
    }

    void metrics()
    {
        QFETCH(int, metric);
        QFETCH(int, shape);
        QFETCH(bool, comboBox);
        QFETCH(int, expected);

        // std::max turns -1 into 0, so the cast always yields a real shape; the tab option is only
        // passed when shape >= 0.
        QStyleOptionTab tab;
        tab.shape = QTabBar::Shape(std::max(shape, 0));
        // A real QComboBox is passed as the widget for the combo row, because the expected frame
        // width depends on the widget.
        QComboBox combo;
        QCOMPARE(m_style->pixelMetric(QStyle::PixelMetric(metric), shape >= 0 ? &tab : nullptr,
                                      comboBox ? &combo : nullptr),
                 expected);
    }

    void otherMetricsComeFromFusion()
    {
        // Metrics the skin does not set must equal the base style's; the scroll bar extent is the
        // sample checked.
        QStyle* fusion = m_style->baseStyle();
        QCOMPARE(m_style->pixelMetric(QStyle::PM_ScrollBarExtent),
                 fusion->pixelMetric(QStyle::PM_ScrollBarExtent));
        // Disabled text is neither etched nor dithered.
        QCOMPARE(m_style->styleHint(QStyle::SH_EtchDisabledText), 0);
        QCOMPARE(m_style->styleHint(QStyle::SH_DitherDisabledText), 0);
    }

    void contentSizes()
    {
        const auto w = fixtureWidth;
        const auto h = fixtureHeight;
        // Button edges on row 0: left and right from the TL and TR widths, top and bottom from the
        // TL and BL heights.
        const int lW = w(GaldraStyle::Button, 0, SkinCatalog::TL);
        const int rW = w(GaldraStyle::Button, 0, SkinCatalog::TR);
        const int tH = h(GaldraStyle::Button, 0, SkinCatalog::TL);
        const int bH = h(GaldraStyle::Button, 0, SkinCatalog::BL);
        const int margin = m_style->pixelMetric(QStyle::PM_ButtonMargin);

        QStyleOptionButton button;
        // A push button grows by both corner widths plus the margin across; its height is contents
        // plus margin, but never below the two corner heights.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(50, 20)),
                 QSize(50 + lW + rW + margin, std::max(20 + margin, tH + bH)));
        // With empty contents the size falls to the corner sums with the margin added across and
        // at least the corner heights down.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(0, 0)),
                 QSize(std::max(lW + rW + margin, lW + rW), std::max(margin, tH + bH)));
        // A wrong option keeps the content size.
        QStyleOption plain;
        // A plain QStyleOption in place of a button option leaves the contents size unchanged.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_PushButton, &plain, QSize(50, 20)), QSize(50, 20));

        QStyleOptionComboBox combo;
        // A combo box adds the corner widths plus a fixed 23 across and the corner heights down,
        // with no margin.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(80, 20)),
                 QSize(80 + lW + rW + 23, 20 + tH + bH));

        QStyleOptionTab tab;
        tab.shape = QTabBar::RoundedNorth;
        tab.position = QStyleOptionTab::Middle;
        tab.state = QStyle::State_Enabled;
        const int small = GaldraStyle::TabsSmall;
        const int hSpace = m_style->pixelMetric(QStyle::PM_TabBarTabHSpace, &tab);
        // A middle, unselected tab uses row 1: width grows by IL, IR and the horizontal tab space,
        // and height is the IL height alone, so the 999 given is dropped.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(60, 999)),
                 QSize(60 + w(small, 1, SkinCatalog::IL) + w(small, 1, SkinCatalog::IR) + hSpace,
                       h(small, 1, SkinCatalog::IL)));
        tab.state |= QStyle::State_Selected;
        tab.position = QStyleOptionTab::End;
        // Selected at the end, the tab moves to row 0 and uses IIR in place of IR.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(60, 999)),
                 QSize(60 + w(small, 0, SkinCatalog::IL) + w(small, 0, SkinCatalog::IIR) + hSpace,
                       h(small, 0, SkinCatalog::IL)));
        // At the side the contents come across and along: the ends lengthen the tab down the bar.
        tab.shape = QTabBar::RoundedWest;
        // Width and height swap: width is the IL height and height is 60 plus the ends and the tab
        // space, while the contents' 20 is dropped.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_TabBarTab, &tab, QSize(20, 60)),
                 QSize(h(small, 0, SkinCatalog::IL),
                       60 + w(small, 0, SkinCatalog::IL) + w(small, 0, SkinCatalog::IIR) + hSpace));

        QStyleOptionTabWidgetFrame frame;
        frame.shape = QTabBar::TriangularNorth;
        const int large = GaldraStyle::TabsLarge;
        // A triangular tab widget frame uses the large set: L and R widths across, and the IT
        // height less the encroachment 5 plus the B height down.
        QCOMPARE(m_style->sizeFromContents(QStyle::CT_TabWidget, &frame, QSize(300, 200)),
                 QSize(300 + w(large, 0, SkinCatalog::L) + w(large, 0, SkinCatalog::R),
                       200 + h(large, 0, SkinCatalog::IT) - 5 + h(large, 0, SkinCatalog::B)));
    }

    void subRectangles()
    {
        QStyleOptionFrame frame;
        frame.rect = QRect(10, 20, 200, 100);
        const int thin = GaldraStyle::FrameThin;
        // Inside the base style's contents, by the thin frame's corners.
        const QRect base = m_style->baseStyle()->subElementRect(QStyle::SE_FrameContents, &frame);
        // Thin frame contents are the base style's rectangle shrunk by the TL width and height at
        // the top left, the TR width on the right and the BL height at the bottom.
        QCOMPARE(
            m_style->subElementRect(QStyle::SE_FrameContents, &frame),
            base.adjusted(fixtureWidth(thin, 0, SkinCatalog::TL), fixtureHeight(thin, 0, SkinCatalog::TL),
                          -fixtureWidth(thin, 0, SkinCatalog::TR), -fixtureHeight(thin, 0, SkinCatalog::BL)));

        QStyleOptionComboBox combo;
        combo.rect = QRect(0, 0, 150, 40);
        const int button = GaldraStyle::Button;
        // The edit field runs from the TL corner to (149, 39), the rect's last pixels, inset by
        // the TR width plus 16 on the right and the BL height below.
        QCOMPARE(
            m_style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField),
            QRect(QPoint(fixtureWidth(button, 0, SkinCatalog::TL), fixtureHeight(button, 0, SkinCatalog::TL)),
                  QPoint(149 - fixtureWidth(button, 0, SkinCatalog::TR) - 16,
                         39 - fixtureHeight(button, 0, SkinCatalog::BL))));
    }

    void comboPopupWidth_data()
    {
        // extra is what the popup adds to the longest item's advance: 10 when the items fit within
        // maxVisibleItems, 30 when there are more.
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("extra");
        QTest::newRow("fewer items than shown") << 3 << 10;
        QTest::newRow("more items than shown") << 12 << 30;
    }

    void comboPopupWidth()
    {
        QFETCH(int, items);
        QFETCH(int, extra);
        QComboBox combo;
        combo.setMaxVisibleItems(10);
        // The combo is kept 40 wide, so the popup width must come from the text, not the box.
        combo.resize(40, 30);
        const QString longest = QStringLiteral("A rather long item text for the list");
        for (int i = 0; i < items; ++i)
            combo.addItem(i == 1 ? longest : QStringLiteral("x"));
        QStyleOptionComboBox option;
        option.initFrom(&combo);
        const QRect popup =
            m_style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo);
        QCOMPARE(popup.width(), QFontMetrics(combo.font()).horizontalAdvance(longest) + extra);

        // Never narrower than the combo box.
        combo.resize(900, 30);
        option.initFrom(&combo);
        QCOMPARE(
            m_style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo)
                .width(),
            900);
    }

    void scrollBarGeometry()
    {
        QStyleOptionSlider bar;
        bar.orientation = Qt::Horizontal;
        bar.rect = QRect(0, 0, 300, 16);
        bar.minimum = 0;
        bar.maximum = 0;
        bar.pageStep = 10;
        bar.direction = Qt::LeftToRight;
        // avail is the free track: the 300-wide bar less both track caps and 32 more pixels.
        const int c1 = fixtureWidth(GaldraStyle::ScrollBar, 0, SkinCatalog::TrackCap1);
        const int c2 = fixtureWidth(GaldraStyle::ScrollBar, 0, SkinCatalog::TrackCap2);
        const int avail = 300 - c1 - c2 - 32;
        // No range: the slider takes the whole free track.
        const QRect slider = m_style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider);
        QCOMPARE(slider.width(), avail);
        // The slider starts 17 pixels past the first cap.
        QCOMPARE(slider.left(), c1 + 17);

        // A full int range neither overflows nor divides by zero; the slider keeps its minimum length.
        bar.minimum = INT_MIN;
        bar.maximum = INT_MAX;
        bar.sliderPosition = 0;
        const QRect wide = m_style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider);
        // In int, INT_MAX - INT_MIN would overflow. With a page step of 10 against this range the
        // slider is expected at the base style's minimum slider length.
        QCOMPARE(wide.width(), m_style->baseStyle()->pixelMetric(QStyle::PM_ScrollBarSliderMin));

        // Right to left: the line buttons change sides.
        bar.minimum = 0;
        bar.maximum = 100;
        const QRect subLine =
            m_style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubLine);
        bar.direction = Qt::RightToLeft;
        const QRect mirrored =
            m_style->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubLine);
        // Mirroring in the 300-wide bar moves the sub-line button to the right side, past x 250.
        QCOMPARE(mirrored, QStyle::visualRect(Qt::RightToLeft, bar.rect, subLine));
        QVERIFY(mirrored.left() > 250);
    }

    // --- drawing

    void buttonPanelPicksItsSet()
    {
        const int lW = fixtureWidth(GaldraStyle::Button, 0, SkinCatalog::TL);
        const int rW = fixtureWidth(GaldraStyle::Button, 0, SkinCatalog::TR);
        const int tH = fixtureHeight(GaldraStyle::Button, 0, SkinCatalog::TL);
        const int bH = fixtureHeight(GaldraStyle::Button, 0, SkinCatalog::BL);
        // Paints an enabled command panel at the given size and features on a transparent canvas
        // and returns the top-left pixel.
        const auto cornerColour = [&](QSize size, QStyleOptionButton::ButtonFeatures features) {
            QImage image = canvas();
            QPainter painter(&image);
            QStyleOptionButton option;
            option.state = QStyle::State_Enabled;
            option.features = features;
            option.rect = QRect(QPoint(0, 0), size);
            m_style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
            painter.end();
            return image.pixelColor(0, 0);
        };
        // At exactly lW + rW by tH + bH the regular Button set is drawn; one pixel less in either
        // direction switches to ButtonSmall.
        QCOMPARE(cornerColour(QSize(lW + rW, tH + bH), {}),
                 fixtureColour(GaldraStyle::Button, 0, SkinCatalog::TL));
        QCOMPARE(cornerColour(QSize(lW + rW - 1, tH + bH), {}),
                 fixtureColour(GaldraStyle::ButtonSmall, 0, SkinCatalog::TL));
        QCOMPARE(cornerColour(QSize(lW + rW, tH + bH - 1), {}),
                 fixtureColour(GaldraStyle::ButtonSmall, 0, SkinCatalog::TL));
        // A flat button draws no panel, so the canvas stays transparent.
        QCOMPARE(cornerColour(QSize(lW + rW, tH + bH), QStyleOptionButton::Flat), QColor(Qt::transparent));
    }

    void tabEnds_data()
    {
        // leftPart and rightPart are the pictures expected at the first and last pixel along the
        // tab.
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("leftPart");
        QTest::addColumn<int>("rightPart");

        const int north = QTabBar::RoundedNorth;
        // IIL and IIR are the outer ends: a beginning tab has IIL on its left, an end tab IIR on
        // its right, and a lone tab is expected like a beginning one.
        QTest::newRow("first") << north << int(QStyleOptionTab::Beginning) << false << true
                               << int(SkinCatalog::IIL) << int(SkinCatalog::IR);
        QTest::newRow("middle") << north << int(QStyleOptionTab::Middle) << false << false
                                << int(SkinCatalog::IL) << int(SkinCatalog::IR);
        QTest::newRow("last") << north << int(QStyleOptionTab::End) << false << false << int(SkinCatalog::IL)
                              << int(SkinCatalog::IIR);
        QTest::newRow("only tab") << north << int(QStyleOptionTab::OnlyOneTab) << false << true
                                  << int(SkinCatalog::IIL) << int(SkinCatalog::IR);
        // Right to left swaps the outer end: a beginning tab gets IIR on its right, an end tab IIL
        // on its left.
        QTest::newRow("right to left, beginning") << north << int(QStyleOptionTab::Beginning) << true << false
                                                  << int(SkinCatalog::IL) << int(SkinCatalog::IIR);
        QTest::newRow("right to left, end") << north << int(QStyleOptionTab::End) << true << false
                                            << int(SkinCatalog::IIL) << int(SkinCatalog::IR);
        // A west end tab right to left is expected with IIL and IIR at both ends.
        QTest::newRow("right to left, west end")
            << int(QTabBar::RoundedWest) << int(QStyleOptionTab::End) << true << false
            << int(SkinCatalog::IIL) << int(SkinCatalog::IIR);
        // A selected triangular middle tab uses the large set with IL and IR.
        QTest::newRow("triangular selected") << int(QTabBar::TriangularSouth) << int(QStyleOptionTab::Middle)
                                             << false << true << int(SkinCatalog::IL) << int(SkinCatalog::IR);
    }

    void tabEnds()
    {
        QFETCH(int, shape);
        QFETCH(int, position);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, selected);
        QFETCH(int, leftPart);
        QFETCH(int, rightPart);

        // Relies on QTabBar's enum order, where the four rounded shapes come first, so RoundedEast
        // is the last rounded one.
        const bool rounded = shape <= QTabBar::RoundedEast;
        const int component = rounded ? GaldraStyle::TabsSmall : GaldraStyle::TabsLarge;
        // Row 0 for selected tabs and 1 for others, as in imageLookup_data.
        const int row = selected ? 0 : 1;
        QStyleOptionTab tab;
        tab.shape = QTabBar::Shape(shape);
        tab.position = QStyleOptionTab::TabPosition(position);
        tab.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        tab.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        // A tab at the side has the pictures turned down its length: its first end at the top.
        const bool side = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
                          shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
        // 180 along the bar and 40 across; the canvas is larger so the tab is not clipped.
        tab.rect = side ? QRect(0, 0, 40, 180) : QRect(0, 0, 180, 40);
        QImage image = side ? canvas(60, 200) : canvas();
        QPainter painter(&image);
        m_style->drawControl(QStyle::CE_TabBarTabShape, &tab, &painter);
        painter.end();
        const auto at = [&](int along) {
            // Side tabs are sampled down column 39, the tab's last column, and top or bottom tabs
            // along row 0.
            return side ? image.pixelColor(39, along) : image.pixelColor(along, 0);
        };
        QCOMPARE(at(0), fixtureColour(component, row, leftPart));
        QCOMPARE(at(179), fixtureColour(component, row, rightPart));
        // The middle of the tab, at 90, must show the IT picture of the same row.
        QCOMPARE(at(90), fixtureColour(component, row, SkinCatalog::IT));
    }

    void cornersCutAtTheCentreOfSmallRectangles()
    {
        // The glow's corners are larger than 20 x 20: each keeps to its quarter, no edge or fill shows.
        const int glow = GaldraStyle::ButtonGlow;
        // Checks that the fixture glow corners really exceed the 20 x 20 rect; if they did not,
        // the pixel checks below would not test cutting.
        QVERIFY(fixtureWidth(glow, 0, SkinCatalog::TL) > 20 && fixtureHeight(glow, 0, SkinCatalog::BL) > 20);
        QStyleOption option;
        option.state = QStyle::State_Enabled;
        option.rect = QRect(0, 0, 20, 20);
        QImage image = canvas();
        QPainter painter(&image);
        m_style->drawBorder(&painter, GaldraStyle::ButtonGlow, &option);
        painter.end();
        // Each quarter of 20 x 20 is 10 x 10: pixel 9 is the last of the left or top half and 10
        // the first of the right or bottom half.
        QCOMPARE(image.pixelColor(9, 9), fixtureColour(glow, 0, SkinCatalog::TL));
        QCOMPARE(image.pixelColor(10, 9), fixtureColour(glow, 0, SkinCatalog::TR));
        QCOMPARE(image.pixelColor(9, 10), fixtureColour(glow, 0, SkinCatalog::BL));
        QCOMPARE(image.pixelColor(10, 10), fixtureColour(glow, 0, SkinCatalog::BR));
        // Pixels at x 20 or y 20, just past the rect, stay transparent.
        QCOMPARE(image.pixelColor(20, 5).alpha(), 0);
        QCOMPARE(image.pixelColor(5, 20).alpha(), 0);
    }

    void lineEditFrame()
    {
        QStyleOptionFrame option;
        option.rect = QRect(0, 0, 150, 30);
        option.state = QStyle::State(QStyle::State_Sunken); // disabled: a text field keeps its enabled look
        option.lineWidth = 1;
        // Paints the line edit panel and returns the top-left pixel, which shows the TextField TL
        // picture when the panel frame is drawn.
        const auto corner = [&] {
            QImage image = canvas();
            QPainter painter(&image);
            m_style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
            painter.end();
            return image.pixelColor(0, 0);
        };
        QCOMPARE(corner(), fixtureColour(GaldraStyle::TextField, 0, SkinCatalog::TL));
        // Without a frame (inside an editable combo box) there is no second field drawn around it.
        option.lineWidth = 0;
        QVERIFY(corner() != fixtureColour(GaldraStyle::TextField, 0, SkinCatalog::TL));
    }

    void groupBoxFrame()
    {
        // The QGroupBox is passed as the widget, and its title alignment picks the frame set.
        QGroupBox box;
        QStyleOptionFrame option;
        option.rect = QRect(0, 0, 150, 60);
        option.state = QStyle::State_Enabled;
        const auto corner = [&] {
            QImage image = canvas();
            QPainter painter(&image);
            m_style->drawPrimitive(QStyle::PE_Frame, &option, &painter, &box);
            painter.end();
            return image.pixelColor(0, 0);
        };
        // Right-aligned titles get FrameLarge, left-aligned ones FrameThin.
        box.setAlignment(Qt::AlignRight);
        QCOMPARE(corner(), fixtureColour(GaldraStyle::FrameLarge, 0, SkinCatalog::TL));
        box.setAlignment(Qt::AlignLeft);
        QCOMPARE(corner(), fixtureColour(GaldraStyle::FrameThin, 0, SkinCatalog::TL));
    }

    void progressBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("progress");
        // Positions in the groove, in thousandths of its width, that must show the indicator, and that must
        // not.
        QTest::addColumn<QList<int>>("filled");
        QTest::addColumn<QList<int>>("empty");

        // width is the bar's in pixels; positions are scaled onto the groove inside it.
        QTest::newRow("at minimum") << 200 << 0 << 100 << 0 << QList<int>{} << QList<int>{5, 500, 995};
        QTest::newRow("half") << 200 << 0 << 100 << 50 << QList<int>{5, 480} << QList<int>{520, 995};
        QTest::newRow("at maximum") << 200 << 0 << 100 << 100 << QList<int>{5, 500, 995} << QList<int>{};
        QTest::newRow("below minimum") << 200 << 10 << 100 << 5 << QList<int>{} << QList<int>{5, 500, 995};
        // The full int range with progress 0 sits at the midpoint: filled up to 480 and empty from
        // 520, with no overflow.
        QTest::newRow("full int range")
            << 200 << INT_MIN << INT_MAX << 0 << QList<int>{5, 480} << QList<int>{520, 995};
        // Minimum and maximum both 0 mean busy mode: progress 0 puts the indicator at the start
        // and -1 at the far end.
        QTest::newRow("busy at 0") << 200 << 0 << 0 << 0 << QList<int>{5} << QList<int>{500, 995};
        QTest::newRow("busy after reset") << 200 << 0 << 0 << -1 << QList<int>{990} << QList<int>{5, 500};
        // In a 30-wide or 34-wide bar the busy indicator is expected to cover every checked
        // position.
        QTest::newRow("busy in a narrow groove")
            << 30 << 0 << 0 << 7 << QList<int>{5, 500, 995} << QList<int>{};
        QTest::newRow("busy in a groove of the block's width")
            << 34 << 0 << 0 << 3 << QList<int>{5, 995} << QList<int>{};
        // A one-value range counts as full once progress reaches it and empty below it.
        QTest::newRow("one-value range, reached") << 200 << 5 << 5 << 5 << QList<int>{5, 995} << QList<int>{};
        QTest::newRow("one-value range, below") << 200 << 5 << 5 << 4 << QList<int>{} << QList<int>{5, 995};
    }

    void progressBar()
    {
        QFETCH(int, width);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, progress);
        QFETCH(QList<int>, filled);
        QFETCH(QList<int>, empty);

        // The shipped thin frame's edges locate the groove: it starts one pixel inside the left
        // edge and the top edge and ends one pixel before the right edge.
        const QPixmap& side =
            m_skin->getImageFor(GaldraStyle::FrameThin, QStyle::State_Enabled, SkinCatalog::L);
        const QPixmap& top =
            m_skin->getImageFor(GaldraStyle::FrameThin, QStyle::State_Enabled, SkinCatalog::T);
        const QPixmap& right =
            m_skin->getImageFor(GaldraStyle::FrameThin, QStyle::State_Enabled, SkinCatalog::R);
        QStyleOptionProgressBar bar;
        bar.rect = QRect(0, 0, width, 40);
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        bar.minimum = minimum;
        bar.maximum = maximum;
        bar.progress = progress;
        QImage image = canvas(width, 40);
        QPainter painter(&image);
        m_skin->drawControl(QStyle::CE_ProgressBar, &bar, &painter);
        painter.end();

        // The indicator colour is the first pixel of the shipped ProgressIndicator picture.
        const QColor indicator = QImage(BUILD_IMAGES + SkinCatalog::ProgressIndicator).pixelColor(0, 0);
        const int x0 = side.width() + 1;
        const int y0 = top.height() + 1;
        const int grooveWidth = width - 1 - right.width() - x0;
        QVERIFY(grooveWidth > 0);
        for (int at : filled) {
            // Position 500 lands at x0 plus half the groove width, rounded down by integer
            // division.
            const int x = x0 + grooveWidth * at / 1000;
            QVERIFY2(image.pixelColor(x, y0 + 1) == indicator, qPrintable(QString("x %1").arg(x)));
        }
        for (int at : empty) {
            const int x = x0 + grooveWidth * at / 1000;
            QVERIFY2(image.pixelColor(x, y0 + 1) != indicator, qPrintable(QString("x %1").arg(x)));
        }
        // The indicator never spills out of the groove.
        QVERIFY(image.pixelColor(x0 - 1, y0 + 1) != indicator);
        // The first pixel after the groove must not show the indicator, so it is not drawn past
        // the groove's end.
        QVERIFY(image.pixelColor(x0 + grooveWidth, y0 + 1) != indicator);
    }

    void everyElementPaintsAtAnySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("withSkin");
        // Each size runs twice: with the shipped skin, and with a style over a folder that does
        // not exist, so every picture it asks for is missing.
        for (bool withSkin : {true, false}) {
            const QString skin = withSkin ? "skin" : "no pictures";
            QTest::newRow(qPrintable(skin + ", 0x0")) << QSize(0, 0) << withSkin;
            QTest::newRow(qPrintable(skin + ", 1x1")) << QSize(1, 1) << withSkin;
            QTest::newRow(qPrintable(skin + ", 7x5")) << QSize(7, 5) << withSkin;
            QTest::newRow(qPrintable(skin + ", 30x30")) << QSize(30, 30) << withSkin;
            QTest::newRow(qPrintable(skin + ", large")) << QSize(5000, 4000) << withSkin;
        }
    }

    // Passes as long as nothing crashes, since no call here is checked.
    void everyElementPaintsAtAnySize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, withSkin);
        QTemporaryDir empty;
        std::unique_ptr<GaldraStyle> bare;
        if (!withSkin)
            bare = std::make_unique<GaldraStyle>(empty.path() + "/missing/");
        GaldraStyle* style = withSkin ? m_skin.get() : bare.get();

        QPushButton button("Default");
        QComboBox combo;
        combo.addItems({"One", "Two"});
        QFrame frame;
        // Each round paints on a 64 x 48 device and on a 1 x 1 one, so most rects reach past the
        // device.
        for (QSize device : {QSize(64, 48), QSize(1, 1)}) {
            QImage image(device, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            const QRect rect(QPoint(0, 0), size);
            // Includes no flags at all and Sunken without Enabled, the disabled cases.
            const QStyle::State states[] = {
                QStyle::State_None,
                QStyle::State_Enabled,
                QStyle::State_Enabled | QStyle::State_Sunken,
                QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_On,
                QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_Selected,
                QStyle::State_Sunken | QStyle::State_Horizontal};
            for (QStyle::State state : states) {
                QStyleOptionButton buttonOption;
                buttonOption.rect = rect;
                buttonOption.state = state;
                buttonOption.text = "Text &mnemonic";
                buttonOption.features = QStyleOptionButton::DefaultButton | QStyleOptionButton::HasMenu;
                buttonOption.icon = style->standardIcon(QStyle::SP_DialogOkButton);
                buttonOption.iconSize = QSize(16, 16);
                QStyleOptionFrame frameOption;
                frameOption.rect = rect;
                frameOption.state = state;
                QStyleOptionProgressBar progress;
                progress.rect = rect;
                progress.state = state;
                progress.maximum = 10;
                progress.progress = 4;
                for (auto element :
                     {QStyle::PE_Frame, QStyle::PE_FrameDefaultButton, QStyle::PE_FrameFocusRect,
                      QStyle::PE_PanelButtonCommand, QStyle::PE_PanelLineEdit, QStyle::PE_IndicatorArrowDown,
                      QStyle::PE_IndicatorCheckBox, QStyle::PE_IndicatorRadioButton,
                      QStyle::PE_IndicatorToolBarSeparator, GaldraStyle::PE_PatchScanSelector,
                      GaldraStyle::PE_RoundShadowFrame, GaldraStyle::PE_SquareShadowFrame}) {
                    // Every primitive gets a button option with a widget and a frame option
                    // without one, so each must handle an option type it may not draw.
                    style->drawPrimitive(element, &buttonOption, &painter, &button);
                    style->drawPrimitive(element, &frameOption, &painter, nullptr);
                }
                style->drawPrimitive(QStyle::PE_IndicatorProgressChunk, &progress, &painter);
                style->drawControl(QStyle::CE_PushButton, &buttonOption, &painter, &button);
                style->drawControl(QStyle::CE_PushButtonLabel, &buttonOption, &painter, &button);
                style->drawControl(QStyle::CE_ProgressBar, &progress, &painter);
                // maximum 0 repeats the progress bar in busy mode.
                progress.maximum = 0;
                style->drawControl(QStyle::CE_ProgressBar, &progress, &painter);
                style->drawControl(QStyle::CE_ShapedFrame, &frameOption, &painter, &frame);

                // All eight QTabBar shapes from RoundedNorth to TriangularEast, in every position.
                for (int shape = QTabBar::RoundedNorth; shape <= QTabBar::TriangularEast; ++shape) {
                    for (auto position : {QStyleOptionTab::Beginning, QStyleOptionTab::Middle,
                                          QStyleOptionTab::End, QStyleOptionTab::OnlyOneTab}) {
                        QStyleOptionTab tab;
                        tab.rect = rect;
                        tab.state = state;
                        tab.shape = QTabBar::Shape(shape);
                        tab.position = position;
                        tab.text = "Tab";
                        tab.icon = buttonOption.icon;
                        // A negative icon size is passed to the tab label.
                        tab.iconSize = QSize(-1, -1);
                        style->drawControl(QStyle::CE_TabBarTab, &tab, &painter);
                    }
                }

                QStyleOptionComboBox comboOption;
                comboOption.initFrom(&combo);
                comboOption.rect = rect;
                comboOption.state = state;
                comboOption.currentText = "One";
                comboOption.currentIcon = buttonOption.icon;
                style->drawComplexControl(QStyle::CC_ComboBox, &comboOption, &painter, &combo);
                style->drawControl(QStyle::CE_ComboBoxLabel, &comboOption, &painter, &combo);

                for (auto orientation : {Qt::Horizontal, Qt::Vertical}) {
                    QStyleOptionSlider bar;
                    bar.rect = rect;
                    bar.state = state;
                    bar.orientation = orientation;
                    bar.maximum = 100;
                    bar.pageStep = 10;
                    bar.sliderPosition = 30;
                    // SC_All asks for every part of the scroll bar.
                    bar.subControls = QStyle::SC_All;
                    style->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
                }

                QStyleOptionToolButton tool;
                tool.rect = rect;
                tool.state = state;
                tool.text = "Tool";
                style->drawControl(QStyle::CE_ToolButtonLabel, &tool, &painter);
                QStyleOptionMenuItem item;
                item.rect = rect;
                item.state = state;
                item.text = "Item";
                style->drawControl(QStyle::CE_MenuItem, &item, &painter);
                style->drawControl(QStyle::CE_MenuBarItem, &item, &painter);
            }
            // Requests without the option they need draw nothing and do not crash.
            QStyleOption plain;
            plain.rect = rect;
            for (auto element :
                 {QStyle::CE_PushButtonLabel, QStyle::CE_TabBarTabShape, QStyle::CE_TabBarTabLabel,
                  QStyle::CE_ComboBoxLabel, QStyle::CE_ScrollBarSlider, QStyle::CE_ScrollBarAddLine,
                  QStyle::CE_ShapedFrame, QStyle::CE_ProgressBar, QStyle::CE_MenuItem})
                style->drawControl(element, &plain, &painter);
            style->drawPrimitive(QStyle::PE_PanelButtonCommand, &plain, &painter);
        }
    }

    void installedStyleSetsTheSkinPalette()
    {
        // QApplication takes ownership of the style; installing it is expected to set the
        // application palette from the shipped skin.cfg.
        QApplication::setStyle(new GaldraStyle);
        SkinConfig config;
        QVERIFY(config.readFile(BUILD_IMAGES + "skin.cfg"));
        for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Highlight}) {
            QCOMPARE(QApplication::palette().color(QPalette::Active, role),
                     config.globalPalette().color(QPalette::Active, role));
        }
        // The disabled group is checked too, so the palette is copied beyond the Active colours.
        QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text),
                 config.globalPalette().color(QPalette::Disabled, QPalette::Text));
        QPushButton button("Styled");
        button.ensurePolished();
        // Polishing after install gives widgets the Arial family.
        QCOMPARE(button.font().family(), QStringLiteral("Arial"));
    }

    // --- the default-button glow

    void glowStaysWithinOneAndPulses()
    {
        GaldraStyle style(m_fixture);
        // A fresh style starts at glow level 0.
        QCOMPARE(style.glowLevel(), 0.0);
        double lowest = 1.0;
        double highest = 0.0;
        // Over 1000 ticks the level must stay within 0 and 1 and reach both ends to within 0.01.
        for (int tick = 0; tick < 1000; ++tick) {
            style.onGlowTimerUpdate();
            QVERIFY(style.glowLevel() >= 0.0 && style.glowLevel() <= 1.0);
            lowest = std::min(lowest, style.glowLevel());
            highest = std::max(highest, style.glowLevel());
        }
        QVERIFY(lowest < 0.01);
        QVERIFY(highest > 0.99);

        // One pulse is 60 ticks.
        const double before = style.glowLevel();
        // 60 more ticks bring the level back to within 0.01 of where it was.
        for (int tick = 0; tick < 60; ++tick)
            style.onGlowTimerUpdate();
        QVERIFY(std::abs(style.glowLevel() - before) < 0.01);
    }

    void glowPaintsWithItsLevel()
    {
        GaldraStyle style(m_fixture);
        QStyleOptionButton option;
        option.state = QStyle::State_Enabled;
        option.rect = QRect(0, 0, 120, 40);
        const auto alphaAtCorner = [&] {
            QImage image = canvas();
            QPainter painter(&image);
            style.drawPrimitive(QStyle::PE_FrameDefaultButton, &option, &painter);
            painter.end();
            return image.pixelColor(0, 0).alpha();
        };
        // At level 0 the default-button frame is fully transparent at the corner; 15 ticks, a
        // quarter of the 60-tick pulse, must make it nearly opaque.
        QCOMPARE(alphaAtCorner(), 0);
        for (int tick = 0; tick < 15; ++tick) // a quarter pulse: full glow
            style.onGlowTimerUpdate();
        QVERIFY(alphaAtCorner() > 250);
    }

    void glowRepaintsVisibleDefaultButtons()
    {
        // Counts paint events on the watched widget and always returns false, so painting goes on.
        class PaintCounter : public QObject
        {
        public:
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        };
        GaldraStyle style(m_fixture);
        QWidget window;
        auto* defaultButton = new QPushButton("Default", &window);
        auto* plainButton = new QPushButton("Plain", &window);
        plainButton->move(0, 50);
        defaultButton->setDefault(true);
        // Both buttons use the local style, so its tick can reach them; only the default one
        // should be repainted.
        defaultButton->setStyle(&style);
        plainButton->setStyle(&style);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintCounter defaultPaints;
        PaintCounter plainPaints;
        defaultButton->installEventFilter(&defaultPaints);
        plainButton->installEventFilter(&plainPaints);
        // Paints from showing the window are handled and the counts reset, so only paints caused
        // by the tick are counted.
        QCoreApplication::processEvents();
        defaultPaints.paints = 0;
        plainPaints.paints = 0;
        style.onGlowTimerUpdate();
        // QTRY_VERIFY keeps processing events until the paint arrives or the wait runs out.
        QTRY_VERIFY(defaultPaints.paints > 0);
        QCOMPARE(plainPaints.paints, 0);
        defaultButton->setStyle(nullptr);
        plainButton->setStyle(nullptr);
    }

    void destroyedButtonsLeaveTheList()
    {
        GaldraStyle style(m_fixture);
        auto* first = new QPushButton("First");
        QPushButton second("Second");
        // Polishing the same button twice gives two entries in polishedPushButtons.
        style.polish(first);
        style.polish(first);
        style.polish(&second);
        QCOMPARE(style.polishedPushButtons().count(first), 2);
        first->setDefault(true);
        // Deleting the button removes every entry for it, leaving only second.
        delete first;
        QCOMPARE(style.polishedPushButtons(), QList<QPushButton*>{&second});
        style.onGlowTimerUpdate(); // walks the list: no dangling button
        QWidget other;
        // Polishing a widget that is not a push button leaves the list at one.
        style.polish(&other);
        QCOMPARE(style.polishedPushButtons().size(), 1);
    }

    // --- the rules of the look

    void defaultButtonIsFilledWithTheAccentAndWritesWhite()
    {
        // Every drawing here uses the shipped skin's palette, and the accent is its Highlight
        // colour.
        const QPalette palette = m_skin->globalPalette();
        const auto paint = [&](QStyleOptionButton::ButtonFeatures features, QStyle::State state) {
            QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QStyleOptionButton option;
            option.state = state;
            option.features = features;
            option.rect = image.rect();
            option.palette = palette;
            option.text = QStringLiteral("Next");
            // fontMetrics is taken from the painter's font, so the label is laid out with real
            // metrics.
            option.fontMetrics = QFontMetrics(painter.font());
            m_skin->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
            m_skin->drawControl(QStyle::CE_PushButtonLabel, &option, &painter);
            painter.end();
            return image;
        };
        const QImage filled = paint(QStyleOptionButton::DefaultButton, QStyle::State_Enabled);
        // Pixel (8, 8), inside the panel, must be exactly the accent colour.
        QCOMPARE(filled.pixelColor(8, 8), palette.color(QPalette::Active, QPalette::Highlight));
        bool white = false;
        // Scans the middle of the button for one pixel of HighlightedText, the label colour on the
        // accent.
        for (int x = 30; x < 90 && !white; ++x) {
            for (int y = 10; y < 30 && !white; ++y)
                white = filled.pixelColor(x, y) == palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        QVERIFY2(white, "the default button writes its text in white");
        // A plain button and a disabled default keep the skin's light panel.
        for (const QImage& plain :
             {paint({}, QStyle::State_Enabled), paint(QStyleOptionButton::DefaultButton, {})})
            QVERIFY(plain.pixelColor(8, 8) != palette.color(QPalette::Active, QPalette::Highlight));
    }

    void comboBoxWritesItsTextLeftInNormalWeight()
    {
        QComboBox combo;
        combo.addItem(QStringLiteral("ii"));
        // polish must leave the combo's font at normal weight.
        m_skin->polish(&combo);
        QCOMPARE(combo.font().weight(), QFont::Normal);
        QImage image(240, 34, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionComboBox option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        option.currentText = QStringLiteral("ii");
        option.palette = m_skin->globalPalette();
        option.fontMetrics = QFontMetrics(painter.font());
        m_skin->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter);
        painter.end();
        // Finds the leftmost non-white column over the whole image.
        int leftmost = INT_MAX;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    leftmost = std::min(leftmost, x);
            }
        }
        // The text must start in the left quarter of the 240-wide field, so it is drawn from the
        // left.
        QVERIFY(leftmost < image.width() / 4);
    }

    void focusShowsAnAccentRing_data()
    {
        // PE_FrameFocusRect stands for the focus on check boxes, tabs and other widgets.
        QTest::addColumn<int>("element");
        QTest::newRow("button") << int(QStyle::PE_PanelButtonCommand);
        QTest::newRow("field") << int(QStyle::PE_PanelLineEdit);
        QTest::newRow("check box, tab, other") << int(QStyle::PE_FrameFocusRect);
    }

    void focusShowsAnAccentRing()
    {
        QFETCH(int, element);
        const QColor accent = m_skin->globalPalette().color(QPalette::Active, QPalette::Highlight);
        const auto accentPixels = [&](QStyle::State state) {
            QImage image(100, 36, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QStyleOptionButton button;
            QStyleOptionFrame frame;
            frame.lineWidth = 1;
            // A button option for the command panel, and a frame option with line width 1 for the
            // other elements.
            QStyleOption& option = element == int(QStyle::PE_PanelButtonCommand)
                                       ? static_cast<QStyleOption&>(button)
                                       : static_cast<QStyleOption&>(frame);
            option.rect = image.rect().adjusted(2, 2, -2, -2);
            option.state = state;
            option.palette = m_skin->globalPalette();
            m_skin->drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter);
            painter.end();
            int count = 0;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    const QColor pixel = image.pixelColor(x, y);
                    // A pixel counts as accent when nearly opaque and within 24 of the Highlight
                    // colour in every channel.
                    if (pixel.alpha() > 200 && std::abs(pixel.red() - accent.red()) < 24 &&
                        std::abs(pixel.green() - accent.green()) < 24 &&
                        std::abs(pixel.blue() - accent.blue()) < 24)
                        ++count;
                }
            }
            return count;
        };
        // With focus more than 100 accent pixels must show; without focus a panel or field must
        // show none, while a focus rect is not drawn then and so not checked.
        QCOMPARE(accentPixels(QStyle::State_Enabled | QStyle::State_HasFocus) > 100, true);
        if (element != int(QStyle::PE_FrameFocusRect))
            QCOMPARE(accentPixels(QStyle::State_Enabled), 0);
    }

    void messageBoxIconsAreTheSkinsAndDialogButtonsHaveNone_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("picture");
        QTest::newRow("information") << int(QStyle::SP_MessageBoxInformation)
                                     << QStringLiteral("MessageInformation");
        QTest::newRow("question") << int(QStyle::SP_MessageBoxQuestion) << QStringLiteral("MessageQuestion");
        QTest::newRow("warning") << int(QStyle::SP_MessageBoxWarning) << QStringLiteral("MessageWarning");
        QTest::newRow("error") << int(QStyle::SP_MessageBoxCritical) << QStringLiteral("MessageError");
    }

    void messageBoxIconsAreTheSkinsAndDialogButtonsHaveNone()
    {
        QFETCH(int, icon);
        QFETCH(QString, picture);
        // The expected icon is the shipped picture itself.
        const QImage drawn(BUILD_IMAGES + picture + QStringLiteral(".png"));
        QVERIFY(!drawn.isNull());
        const QIcon standard = m_skin->standardIcon(QStyle::StandardPixmap(icon));
        // The standard icon is rendered at the picture's own size and compared pixel for pixel in
        // ARGB32.
        QCOMPARE(standard.pixmap(drawn.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
        // Dialog button icons are null, and the style hint tells button boxes not to show icons.
        for (QStyle::StandardPixmap button : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton,
                                              QStyle::SP_DialogYesButton, QStyle::SP_DialogRetryButton})
            QVERIFY(m_skin->standardIcon(button).isNull());
        QCOMPARE(m_skin->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
    }

    void messageBoxTextKeepsThePageMargins()
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Title"), QStringLiteral("Text"));
        m_skin->polish(&box);
        QVERIFY(box.layout());
        // After polish the box's layout keeps margins of 24 left, 20 top, 24 right and 16 bottom.
        QCOMPARE(box.layout()->contentsMargins(), QMargins(24, 20, 24, 16));
    }

    void polishedFonts()
    {
        GaldraStyle style(m_fixture);
        QLabel heading("Heading");
        // The frame shadow picks the text style: Sunken labels are headings, Raised labels small
        // print and others body text.
        heading.setFrameShadow(QFrame::Sunken);
        QLabel small("Small print");
        small.setFrameShadow(QFrame::Raised);
        QLabel plain("Plain");
        QPushButton button("Button");
        QTabBar tabs;
        for (QWidget* widget : std::initializer_list<QWidget*>{&heading, &small, &plain, &button, &tabs})
            style.polish(widget);
        QCOMPARE(plain.font().family(), QStringLiteral("Arial"));
        // The expected body size is 40/3 points rounded through float, about 13.33.
        QCOMPARE(plain.font().pointSizeF(), double(float(40.0 / 3.0)));
        QCOMPARE(heading.font().pointSizeF(), 16.0);
        QCOMPARE(heading.font().weight(), QFont::DemiBold);
        // Headings take their text colour from the BrightText role.
        QCOMPARE(heading.palette().color(QPalette::Active, QPalette::WindowText),
                 heading.palette().color(QPalette::Active, QPalette::BrightText));
        // Small print is never below the body size.
        QCOMPARE(small.font().pointSizeF(), plain.font().pointSizeF());
        // Push buttons get DemiBold text.
        QCOMPARE(button.font().weight(), QFont::DemiBold);
        // Tab bars get 16-point text.
        QCOMPARE(tabs.font().pointSize(), 16);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets in these tests need, and runs every private
// slot; the moc include follows because the class is declared in this file.
QTEST_MAIN(TestGaldraStyle)
#include "tst_GaldraStyle.moc"
