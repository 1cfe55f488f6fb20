// The help as users meet it: a page for every help name the program sets, links that lead somewhere,
// and the help window's title, place, history and Escape.
#include "BaseLauncherView.h"
#include "BaseViewWidget.h"
#include "HelpBrowser.h"
#include "LauncherTestSupport.h"
#include "StandardLauncherView.h"
#include "WizardStepPaneFooter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QWindow>
#include <QtTest>

namespace {

const QString SOURCE_ROOT = QStringLiteral(TANDREL_TEST_DATA_DIR "/../../..");

QString installedHelpFolder()
{
    return QStringLiteral(TANDREL_RUNTIME_DIR "/Info/EN/");
}

QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Every help page name written in the program's sources ("Name.htm").
QStringList helpNamesInSources()
{
    static const QRegularExpression name(QStringLiteral("\"([A-Za-z0-9_]+\\.htm)\""));
    QStringList names;
    QDirIterator files(SOURCE_ROOT + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString text = readAll(files.next());
        for (const QRegularExpressionMatch& match : name.globalMatch(text))
            names << match.captured(1);
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

// When the main window gets the focus back during a click on Info.
enum Activation
{
    NotActivated,
    ActivatedBeforePress,
    ActivatedMidClick
};

bool nearlyCentredOver(const QWidget& window, const QWidget& anchor)
{
    return (window.frameGeometry().center() - anchor.frameGeometry().center()).manhattanLength() <= 2;
}

} // namespace

class tst_HelpPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
        QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
        BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
    }

    void init() { QSettings().remove(QStringLiteral("helpGeometry")); }

    void everyHelpNameHasAPage()
    {
        const QStringList names = helpNamesInSources();
        // The frames' default and a page's own name are among them: the scan reads the sources.
        QVERIFY(names.contains(QStringLiteral("hs10.htm")));
        QVERIFY(names.contains(QStringLiteral("Profile_ChooseSettings.htm")));
        QStringList missing;
        for (const QString& name : names) {
            if (!QFileInfo(installedHelpFolder() + name).isFile())
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no help page for: ") + missing.join(u' ')));
    }

    void pagesLinkOnlyToWhatExists()
    {
        static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
        int pages = 0;
        QStringList broken;
        QDirIterator files(QStringLiteral(TANDREL_RUNTIME_DIR "/Info"), {QStringLiteral("*.htm")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            ++pages;
            const QString text = readAll(path);
            QVERIFY2(text.contains(QStringLiteral("<title>")) &&
                         text.contains(QStringLiteral("class=\"title\"")),
                     qPrintable(path));
            const QDir folder = QFileInfo(path).dir();
            for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
                const QString target = match.captured(1).section(u'#', 0, 0);
                if (target.isEmpty())
                    continue;
                // Help stays in the program: no address leads outside it.
                if (QUrl(target).isRelative() == false || !QFileInfo(folder.filePath(target)).isFile())
                    broken << QFileInfo(path).fileName() + QStringLiteral(" -> ") + match.captured(1);
            }
        }
        QVERIFY(pages > 0);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
    }

    // The user's language has no folder of its own (the tests run in the C locale): the pages of the
    // default language are shown, with their pictures.
    void helpWindowShowsThePageWithTitleAndHistory()
    {
        LauncherFixture launcher(TandrelStudio);
        auto* help = qobject_cast<HelpBrowser*>(BaseLauncherView::helpWidget());
        QVERIFY(help);
        help->setSource(QUrl(QStringLiteral("Profile_ChooseSettings.htm")));
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(help->toPlainText().contains(QStringLiteral("white point")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Help - Verify Display Type"));
        const QVariant picture = help->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("../../Images/LCD_MonitorLarge.png")));
        QVERIFY(picture.isValid());

        // Opened over the main window, not at the screen's corner.
        QVERIFY(nearlyCentredOver(*help, *launcher.window));
        QVERIFY(help->frameGeometry().topLeft() != QPoint(0, 0));

        QVERIFY(!help->backButton()->isEnabled());
        help->setSource(QUrl(QStringLiteral("Advanced_Options.htm")));
        QVERIFY(help->backButton()->isEnabled());
        help->backButton()->click();
        QCOMPARE(help->source().fileName(), QStringLiteral("Profile_ChooseSettings.htm"));
        QVERIFY(help->forwardButton()->isEnabled());
        help->forwardButton()->click();
        QCOMPARE(help->source().fileName(), QStringLiteral("Advanced_Options.htm"));

        // It keeps the place it was given.
        help->move(help->pos() + QPoint(40, 30));
        const QPoint moved = help->pos();
        help->hide();
        help->show();
        QCOMPARE(help->pos(), moved);

        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    // Info opens the page's help at every click, whatever closed the help window before and whenever the
    // window manager hands the main window the focus again: before the click, between its press and its
    // release (a window activated by the click itself), or not at all.
    void infoOpensHelpAfterEveryClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("activation");
        const struct
        {
            const char* name;
            int activation;
        } activations[] = {{"main window left inactive", NotActivated},
                           {"main window activated first", ActivatedBeforePress},
                           {"main window activated mid-click", ActivatedMidClick}};
        for (const auto& activation : activations) {
            QTest::addRow("Escape, %s", activation.name) << true << activation.activation;
            QTest::addRow("the window's close, %s", activation.name) << false << activation.activation;
        }
    }

    void infoOpensHelpAfterEveryClose()
    {
        QFETCH(bool, escape);
        QFETCH(int, activation);
        LauncherFixture launcher(TandrelStudio);
        QWidget* window = launcher.window.get();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(launcher.next());
        BaseViewWidget* page = launcher.pageOnScreen();
        QVERIFY(page && page->stepFooter());
        QPushButton* info = page->stepFooter()->helpButton();
        QTextBrowser* help = BaseLauncherView::helpWidget();
        for (int round = 1; round <= 4; ++round) {
            const QByteArray said = QByteArrayLiteral("round ") + QByteArray::number(round);
            if (round > 1 && activation != NotActivated)
                QVERIFY2(!window->isActiveWindow(), said.constData());
            if (activation == ActivatedBeforePress) {
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
            }
            QTest::mousePress(info, Qt::LeftButton);
            if (activation == ActivatedMidClick) {
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
            }
            QTest::mouseRelease(info, Qt::LeftButton);
            QTRY_VERIFY2(help->isVisible(), said.constData());
            QVERIFY(QTest::qWaitForWindowActive(help));
            QCOMPARE(help->source().fileName(), QStringLiteral("hs10.htm"));
            if (escape) {
                // Where the user's keys go: the help window's focus, else the window itself.
                QWidget* target = QApplication::focusWidget();
                if (!target || target->window() != help)
                    target = help;
                QTest::keyClick(target, Qt::Key_Escape);
            } else {
                help->windowHandle()->close();
            }
            QTRY_VERIFY2(!help->isVisible(), said.constData());
        }
    }

    void missingPageSaysSo()
    {
        LauncherFixture launcher(TandrelStudio);
        QTextBrowser* help = BaseLauncherView::helpWidget();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No document for")));
        help->setSource(QUrl(QStringLiteral("No_Such_Page.htm")));
        QVERIFY(help->toPlainText().contains(QStringLiteral("No_Such_Page.htm")));
        QVERIFY(help->toPlainText().contains(QStringLiteral("could not be found")));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-wide.json");
    QApplication app(argc, argv);
    tst_HelpPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HelpPages.moc"
