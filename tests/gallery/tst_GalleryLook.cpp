// The look rules a machine can check, on every page of the gallery's trees as the style paints them:
// text contrast, the marked current step, and Back on the first page of a branch.

#include "BaseViewWidget.h"
#include "Contrast.h"
#include "GaldraStyle.h"
#include "GalleryTrees.h"
#include "WizardHostWindow.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepTitle.h"
#include "WizardTestDriver.h"
#include "WizardViewWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include <cmath>

namespace {

// The edition the gallery renders in the test command.
constexpr int GALLERY_EDITION = 3;

// The ground a text stands on: the colour most of its widget's pixels have in the painted window.
QColor groundOf(const QImage& window, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & window.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[window.pixel(x, y)];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return QColor::fromRgb(most);
}

double pointSizeOf(const QWidget* widget)
{
    const QFont font = widget->font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / widget->logicalDpiY();
}

struct Text
{
    QString text;
    QColor ink;
};

// The text a widget shows and the colour the style writes it in; empty for widgets without text.
Text textOf(QWidget* widget)
{
    const QPalette::ColorGroup group = QPalette::Active;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!label->pixmap().isNull())
            return {};
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        return {text.trimmed(), label->palette().color(group, label->foregroundRole())};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        const bool filled = button->isDefault() && !button->isFlat();
        return {button->text(),
                button->palette().color(group, filled ? QPalette::HighlightedText : QPalette::ButtonText)};
    }
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        return {button->text(), button->palette().color(group, QPalette::WindowText)};
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return {combo->currentText(), combo->palette().color(group, QPalette::ButtonText)};
    return {};
}

// Every showing, enabled text of a page's windows below the contrast it needs.
QStringList lowContrastTexts(const QList<QWidget*>& windows, int& measured)
{
    QStringList failures;
    for (QWidget* window : windows) {
        const QImage painted = window->grab().toImage();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window)
                continue;
            const Text text = textOf(widget);
            if (text.text.isEmpty())
                continue;
            const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
            if ((area & painted.rect()).isEmpty())
                continue;
            const QColor ground = groundOf(painted, area);
            const bool large = pointSizeOf(widget) >= 18.0 && widget->font().weight() >= QFont::DemiBold;
            const double needed = large ? 3.0 : 4.5;
            const double ratio = contrast(text.ink, ground);
            ++measured;
            if (ratio < needed)
                failures << QStringLiteral("%1 \"%2\": %3 on %4 is %5:1")
                                .arg(QString::fromLatin1(widget->metaObject()->className()),
                                     text.text.left(40), text.ink.name(), ground.name())
                                .arg(ratio, 0, 'f', 2);
        }
    }
    return failures;
}

QList<QWidget*> windowsOnScreen(WizardTestDriver& driver)
{
    QList<QWidget*> windows{&driver.window()};
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !windows.contains(top) && top->windowType() != Qt::ToolTip)
            windows.append(top);
    }
    return windows;
}

} // namespace

class TestGalleryLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(new GaldraStyle(QStringLiteral(TANDREL_RUNTIME_DIR "/Images/")));
        QVERIFY(!galleryTreesOf(GALLERY_EDITION).isEmpty());
    }

    void everyTextMeetsContrast_data()
    {
        QTest::addColumn<int>("tree");
        const QList<GalleryTree> trees = galleryTreesOf(GALLERY_EDITION);
        for (int i = 0; i < trees.size(); ++i)
            QTest::newRow(qPrintable(trees[i].name)) << i;
    }

    void everyTextMeetsContrast()
    {
        QFETCH(int, tree);
        QStringList failures;
        int pages = 0;
        int measured = 0;
        walkGalleryTree(galleryTreesOf(GALLERY_EDITION).at(tree),
                        [&](WizardTestDriver& driver, BaseViewWidget* view) {
                            ++pages;
                            for (const QString& failure : lowContrastTexts(windowsOnScreen(driver), measured))
                                failures << WizardTestDriver::nameOf(view) + QStringLiteral(": ") + failure;
                        });
        QVERIFY(pages > 0);
        if (qEnvironmentVariableIsSet("TANDREL_SHOW_CONTRAST"))
            qInfo() << pages << "pages," << measured << "texts measured";
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // The measure itself: a faint grey hint on white fails, the body text beside it passes.
    void theMeasureCatchesAFaintHint()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, Qt::white);
        window.setPalette(ground);
        window.resize(300, 80);
        QLabel body(QStringLiteral("Place the instrument on the display."), &window);
        body.setGeometry(10, 10, 280, 24);
        QLabel hint(QStringLiteral("Aim at the centre of the image."), &window);
        hint.setGeometry(10, 40, 280, 24);
        QPalette faint = hint.palette();
        faint.setColor(QPalette::WindowText, QColor(0xC8, 0xC8, 0xC8));
        hint.setPalette(faint);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int measured = 0;
        const QStringList failures = lowContrastTexts({&window}, measured);
        QCOMPARE(measured, 2);
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().contains(QStringLiteral("#c8c8c8")));
    }

    // On every page of a standard frame whose title shows, that title alone is marked current and
    // written bold; the titles above it are done, those below to come.
    void theCurrentStepIsMarked()
    {
        int marked = 0;
        for (const GalleryTree& tree : galleryTreesOf(GALLERY_EDITION)) {
            walkGalleryTree(tree, [&](WizardTestDriver& driver, BaseViewWidget* view) {
                auto* frame = qobject_cast<WizardViewWidget*>(view);
                auto* title = frame ? qobject_cast<WizardStepTitle*>(frame->pageTitleLabel()) : nullptr;
                if (!title || title->isHidden() || title->text().isEmpty())
                    return;
                const QList<WizardStepTitle*> titles =
                    WizardStepTitle::titlesOf(driver.areas().pageTitleArea);
                const qsizetype at = titles.indexOf(title);
                QVERIFY2(at >= 0, qPrintable(tree.name));
                for (qsizetype i = 0; i < titles.size(); ++i) {
                    const WizardStepTitle::StepState expected = i < at    ? WizardStepTitle::DoneStep
                                                                : i == at ? WizardStepTitle::CurrentStep
                                                                          : WizardStepTitle::FutureStep;
                    QCOMPARE(titles[i]->stepState(), expected);
                }
                QCOMPARE(title->font().weight(), QFont::DemiBold);
                QVERIFY(contrast(title->palette().color(QPalette::WindowText), Qt::white) >= 4.5);
                ++marked;
            });
        }
        QVERIFY(marked > 0);
    }

    // Every page's own title (the label that shows the side panel's step name) is a heading in one look: the
    // style's heading font, the same on the printer pages as on the display pages.
    void everyPageTitleIsAHeading()
    {
        QLabel reference;
        reference.setFrameShadow(QFrame::Sunken);
        reference.ensurePolished();
        const QFont heading = reference.font();
        QStringList failures;
        int titles = 0;
        for (const GalleryTree& tree : galleryTreesOf(GALLERY_EDITION)) {
            walkGalleryTree(tree, [&](WizardTestDriver&, BaseViewWidget* view) {
                auto* frame = qobject_cast<WizardViewWidget*>(view);
                const QLabel* step = frame ? frame->pageTitleLabel() : nullptr;
                // The trees' stand-in pages (Test...) are not the program's.
                if (!step || step->text().isEmpty() ||
                    WizardTestDriver::nameOf(view).startsWith(QLatin1String("Test")))
                    return;
                for (const QLabel* label : view->findChildren<QLabel*>()) {
                    if (!label->isVisible() || label->text() != step->text())
                        continue;
                    ++titles;
                    if (label->font().weight() != heading.weight() ||
                        label->font().pointSizeF() != heading.pointSizeF())
                        failures << QStringLiteral("%1: \"%2\" in weight %3, %4 pt")
                                        .arg(WizardTestDriver::nameOf(view), label->text())
                                        .arg(label->font().weight())
                                        .arg(label->font().pointSizeF());
                }
            });
        }
        QVERIFY(titles > 0);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // Back is off on the first page of a tree, where there is nothing to go back to. (Back on the first
    // page of a later branch stays on: it asks to go Home, or returns to the photo menu.)
    void backIsDisabledOnTheFirstPage()
    {
        int firsts = 0;
        for (const GalleryTree& tree : galleryTreesOf(GALLERY_EDITION)) {
            walkGalleryTree(tree, [&](WizardTestDriver& driver, BaseViewWidget* view) {
                if (!driver.footer() || !view->isFirstPage())
                    return;
                QVERIFY2(!driver.footer()->previousButton()->isEnabled(), qPrintable(tree.name));
                QVERIFY(!driver.back());
                ++firsts;
            });
        }
        QVERIFY(firsts > 0);
    }
};

QTEST_MAIN(TestGalleryLook)
#include "tst_GalleryLook.moc"
