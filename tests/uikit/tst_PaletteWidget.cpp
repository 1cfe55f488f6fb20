/*
 * Qt Test cases for PaletteWidget, a fixed-size strip of colour patches that is filled through
 * onColorsChanged, hit-tested by x, selected by left clicks and able to accept drops. Size,
 * hit-testing and clicks are checked against coordinates that fit a 10-pixel left inset and an
 * 85-pixel pitch of 75-pixel patches separated by 10-pixel gaps. Painting is checked by grabbing
 * the widget and sampling pixels, and by a proxy style that records which custom primitives the
 * widget asks the style to draw. Drag and drop is driven by sending enter and drop events
 * directly.
 */
#include "PaletteWidget.h"
#include "PathHandler.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>

namespace {

// Records what the palette asks the application style to draw.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Custom primitives are only recorded, as offsets from PE_CustomBase, and not painted;
        // standard ones go to Fusion as usual.
        if (element >= PE_CustomBase) {
            elements << int(element - PE_CustomBase);
            rects << option->rect;
            states << option->state;
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Mutable because drawPrimitive is const. The three lists grow in step, so one index relates
    // an element to its rect and state.
    mutable QList<int> elements;
    mutable QList<QRect> rects;
    mutable QList<QStyle::State> states;
};

// Wraps each colour in a PatchInfo; only the patch at outOfGamutIndex is flagged, and the default
// -1 flags none.
QList<PatchInfo> patches(const QList<QColor>& colours, int outOfGamutIndex = -1)
{
    QList<PatchInfo> list;
    for (int i = 0; i < colours.size(); ++i) {
        PatchInfo patch(colours.at(i));
        patch.outOfGamut = i == outOfGamutIndex;
        list << patch;
    }
    return list;
}

// A drag that enters the palette and is dropped on it, as the user does it; true when the drop was taken.
bool dropOn(QWidget* target, QMimeData* data)
{
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A rejected enter ends the drag, as in a real drag, so the drop is never sent.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

const QList<QColor> kThree = {QColor(200, 30, 40), QColor(20, 150, 60), QColor(30, 60, 200)};

} // namespace

class tst_PaletteWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PathHandler::setPath("IMAGES", QCoreApplication::applicationDirPath() + QStringLiteral("/Images"));
    }

    void sizeFollowsSlotCount_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QSize>("size");
        // Widths fit 10 + 85 × slots: 10 + 425 = 435 for five slots, 10 + 85 = 95 for one; the
        // height is 95 either way.
        QTest::newRow("printer setup") << 5 << QSize(435, 95);
        QTest::newRow("one") << 1 << QSize(95, 95);
    }

    void sizeFollowsSlotCount()
    {
        QFETCH(int, slotCount);
        QFETCH(QSize, size);
        PaletteWidget palette(slotCount);
        QCOMPARE(palette.size(), size);
        QCOMPARE(palette.minimumSize(), size);
        QCOMPARE(palette.maximumSize(), size);
        // Size, minimum and maximum are all equal, so a layout cannot resize the widget.
        QVERIFY(palette.acceptDrops());
    }

    void clickSelects_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<int>("index");
        // From these rows, patch k spans x = 10 + 85k to 84 + 85k, and the ten columns after it
        // are gap; patch 2 starts at 180. Clicks land at y = 47, the middle row of the 95-pixel
        // strip.
        QTest::newRow("first column of patch 0") << 10 << true << 0;
        QTest::newRow("last column of patch 0") << 84 << true << 0;
        QTest::newRow("gap before patch 1") << 85 << false << -1;
        QTest::newRow("last gap column before patch 1") << 94 << false << -1;
        QTest::newRow("first column of patch 1") << 95 << true << 1;
        QTest::newRow("inside patch 1") << 96 << true << 1;
        QTest::newRow("first column of patch 2") << 180 << true << 2;
        // Only three colours are loaded, so slots 3 and 4 are empty; a click there still signals,
        // with -1.
        QTest::newRow("empty slot 3") << 265 << true << -1;
        QTest::newRow("empty slot 4") << 400 << true << -1;
        // x = 5 is left of the first patch and signals nothing.
        QTest::newRow("left inset") << 5 << false << -1;
    }

    void clickSelects()
    {
        QFETCH(int, x);
        QFETCH(bool, signalled);
        QFETCH(int, index);
        PaletteWidget palette(5);
        palette.show();
        palette.onColorsChanged(patches(kThree));
        QSignalSpy selection(&palette, &PaletteWidget::sgSelectionChanged);

        QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(x, 47));
        QCOMPARE(selection.count(), signalled ? 1 : 0);
        if (signalled)
            QCOMPARE(selection.first().first().toInt(), index);
        // Without a signal the selection stays at its starting -1.
        QCOMPARE(palette.getSelectedIndex(), index);
    }

    void everyPixelColumnOfASwatchHitsIt()
    {
        PaletteWidget palette(5);
        palette.show();
        palette.onColorsChanged(patches({Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta}));
        for (int i = 0; i < 5; ++i) {
            // Uses the static patchRect, so hit test and drawing rectangle must agree column for
            // column. For i = 0 the columns are 10 to 84, and 9 and 85 must not hit 0.
            const QRect swatch = PaletteWidget::patchRect(i);
            for (int x = swatch.left(); x <= swatch.right(); ++x)
                QCOMPARE(palette.patchIndexAt(x), i);
            QVERIFY(palette.patchIndexAt(swatch.left() - 1) != i);
            QVERIFY(palette.patchIndexAt(swatch.right() + 1) != i);
        }
    }

    void gapClickKeepsTheSelection()
    {
        PaletteWidget palette(5);
        palette.show();
        palette.onColorsChanged(patches(kThree));
        // x = 120 lies in patch 1 (95 to 169), while x = 172 lies in the gap before patch 2 (170
        // to 179) and leaves the selection alone.
        QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(120, 47));
        QCOMPARE(palette.getSelectedIndex(), 1);
        QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(172, 47));
        QCOMPARE(palette.getSelectedIndex(), 1);
    }

    void onlyTheLeftButtonSelects()
    {
        PaletteWidget palette(5);
        palette.show();
        palette.onColorsChanged(patches(kThree));
        QSignalSpy selection(&palette, &PaletteWidget::sgSelectionChanged);
        QTest::mouseClick(&palette, Qt::RightButton, {}, QPoint(40, 47));
        QCOMPARE(selection.count(), 0);
        QCOMPARE(palette.getSelectedIndex(), -1);
    }

    void newColoursClearSelectionAndReportGamut_data()
    {
        QTest::addColumn<int>("outOfGamut");
        QTest::addColumn<bool>("warn");
        QTest::newRow("all in gamut") << -1 << false;
        QTest::newRow("second out of gamut") << 1 << true;
    }

    void newColoursClearSelectionAndReportGamut()
    {
        QFETCH(int, outOfGamut);
        QFETCH(bool, warn);
        PaletteWidget palette(5);
        palette.show();
        palette.onColorsChanged(patches(kThree));
        // Patch 0 is selected first so the reload has a selection to clear.
        QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(40, 47));
        QCOMPARE(palette.getSelectedIndex(), 0);

        QStringList order;
        connect(&palette, &PaletteWidget::sgGamutWarning, this,
                [&](bool value) { order << QStringLiteral("gamut %1").arg(value); });
        connect(&palette, &PaletteWidget::sgSelectionChanged, this,
                [&](int index) { order << QStringLiteral("selection %1").arg(index); });
        connect(&palette, &PaletteWidget::sgDataChanged, this, [&] { order << QStringLiteral("data"); });

        // The reload must emit the gamut warning first, then a selection change to -1, then the
        // data-changed signal, whether or not a patch is out of gamut.
        palette.onColorsChanged(patches(kThree, outOfGamut));
        QCOMPARE(order, QStringList({QStringLiteral("gamut %1").arg(warn), QStringLiteral("selection -1"),
                                     QStringLiteral("data")}));
        QCOMPARE(palette.getSelectedIndex(), -1);
        QCOMPARE(palette.getColors().size(), 3);
    }

    void outOfGamutPatchCarriesTheWarningPicture()
    {
        PaletteWidget palette(5);
        palette.onColorsChanged(patches(kThree, 1));
        // grab() paints the widget even though it is never shown.
        const QImage image = palette.grab().toImage();
        // Centre of patch 0 shows its colour; centre of patch 1 the warning picture.
        QCOMPARE(QColor(image.pixel(47, 47)), kThree.at(0));
        // x = 132 is the centre column of patch 1 (95 to 169); at y = 20 the same patch still
        // shows its colour.
        QVERIFY(QColor(image.pixel(47 + 85, 47)) != kThree.at(1));
        QCOMPARE(QColor(image.pixel(47 + 85, 20)), kThree.at(1));
    }

    void selectedPatchIsOutlined()
    {
        PaletteWidget palette(5);
        palette.show();
        palette.onColorsChanged(patches(kThree));
        // x = 181 is one column inside patch 2's left edge; before selection it shows the patch
        // colour.
        const QPoint edge(PaletteWidget::patchRect(2).left() + 1, 47);
        QCOMPARE(QColor(palette.grab().toImage().pixel(edge)), kThree.at(2));
        // x = 200 is inside patch 2, so this click selects it and the edge column turns to the
        // Highlight colour.
        QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(200, 47));
        QCOMPARE(QColor(palette.grab().toImage().pixel(edge)), palette.palette().color(QPalette::Highlight));
    }

    void emptyPaletteShowsTheHint()
    {
        PaletteWidget palette(5);
        QImage empty = palette.grab().toImage();
        // The pixel at (2, 2) is taken as background. More than 200 differing pixels means
        // something beyond a plain fill is drawn with no colours loaded.
        const QColor background = empty.pixel(2, 2);
        int hintPixels = 0;
        for (int y = 0; y < empty.height(); ++y)
            for (int x = 0; x < empty.width(); ++x)
                if (QColor(empty.pixel(x, y)) != background)
                    ++hintPixels;
        QVERIFY(hintPixels > 200);
    }

    void drawsTheStylesRoundShadowFrame()
    {
        auto* style = new RecordingStyle;
        PaletteWidget palette(5);
        // QWidget::setStyle does not take ownership, so the style is reset before it is deleted
        // here.
        palette.setStyle(style);
        palette.grab();
        // Element 5 past PE_CustomBase is the one this test treats as the frame; it must cover the
        // whole widget rect and be drawn enabled.
        QVERIFY(style->elements.contains(5));
        const int at = style->elements.indexOf(5);
        QCOMPARE(style->rects.at(at), palette.rect());
        QVERIFY(style->states.at(at) & QStyle::State_Enabled);
        palette.setStyle(nullptr);
        delete style;
    }

    void dragEnterAcceptsCxfAndFiles_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<bool>("accepted");
        // Every row carries the same bytes, so only the MIME type decides acceptance; an accepted
        // enter must propose a copy.
        QTest::newRow("cxf data") << QStringLiteral("application/cxf") << true;
        QTest::newRow("file list") << QStringLiteral("text/uri-list") << true;
        QTest::newRow("plain text") << QStringLiteral("text/plain") << false;
        QTest::newRow("image") << QStringLiteral("image/png") << false;
    }

    void dragEnterAcceptsCxfAndFiles()
    {
        QFETCH(QString, mimeType);
        QFETCH(bool, accepted);
        PaletteWidget palette(5);
        palette.show();
        QMimeData data;
        data.setData(mimeType, QByteArrayLiteral("<cc:CxF/>"));
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&palette, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        if (accepted)
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
    }

    void dropHandsTheDataOn()
    {
        PaletteWidget palette(5);
        palette.show();
        const QByteArray document = QByteArrayLiteral("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"x\"/>");
        QMimeData data;
        data.setData(QStringLiteral("application/cxf"), document);
        QByteArray received;
        // The lambda stores what the signal delivers, and received must equal the document once
        // dropOn returns.
        connect(&palette, &PaletteWidget::sgDropReceived, this, [&](const QMimeData* dropped) {
            received = dropped->data(QStringLiteral("application/cxf"));
        });
        QVERIFY(dropOn(&palette, &data));
        QCOMPARE(received, document);
    }

    void fileDropHandsTheAddressesOn()
    {
        PaletteWidget palette(5);
        palette.show();
        QMimeData data;
        // The space in the path checks that the URL comes through the drop unchanged.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/spot colours.cxf"))});
        QList<QUrl> received;
        connect(&palette, &PaletteWidget::sgDropReceived, this,
                [&](const QMimeData* dropped) { received = dropped->urls(); });
        QVERIFY(dropOn(&palette, &data));
        QCOMPARE(received, QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/tmp/spot colours.cxf"))}));
    }
};

QTEST_MAIN(tst_PaletteWidget)
#include "tst_PaletteWidget.moc"
