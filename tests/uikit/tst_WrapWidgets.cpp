/*
 * Exercises a word-wrapping label and two buttons built from an inner button plus such a label.
 * The label reports a height for a given width and asks for its unwrapped line as its size hint.
 * It also counts how many times in a row it is squeezed below its wrapped height, warning and
 * resetting after ten. The check box and radio button tests click either the text label or the
 * inner button and expect the outer button's state and signals to follow, while disabled buttons
 * ignore both. Layout tests show a page, wait for exposure, then poll until the layout settles
 * before checking sizes.
 */
#include "WideWrapLabel.h"
#include "WrapCheckBox.h"
#include "WrapRadioButton.h"

#include <QButtonGroup>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// One text for all label tests, long enough that the tests expect it to need more height at 150
// pixels than at 900.
const QString kLongText = QStringLiteral(
    "Your display's color capabilities may change over time. For this reason, the program can remind you "
    "to re-profile your display at regular intervals.");

// Counts the layout requests a widget receives.
class LayoutRequestCounter : public QObject
{
public:
    // Incremented once for each LayoutRequest that reaches the filtered object.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        // Returning false lets every event, counted or not, reach the widget as usual.
        return false;
    }
};

} // namespace

class tst_WrapWidgets : public QObject
{
    Q_OBJECT

private slots:
    void heightFollowsWidth()
    {
        WideWrapLabel label(kLongText);
        // A narrower width wraps the text into more lines, so the expected height is larger.
        const int narrow = label.heightForWidth(150);
        const int wide = label.heightForWidth(900);
        QVERIFY(narrow > wide);
        QVERIFY(wide > 0);
    }

