/*
 * Tests the photo menu's large and small buttons and two other button widgets against pictures
 * loaded from an Images folder beside the test executable. Each check compares a widget's size,
 * its state pixmaps and its text and icon areas with those pictures, or inspects pixels of a
 * rendered grab. Data-driven tests pair a _data function that declares columns and rows with a
 * test that reads one row through QFETCH. The last test points ControlResourceHelper::basePath at
 * a temporary folder and restores it, so it runs without the usual pictures.
 */
#include "CarrovaerDisplayButton.h"
#include "CarrovaerSimpleButton.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuSmallButtonWidget.h"

#include "ControlResourceHelper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the path as <executable dir>/Images/<name>.png and converts to ARGB32 so it compares like
// with like against asImage results; a missing file gives a null image, which callers check with
// isNull.
QImage picture(const QString& name)
{
    return QImage(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/") + name +
                  QStringLiteral(".png"))
        .convertToFormat(QImage::Format_ARGB32);
}

// Brings a widget pixmap to the same ARGB32 format as picture() so QCOMPARE on the two images
// compares pixels rather than storage formats.
QImage asImage(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Widgets are built directly on the stack with no window unless a test needs real mouse input or
// exposure; QTEST_MAIN supplies the QApplication they require.
class tst_MenuButtons : public QObject
{
    Q_OBJECT

private slots:
    void largeButtonTakesItsPicturesAndSize()
    {
        PhotoMenuLargeButtonWidget button(QStringLiteral("Display"), QStringLiteral("Profile My Display"),
                                          QStringLiteral("Create a display profile."));
        const QImage normal = picture(QStringLiteral("PhotoButtonNormal"));
        QVERIFY(!normal.isNull());
        // The fixed text and icon places need a picture of at least 433 x 98.
        QVERIFY(normal.width() >= 433 && normal.height() >= 98);
        // The widget is expected to take its size from the normal-state picture, and equal minimum
        // and maximum sizes mean layouts cannot stretch it.
        QCOMPARE(button.size(), normal.size());
        QCOMPARE(button.minimumSize(), button.maximumSize());
        QCOMPARE(asImage(button.backgroundPixmap(FancyButtonWidget::StateHover)),
                 picture(QStringLiteral("PhotoButtonHover")));
        QCOMPARE(asImage(button.backgroundPixmap(FancyButtonWidget::StatePressed)),
                 picture(QStringLiteral("PhotoButtonPressed")));
        QCOMPARE(asImage(button.iconPixmap(FancyButtonWidget::StateHover)),
                 picture(QStringLiteral("PhotoButtonDisplayHover")));
        // The title starts at x = 156 and is 277 wide, so its right edge reaches 156 + 277 = 433,
        // the minimum picture width checked above.
        QCOMPARE(button.titleRectangle(), QRect(156, 14, 277, 23));
        QCOMPARE(button.descriptionRectangle(), QRect(156, 44, 277, 64));
        // Texts and icon fit inside the picture.
        QVERIFY(QRect(QPoint(0, 0), normal.size()).contains(button.descriptionRectangle()));
        const QSize icon = button.iconPixmap(FancyButtonWidget::StateNormal).size();
        QVERIFY(QRect(QPoint(0, 0), normal.size())
                    .contains(QRect(FancyButtonWidget::iconTopLeft(button.iconCentrePoint(), icon), icon)));
    }

    // Each row sets enabled, down and hover and gives the expected state and content offset:
    // pressing wins over hover, disabling wins over hover, and only pressed rows shift content by
    // (-2, 3).
    void largeButtonStates_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<int>("state");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("normal") << true << false << false << int(FancyButtonWidget::StateNormal)
                                << QPoint(0, 0);
        QTest::newRow("hover") << true << false << true << int(FancyButtonWidget::StateHover) << QPoint(0, 0);
        QTest::newRow("pressed") << true << true << false << int(FancyButtonWidget::StatePressed)
                                 << QPoint(-2, 3);
        QTest::newRow("pressed under mouse")
            << true << true << true << int(FancyButtonWidget::StatePressed) << QPoint(-2, 3);
        QTest::newRow("disabled") << false << false << false << int(FancyButtonWidget::StateDisabled)
                                  << QPoint(0, 0);
        QTest::newRow("disabled under mouse")
            << false << false << true << int(FancyButtonWidget::StateDisabled) << QPoint(0, 0);
    }

    void largeButtonStates()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(bool, hover);
        QFETCH(int, state);
        QFETCH(QPoint, offset);
        PhotoMenuLargeButtonWidget button(QStringLiteral("Printer"), QStringLiteral("Profile My Printer"),
                                          QString());
        button.setEnabled(enabled);
        button.setDown(down);
        // Setting WA_UnderMouse directly simulates hover without moving a real mouse.
        button.setAttribute(Qt::WA_UnderMouse, hover);
        QCOMPARE(int(button.currentState()), state);
        QCOMPARE(button.currentOffset(), offset);
        // Rendering each state once checks that painting in that state runs to completion.
        button.grab();
    }

    // A disabled button is expected to reuse the normal background and normal icon, and to keep
    // its content unshifted.
    void disabledLargeButtonLooksLikeNormal()
    {
        PhotoMenuLargeButtonWidget button(QStringLiteral("DisplayPrinter"), QStringLiteral("Match"),
                                          QString());
        QCOMPARE(asImage(button.backgroundPixmap(FancyButtonWidget::StateDisabled)),
                 asImage(button.backgroundPixmap(FancyButtonWidget::StateNormal)));
        QCOMPARE(asImage(button.iconPixmap(FancyButtonWidget::StateDisabled)),
                 picture(QStringLiteral("PhotoButtonDisplayPrinterNormal")));
        button.setEnabled(false);
        QCOMPARE(button.currentOffset(), QPoint(0, 0));
    }

    void pressedButtonMovesItsContentNotItsBackground()
    {
        PhotoMenuLargeButtonWidget button(QStringLiteral("Display"), QStringLiteral("Profile My Display"),
                                          QString());
        // Same background for both states, so only the content moves.
        button.setDown(true);
        // grab renders the widget with its current down state, so the image holds the shifted
        // content over the unshifted background.
        const QImage pressed = button.grab().toImage();
        QCOMPARE(QColor(pressed.pixel(20, 60)), QColor(asImage(button.backgroundPixmap(2)).pixel(20, 60)));
        const QSize icon = button.iconPixmap(FancyButtonWidget::StatePressed).size();
        // Expected icon position: its normal top-left computed from the centre point and icon
        // size, plus the pressed offset of 2 left and 3 down.
        const QPoint at = FancyButtonWidget::iconTopLeft(button.iconCentrePoint(), icon) + QPoint(-2, 3);
        const QImage iconImage = asImage(button.iconPixmap(FancyButtonWidget::StatePressed));
        // An opaque pixel of the icon lands 2 left and 3 down of its place.
        for (int y = 0; y < iconImage.height(); ++y)
            for (int x = 0; x < iconImage.width(); ++x)
                if (qAlpha(iconImage.pixel(x, y)) == 255) {
                    // Only a fully opaque pixel is compared, since a translucent one blends with
                    // the background and would not match the icon's own colour; one matching pixel
                    // ends the test.
                    QCOMPARE(QColor(pressed.pixel(at + QPoint(x, y))), QColor(iconImage.pixel(x, y)));
                    return;
                }
        // Reached only if no pixel of the icon has alpha 255, so the placement could not be
        // checked.
        QFAIL("the pressed icon has no opaque pixel");
    }

    void hoverColoursTheTitleOnly()
    {
        PhotoMenuLargeButtonWidget button(
            QStringLiteral("Display"), QStringLiteral("Profile My Display"),
            QStringLiteral("Create a display profile to accurately view colors."));
        QPalette palette = button.palette();
        // Magenta is used as BrightText because it is unlikely elsewhere on the button, so finding
        // it marks the hover title colour.
        const QColor bright(255, 0, 255);
        palette.setColor(QPalette::BrightText, bright);
        button.setPalette(palette);
        // Counts pixels near magenta within an inclusive rectangle; the loose bounds of red and
        // blue above 180 and green below 90 still catch antialiased text edges.
        auto countBright = [&](const QImage& image, const QRect& area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qRed(image.pixel(x, y)) > 180 && qGreen(image.pixel(x, y)) < 90 &&
                        qBlue(image.pixel(x, y)) > 180)
                        ++count;
            return count;
        };
        const QImage plain = button.grab().toImage();
        // Without hover the title must hold no magenta, so the colour seen later comes from
        // hovering alone.
        QCOMPARE(countBright(plain, button.titleRectangle()), 0);
        button.setAttribute(Qt::WA_UnderMouse, true);
        const QImage hovered = button.grab().toImage();
        QVERIFY(countBright(hovered, button.titleRectangle()) > 0);
        // The description keeps its normal colour while hovered; only the title switches.
        QCOMPARE(countBright(hovered, button.descriptionRectangle()), 0);
    }

    void smallButtonCentresItsTitleInItsPicture()
    {
        PhotoMenuSmallButtonWidget button(QStringLiteral("Photo Tintrix"));
        const QImage normal = picture(QStringLiteral("PhotoButtonSmallNormal"));
        QVERIFY(!normal.isNull());
        QCOMPARE(button.size(), normal.size());
        // The title area leaves 17 pixels on the left, 8 on the right, 2 on top and 9 below; for a
        // 100 x 40 picture that is QRect(17, 2, 75, 29).
        QCOMPARE(button.titleRectangle(), QRect(17, 2, normal.width() - 25, normal.height() - 11));
        QVERIFY(button.isTitleCentred());
        QCOMPARE(button.pressedOffsetPoint(), QPoint(-2, 2));
        QVERIFY(button.iconPixmap(FancyButtonWidget::StateNormal).isNull());
        // The button is shown before the click so QTest can deliver the mouse press and release;
        // one click must emit clicked exactly once.
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void displayButtonShowsTickOrPendingMark_data()
    {
        QTest::addColumn<bool>("profiled");
        QTest::addColumn<QString>("icon");
        QTest::newRow("profiled") << true << QStringLiteral("GreenCheck");
        QTest::newRow("not profiled") << false << QStringLiteral("PendingMark");
    }

    void displayButtonShowsTickOrPendingMark()
    {
        QFETCH(bool, profiled);
        QFETCH(QString, icon);
        // The button starts disabled and is sized from the ProfiledButton picture.
        CarrovaerDisplayButton button;
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.size(), picture(QStringLiteral("ProfiledButton")).size());
        // The text argument is expected to be discarded, as the empty titleText check below
        // confirms; the flag alone picks the tick or the pending mark for every state.
        button.setText(QStringLiteral("ignored"), profiled);
        for (int state = 0; state < FancyButtonWidget::StateCount; ++state)
            QCOMPARE(asImage(button.iconPixmap(state)), picture(icon));
        QCOMPARE(button.titleText(), QString());
        // The whole mark is on the button, not a quarter of it at the corner.
        const QSize mark = picture(icon).size();
        // Checking that the full mark rectangle lies inside the button confirms the icon is placed
        // by its centre and not by its top-left corner.
        QVERIFY(button.rect().contains(
            QRect(FancyButtonWidget::iconTopLeft(button.iconCentrePoint(), mark), mark)));
    }

    void textsThatDoNotFitAreShortenedWithATooltip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("shortened");
        const QString title = QStringLiteral("Profile My Display");
        const QString description = QStringLiteral("Create a display profile.");
        QTest::newRow("both fit") << title << description << false;
        // Four copies of the title are too wide for the title area, and twelve copies of the
        // description are too tall for the description area, so both rows expect shortening.
        QTest::newRow("title too wide") << title.repeated(4) << description << true;
        QTest::newRow("description too tall") << title << description.repeated(12) << true;
    }

    void textsThatDoNotFitAreShortenedWithATooltip()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, shortened);
        PhotoMenuLargeButtonWidget button(QStringLiteral("DisplayPrinter"), title, description);
        // The tooltip is checked only after this grab, so the test expects the fit decision to be
        // made while painting; when shortened, the tooltip holds both full texts.
        button.grab();
        QCOMPARE(!button.toolTip().isEmpty(), shortened);
        if (shortened) {
            QVERIFY(button.toolTip().contains(title));
            QVERIFY(button.toolTip().contains(description));
        }
    }

    // A name with no pictures behind it is expected to give a zero-size button with null pixmaps
    // in every state.
    void missingPicturesLeaveAnEmptyButton()
    {
        CarrovaerSimpleButton button(QStringLiteral("NoSuchPicture"));
        QCOMPARE(button.size(), QSize(0, 0));
        for (int state = 0; state < FancyButtonWidget::StateCount; ++state)
            QVERIFY(button.backgroundPixmap(state).isNull());
        // Painting a zero-size button with no pictures must still complete.
        button.grab();
    }

    void photoButtonWithoutItsPicturesStaysUsable_data()
    {
        QTest::addColumn<bool>("imagesFolder");
        QTest::newRow("damaged picture") << true;
        QTest::newRow("no Images folder") << false;
    }

    // The photo menu's buttons sized themselves from a picture that did not load: the menu was empty.
    void photoButtonWithoutItsPicturesStaysUsable()
    {
        QFETCH(bool, imagesFolder);
        // The temporary folder is deleted when base leaves scope at the end of the test.
        QTemporaryDir base;
        if (imagesFolder) {
            QVERIFY(QDir(base.path()).mkdir(QStringLiteral("Images")));
            // This row writes a file under the expected name whose contents do not load as an
            // image, so the folder exists but the picture fails.
            QFile damaged(base.filePath(QStringLiteral("Images/PhotoButtonNormal.png")));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("\x89PNG\r\n\x1a\n not a picture");
        }
        // basePath is a shared static; the old value is kept here and put back at the end so later
        // tests load the real pictures.
        const QString oldBase = ControlResourceHelper::basePath;
        ControlResourceHelper::basePath = base.path();
        // Counts only visible top-level widgets named MissingImagesFolderBox, so a closed box no
        // longer counts.
        const auto boxes = [] {
            int count = 0;
            for (QWidget* window : QApplication::topLevelWidgets())
                count +=
                    window->objectName() == QLatin1String("MissingImagesFolderBox") && window->isVisible();
            return count;
        };
        {
            QWidget window;
            auto* button = new PhotoMenuLargeButtonWidget(
                QStringLiteral("Display"), QStringLiteral("Profile My Display"),
                QStringLiteral("Create a display profile."), &window);
            auto* second = new PhotoMenuLargeButtonWidget(
                QStringLiteral("Printer"), QStringLiteral("Profile My Printer"), QString(), &window);
            second->move(0, 130);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // With no usable picture the button is expected to draw its own panel at 445 x 119 and
            // to have a background for every state.
            QCOMPARE(button->size(), QSize(445, 119));
            for (int state = 0; state < FancyButtonWidget::StateCount; ++state)
                QVERIFY(!button->backgroundPixmap(state).isNull());
            // The title is painted on the drawn panel: dark text inside its place (not hovered).
            button->setAttribute(Qt::WA_UnderMouse, false);
            const QImage shown = button->grab().toImage();
            bool text = false;
            const QRect title = button->titleRectangle();
            for (int y = title.top(); y <= title.bottom() && !text; ++y)
                for (int x = title.left(); x <= title.right() && !text; ++x)
                    text = qGray(shown.pixel(x, y)) < 128;
            QVERIFY(text);
            // The missing folder is said once, however many pictures are missing.
            if (!imagesFolder) {
                // QTRY_COMPARE retries until its timeout, giving a box shown through the event
                // loop time to appear.
                QTRY_COMPARE(boxes(), 1);
                PhotoMenuLargeButtonWidget third(QStringLiteral("Projector"), QStringLiteral("Projector"),
                                                 QString());
                // Pending events run before counting so a second box, if one were queued by the
                // third button, would be seen.
                QCoreApplication::processEvents();
                QCOMPARE(boxes(), 1);
                for (QWidget* box : QApplication::topLevelWidgets()) {
                    if (box->objectName() == QLatin1String("MissingImagesFolderBox"))
                        box->close();
                }
                QTRY_COMPARE(boxes(), 0);
            } else {
                // With the folder present but a picture damaged, no missing-folder box is expected
                // even after pending events run.
                QCoreApplication::processEvents();
                QCOMPARE(boxes(), 0);
            }
            // Even without its pictures the drawn button must still take a click and emit clicked
            // once.
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(clicked.size(), 1);
        }
        // Runs after the inner scope has destroyed the window and its buttons, closing any box
        // still open before basePath is restored.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("MissingImagesFolderBox"))
                window->close();
        }
        ControlResourceHelper::basePath = oldBase;
    }
};

// QTEST_MAIN creates the application object that widget tests need and runs each private slot as a
// test, with each _data slot feeding the slot of the same name.
QTEST_MAIN(tst_MenuButtons)
#include "tst_MenuButtons.moc"
