/*
 * Qt Test cases for PatchColumnWidget and its PatchWidget children. The column is fixed-size, its
 * patches overlap by their tip height, it is framed by its own margin or by the style's frame
 * borders, and it can show a caption under the patches. A proxy style installed once for the whole
 * application supplies known border metrics and records custom primitives, and init clears that
 * record before each test. Layout is checked through child geometries and frame accessors, column
 * states through patch state, fill alpha and the recorded frame, and single patches by rendering
 * them over white and sampling pixels.
 */
#include "PatchColumnWidget.h"
#include "PatchWidget.h"
#include "PathHandler.h"

#include <QApplication>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTest>

namespace {

// Stands in for the application style: known selector-frame borders, and a record of what is drawn.
class SelectorStyle : public QProxyStyle
{
public:
    SelectorStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Custom metrics 2 to 5, counted from PM_CustomBase, return distinct border sizes so each
        // side can be told apart in the expected geometry; every other metric falls through to
        // Fusion.
        switch (int(metric) - int(PM_CustomBase)) {
        case 2:
            return 5; // top
        case 3:
            return 7; // bottom
        case 4:
            return 3; // left
        case 5:
            return 4; // right
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Custom primitives are recorded with their rect and state rather than painted.
        if (element >= PE_CustomBase) {
            drawn << Drawn{int(element - PE_CustomBase), option->rect, option->state};
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    struct Drawn
    {
        int element;
        QRect rect;
        QStyle::State state;
    };
    // Mutable because drawPrimitive is const; tests read and clear it through mStyle.
    mutable QList<Drawn> drawn;
};

} // namespace

class tst_PatchColumnWidget : public QObject
{
    Q_OBJECT

private:
    // QApplication::setStyle takes ownership, so the tests never delete it.
    SelectorStyle* mStyle = nullptr;

private slots:
    void initTestCase()
    {
        PathHandler::setPath("IMAGES", QCoreApplication::applicationDirPath() + QStringLiteral("/Images"));
        mStyle = new SelectorStyle;
        QApplication::setStyle(mStyle);
    }

    // Clears the record so one test's painting cannot satisfy another test's checks.
    void init() { mStyle->drawn.clear(); }

    void patchesNestWithTheirTips_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("gapAbove");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("firstTop");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 10 patches of 20, tip 6: 206 pixels of patches, plus gap and frame.
        QTest::newRow("own margin") << 4 << 8 << false << 4 << 4 << 4 + 30 + 4 << 206 + 8 + 4 + 4;
        QTest::newRow("own margin, gap above") << 4 << 8 << true << 4 << 4 + 8 << 38 << 206 + 8 + 4 + 4;
        QTest::newRow("style's frame") << 0 << 8 << false << 3 << 5 << 3 + 30 + 4 << 206 + 8 + 5 + 7;
        QTest::newRow("style's frame, gap above") << 0 << 8 << true << 3 << 5 + 8 << 37 << 206 + 8 + 5 + 7;
    }

    void patchesNestWithTheirTips()
    {
        QFETCH(int, margin);
        QFETCH(int, gap);
        QFETCH(bool, gapAbove);
        QFETCH(int, left);
        QFETCH(int, firstTop);
        QFETCH(int, width);
        QFETCH(int, height);
        // Patch width 30, step 20 and tip 6 match the geometry checked below; the later arguments
        // are the fetched margin, gap and gap placement, with an empty caption.
        PatchColumnWidget column(10, 30, 20, 6, margin, gap, gapAbove, QString());
        QCOMPARE(column.size(), QSize(width, height));
        QCOMPARE(column.minimumSize(), column.maximumSize());
        const QList<PatchWidget*>& patches = column.patchWidgets();
        QCOMPARE(patches.size(), 10);
        for (int k = 0; k < patches.size(); ++k)
            QCOMPARE(patches.at(k)->geometry(), QRect(left, firstTop + 20 * k, 30, 26));
        // An empty caption string leaves the caption hidden.
        QVERIFY(column.caption()->isHidden());
        // The gap is reported on the side gapAbove names, and 0 on the other.
        QCOMPARE(column.getFrameTop(), gapAbove ? gap : 0);
        QCOMPARE(column.getFrameBottom(), gapAbove ? 0 : gap);
    }

    void captionSitsUnderThePatches()
    {
        PatchColumnWidget column(4, 30, 20, 6, 4, 8, false, QStringLiteral("12"));
        QLabel* caption = column.caption();
        QVERIFY(!caption->isHidden());
        const int captionHeight = caption->sizeHint().height();
        // Four patches take 4 × 20 + 6 = 86 rows. The height then adds the gap 8, the caption's
        // size-hint height plus 2, and the 4-pixel margin top and bottom.
        QCOMPARE(column.height(), 4 * 20 + 6 + 8 + captionHeight + 2 + 4 + 4);
        QCOMPARE(caption->geometry(),
                 QRect(0, column.height() - captionHeight, column.width(), captionHeight));
        // The frame's bottom allowance covers the caption, its 2 extra pixels and the gap.
        QCOMPARE(column.getFrameBottom(), captionHeight + 2 + 8);
        // The caption stays clear of the last patch.
        const QRect lastPatch = column.patchWidgets().last()->geometry();
        QVERIFY(caption->geometry().top() >= lastPatch.bottom());
    }