    void textFitsItsColumnInALayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 160;
        QTest::newRow("medium") << 320;
        QTest::newRow("wide") << 1200;
    }

    void textFitsItsColumnInALayout()
    {
        QFETCH(int, width);
        QWidget page;
        page.setFixedWidth(width);
        // The layout is parented to page, and addWidget reparents the label to page, so page
        // deletes both.
        auto* layout = new QVBoxLayout(&page);
        auto* label = new WideWrapLabel(kLongText);
        layout->addWidget(label);
        // The stretch below absorbs spare height, so the label is not simply handed the page's
        // full height.
        layout->addStretch();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Layout runs in posted events after showing, so this polls until the label is tall
        // enough. The later check repeats the test once settled and prints the numbers if it
        // fails.
        QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(label->width() <= width);
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1 high for %2 wide, needs %3")
                                .arg(label->height())
                                .arg(label->width())
                                .arg(label->heightForWidth(label->width()))));
    }

    void asksForItsWholeLineAndItsWrappedHeight()
    {
        // A child without a layout: its resizes arrive at once.
        QWidget parent;
        parent.resize(1000, 600);
        // The label is owned by parent and deleted with it.
        auto& label = *new WideWrapLabel(kLongText, &parent);
        parent.show();
        const QSize wideHint = label.sizeHint();
        // Above 400 pixels means the hint asks for the text on one line, not for a wrapped width.
        QVERIFY(wideHint.width() > 400);
        // The minimum hint asks for the same width as the hint itself.
        QCOMPARE(label.minimumSizeHint().width(), wideHint.width());
        label.resize(150, 400);
        // After the resize, the stored wrapped height equals heightForWidth at the new width of
        // 150.
        QCOMPARE(label.getWrappedHeight(), label.heightForWidth(150));
        QVERIFY(label.sizeHint().height() >= label.getWrappedHeight());
        QVERIFY(label.minimumSizeHint().height() >= label.getWrappedHeight());
        QVERIFY(label.wordWrap());
    }

    void settledLayoutStaysQuiet()
    {
        // Asking the label for its hints must not make the layout ask again, forever.
        QWidget page;
        page.setFixedWidth(240);
        auto* layout = new QVBoxLayout(&page);
        auto* first = new WideWrapLabel(kLongText);
        auto* second = new WideWrapLabel(kLongText);
        layout->addWidget(first);
        layout->addWidget(second);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Settled: both labels as high as their wrapped text.
        QTRY_VERIFY(first->height() >= first->heightForWidth(first->width()) &&
                    second->height() >= second->heightForWidth(second->width()));
        // Pending layout requests from showing are delivered before the counter is installed. Only
        // requests made afterwards, within the next 200 ms, are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        LayoutRequestCounter counter;
        page.installEventFilter(&counter);
        QVERIFY(!QTest::qWaitFor([&counter] { return counter.count > 0; }, 200));
    }

    void squeezedLabelAsksAtMostTenTimesInARow()
    {
        QWidget parent;
        parent.resize(1000, 600);
        auto& label = *new WideWrapLabel(kLongText, &parent);
        parent.show();
        // At 400 pixels high the label has room for its wrapped text, and the count starts at 0.
        label.resize(150, 400);
        QCOMPARE(label.getRelayoutCount(), 0);
        // Each resize to a height of 11..20, too short for the text wrapped at 150 wide, adds one
        // to the count.
        for (int i = 1; i <= 10; ++i) {
            label.resize(150, 10 + i);
            QCOMPARE(label.getRelayoutCount(), i);
        }
        // The eleventh squeezed resize must log this debug warning, declared here as expected, and
        // reset the count to 0.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "^WideWrapLabel layout recursion warning: this\\(")));
        label.resize(150, 30);
        QCOMPARE(label.getRelayoutCount(), 0);
        // And it starts counting again.
        label.resize(150, 31);
        QCOMPARE(label.getRelayoutCount(), 1);
        // A resize that gives it room ends the run without a warning.
        label.resize(150, 500);
        QCOMPARE(label.getRelayoutCount(), 0);
    }

    void checkBoxTogglesFromItsTextAndItsBox()
    {
        WrapCheckBox box;
        // textLabel and innerButton are public members that the tests reach directly.
        box.textLabel->setText(QStringLiteral("Remind me to re-profile this display every"));
        box.show();
        QSignalSpy released(&box, &QAbstractButton::released);
        QSignalSpy toggled(&box, &QAbstractButton::toggled);

        // A click on the label's text at (5, 5) checks the outer box and the inner button
        // together, with one released and one toggled emission.
        QTest::mouseClick(box.textLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(box.isChecked());
        QCOMPARE(box.innerButton->checkState(), Qt::Checked);
        QCOMPARE(released.count(), 1);
        QCOMPARE(toggled.count(), 1);

        QTest::mouseClick(box.innerButton, Qt::LeftButton);
        QVERIFY(!box.isChecked());
        QCOMPARE(box.innerButton->checkState(), Qt::Unchecked);

        // How many toggles a double click causes is not pinned down; only that the inner and outer
        // states agree afterwards.
        QTest::mouseDClick(box.textLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(box.innerButton->isChecked(), box.isChecked());
    }

    void disabledCheckBoxIgnoresClicks()
    {
        WrapCheckBox box;
        box.textLabel->setText(QStringLiteral("Enable ambient light monitoring"));
        box.show();
        // Disabling the outer box after showing must also keep clicks on either child from
        // toggling it.
        box.setEnabled(false);
        QTest::mouseClick(box.textLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(box.innerButton, Qt::LeftButton);
        QVERIFY(!box.isChecked());
        QVERIFY(!box.innerButton->isChecked());
    }

    void checkBoxMirrorsStateSetInCode()
    {
        WrapCheckBox box;
        // State set in code on the outer box is mirrored onto the inner button, whether through
        // setChecked, setCheckState or click.
        box.setChecked(true);
        QVERIFY(box.innerButton->isChecked());
        box.setCheckState(Qt::Unchecked);
        QVERIFY(!box.innerButton->isChecked());
        box.click();
        QVERIFY(box.isChecked());
        QVERIFY(box.innerButton->isChecked());
    }

    void wrappingBoxLetsTheTextWrapInANarrowPage()
    {
        QWidget page;
        page.setFixedWidth(200);
        auto* layout = new QVBoxLayout(&page);
        auto* box = new WrapCheckBox;
        box->textLabel->setText(kLongText);
        layout->addWidget(box);
        layout->addStretch();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(box->textLabel->height() >= box->textLabel->heightForWidth(box->textLabel->width()));
        // The text starts to the right of the inner button's box, measured with QRect's inclusive
        // right().
        QVERIFY(box->textLabel->geometry().left() > box->innerButton->geometry().right());
    }

    void radioButtonsStayExclusive()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* first = new WrapRadioButton;
        first->textLabel->setText(QStringLiteral("Use the measured white point"));
        auto* second = new WrapRadioButton;
        second->textLabel->setText(QStringLiteral("Use the native white point of the display"));
        layout->addWidget(first);
        layout->addWidget(second);
        // The group makes the outer buttons exclusive; each inner button must follow its outer
        // button's state.
        QButtonGroup group;
        group.addButton(first);
        group.addButton(second);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QTest::mouseClick(first->textLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(first->isChecked());
        QVERIFY(first->innerButton->isChecked());

        // Clicking the second button's inner part moves the check away from the first, inside and
        // out.
        QTest::mouseClick(second->innerButton, Qt::LeftButton);
        QVERIFY(second->isChecked());
        QVERIFY(second->innerButton->isChecked());
        QVERIFY(!first->isChecked());
        QVERIFY(!first->innerButton->isChecked());

        // Clicking the checked one's text leaves it checked.
        QTest::mouseClick(second->textLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(second->isChecked());
        QVERIFY(second->innerButton->isChecked());
        QCOMPARE(group.checkedButton(), second);
    }

    void disabledRadioButtonIgnoresClicks()
    {
        WrapRadioButton radio;
        radio.textLabel->setText(QStringLiteral("Projector"));
        radio.show();
        // The button is disabled after showing, so a click on its label must not check it.
        radio.setEnabled(false);
        QTest::mouseClick(radio.textLabel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!radio.isChecked());
        QVERIFY(!radio.innerButton->isChecked());
    }
};

QTEST_MAIN(tst_WrapWidgets)
#include "tst_WrapWidgets.moc"