    void columnStateSetsPatchesAndFrame_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("patchState");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("frameDrawn");
        QTest::addColumn<bool>("frameEnabled");
        QTest::newRow("waiting") << int(ColumnWaiting) << int(PatchNotMeasured) << 100 << false << false;
        QTest::newRow("current") << int(ColumnCurrent) << int(PatchNotMeasured) << 100 << true << true;
        QTest::newRow("failed") << int(ColumnFailed) << int(PatchNotMeasured) << 100 << true << false;
        QTest::newRow("done") << int(ColumnDone) << int(PatchMeasured) << 255 << false << false;
    }

    void columnStateSetsPatchesAndFrame()
    {
        QFETCH(int, state);
        QFETCH(int, patchState);
        QFETCH(int, alpha);
        QFETCH(bool, frameDrawn);
        QFETCH(bool, frameEnabled);
        PatchColumnWidget column(3, 30, 20, 6, 0, 8, true, QStringLiteral("1"));
        for (int k = 0; k < 3; ++k) {
            column.setPatchColor(k, QColor(40 * k, 120, 200));
            // Every patch is first put in PatchNeedsAttention so the column state must visibly
            // override it.
            column.setPatchState(k, PatchNeedsAttention);
        }
        column.setColumnState(ColumnState(state));
        // Cleared after the state change so only the grab's painting is recorded.
        mStyle->drawn.clear();
        column.grab();

        for (PatchWidget* patch : column.patchWidgets()) {
            QCOMPARE(int(patch->getState()), patchState);
            QCOMPARE(patch->fillColor().alpha(), alpha);
        }
        QList<SelectorStyle::Drawn> frames;
        // Element 4 past PE_CustomBase is the one this test collects as the column frame.
        for (const SelectorStyle::Drawn& d : std::as_const(mStyle->drawn))
            if (d.element == 4)
                frames << d;
        QCOMPARE(!frames.isEmpty(), frameDrawn);
        if (frameDrawn) {
            QCOMPARE(frames.first().rect, column.frameRect());
            // Top is 8 because the gap of 8 sits above the patches and the margin is 0.
            QCOMPARE(frames.first().rect.top(), 8);
            QCOMPARE(frames.first().rect.bottom(), column.height() - 1 - column.getFrameBottom());
            // Only the current column's frame is drawn enabled; the failed column's frame is drawn
            // without State_Enabled.
            QCOMPARE(bool(frames.first().state & QStyle::State_Enabled), frameEnabled);
        }
    }

    void measuredPatchIsOpaqueOthersTranslucent()
    {
        // Draw one patch over white and read its fill back.
        PatchWidget patch(30, 20, 6);
        patch.resize(30, 26);
        patch.setColor(QColor(0, 0, 255));
        auto centreOver = [&](PatchState state) {
            patch.setState(state);
            QImage image(patch.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            patch.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            // (15, 13) is the centre of the 30 × 26 patch.
            return QColor(image.pixel(15, 13));
        };
        QCOMPARE(centreOver(PatchMeasured), QColor(0, 0, 255));
        const QColor faint = centreOver(PatchNotMeasured);
        // An unmeasured fill is blended with the white beneath, so blue stays 255 and red rises
        // above 0. At alpha 100, as the column test expects, red comes to about 255 × 155 / 255 =
        // 155.
        QVERIFY(faint.red() > 120 && faint.blue() == 255);
        // A patch needing attention must look exactly like an unmeasured one.
        QCOMPARE(centreOver(PatchNeedsAttention), faint);
    }

    void chevronTopRisesToAPoint()
    {
        PatchWidget patch(30, 20, 6);
        patch.resize(30, 26);
        patch.setColor(Qt::black);
        patch.setState(PatchMeasured);
        QImage image(patch.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        patch.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Tip at the top middle, corners above the shoulders empty, notch at the bottom middle.
        QVERIFY(QColor(image.pixel(15, 2)).lightness() < 128);
        // (2, 1) lies beside the tip, where nothing is drawn; (2, 24) lies on the patch's lower
        // left, and (15, 23) in the notch.
        QCOMPARE(QColor(image.pixel(2, 1)), QColor(Qt::white));
        QVERIFY(QColor(image.pixel(2, 24)).lightness() < 128);
        QCOMPARE(QColor(image.pixel(15, 23)), QColor(Qt::white));
    }

    void patchWithoutColourDrawsNothing()
    {
        PatchWidget patch(30, 20, 6);
        patch.resize(30, 26);
        QImage image(patch.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        patch.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // With no colour set, the white under the patch stays unchanged.
        QCOMPARE(QColor(image.pixel(15, 13)), QColor(Qt::white));
    }
};

QTEST_MAIN(tst_PatchColumnWidget)
#include "tst_PatchColumnWidget.moc"
