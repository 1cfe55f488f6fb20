// The welcome dialog: its advice from the records, the start-up switch and the help links.
#include "DeviceProfileRecordManager.h"
#include "UrlOpener.h"
#include "Utilities.h"
#include "WelcomeScreenModel.h"
#include "WelcomeScreenView.h"
#include <QCheckBox>
#include <QPushButton>

#include <QLabel>
#include <QSettings>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

namespace {

// The stored switch is real; what was profiled is the test's.
class Records : public DeviceProfileRecordManager
{
public:
    // Names the model receives as profiled displays.
    QStringList displays;
    // Names the model receives as displays whose profiles are due.
    QStringList due;
    // Printer profiles keyed by printer name; rows either insert one entry or leave the hash
    // empty.
    QHash<QString, QString> printers;

    // Only the profile lookups are overridden; the start-up switch methods are inherited and still
    // read and write QSettings.
    QStringList getDisplayProfileNames() override { return displays; }
    QStringList getDisplayWithExpiredProfilesNames() override { return due; }
    QHash<QString, QString> getPrinterProfileNames() override { return printers; }
};

// Whether the words of the rich text are bold, as the label renders them.
bool isBold(const QString& richText, const QString& words)
{
    // The rich text is parsed as a label would render it, so boldness is read from the resulting
    // character format and not from tag positions.
    QTextDocument document;
    document.setHtml(richText);
    QTextCursor found = document.find(words);
    // A null cursor means the words were not found, which counts as not bold.
    if (found.isNull())
        return false;
    // The format of the last character found.
    QTextCursor at(&document);
    // A cursor's charFormat is that of the character just before its position, so a cursor at
    // selectionEnd reads the match's last character; for " now." that is the format of ".".
    at.setPosition(found.selectionEnd());
    // Using >= also counts weights heavier than Bold.
    return at.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

class tst_WelcomeScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void adviceFollowsRecords_data();
    void adviceFollowsRecords();
    void printersOnlyTextEndsItsEmphasis();
    void firstRunShowsFirstTimeTextAndClearedBox();
    void tickingWritesTheSwitchAtOnce();
    void linksOpenHelpPages_data();
    void linksOpenHelpPages();
    void closeOnlyHides();

private:
    // URLs handed to the opener, in order; init clears the list before each test.
    QStringList mOpened;
};

void tst_WelcomeScreen::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // The handler records each URL instead of opening it and reports success.
    UrlOpener::setHandler([this](const QUrl& url) {
        mOpened.append(url.toString());
        return true;
    });
}

void tst_WelcomeScreen::init()
{
    mOpened.clear();
    // Each test starts with no stored switch.
    QSettings().remove(DeviceProfileRecordManager::WELCOME_SCREEN_SHOW_KEY);
}

void tst_WelcomeScreen::adviceFollowsRecords_data()
{
    QTest::addColumn<QStringList>("displays");
    QTest::addColumn<QStringList>("due");
    QTest::addColumn<bool>("printers");
    QTest::addColumn<QString>("startsWith");

    const QStringList two{QStringLiteral("Left"), QStringLiteral("Right")};
    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QTest::newRow("nothing") << QStringList() << QStringList() << false
                             << QStringLiteral("It's your first time running this application");
    // Printers without any display select the printers-only text.
    QTest::newRow("printers only") << QStringList() << QStringList() << true
                                   << QStringLiteral(
                                          "You have already profiled your printer(s), but not your display.");
    QTest::newRow("displays, none due")
        << two << QStringList() << false << QStringLiteral("Your display is currently profiled.");
    // Once a display is profiled and none is due, printers no longer change the text.
    QTest::newRow("displays and printers, none due")
        << two << QStringList() << true << QStringLiteral("Your display is currently profiled.");
    QTest::newRow("one due") << two << QStringList{QStringLiteral("Left")} << false
                             << QStringLiteral("Your Left display requires profiling.");
    QTest::newRow("two due") << two << two << true
                             << QStringLiteral("Your Left and Right displays require profiling.");
    // Five displays with three due still gives "All your displays", so three due names select that
    // text even when not every display is due.
    QTest::newRow("three due") << (three + two) << three << false
                               << QStringLiteral("All your displays require profiling.");
    // The name's markup is escaped, so "<b>Wide</b>" appears as literal text and is not rendered
    // bold.
    QTest::newRow("a name with markup is text") << two << QStringList{QStringLiteral("<b>Wide</b>")} << false
                                                << QStringLiteral("Your &lt;b&gt;Wide&lt;/b&gt; display");
}

void tst_WelcomeScreen::adviceFollowsRecords()
{
    QFETCH(QStringList, displays);
    QFETCH(QStringList, due);
    QFETCH(bool, printers);
    QFETCH(QString, startsWith);

    Records records;
    records.displays = displays;
    records.due = due;
    if (printers)
        records.printers.insert(QStringLiteral("Office Printer"), QStringLiteral("RGB"));
    // The model reads the Records overrides, so the advice depends only on this row's data.
    WelcomeScreenModel model(records);
    WelcomeScreenView view(nullptr, &model, Utilities::getInstance());
    view.showPage();
    QVERIFY(view.isVisible());
    QVERIFY2(view.statusMessage().startsWith(startsWith), qPrintable(view.statusMessage()));
    // The warning icon never shows.
    QVERIFY(!view.findChild<QLabel*>(QStringLiteral("lblWarningIcon"))->isVisible());
}

void tst_WelcomeScreen::printersOnlyTextEndsItsEmphasis()
{
    Records records;
    records.printers.insert(QStringLiteral("Office Printer"), QStringLiteral("RGB"));
    WelcomeScreenModel model(records);
    WelcomeScreenView view(nullptr, &model, Utilities::getInstance());
    view.showPage();
    const QString text = view.statusMessage();
    QVERIFY(isBold(text, QStringLiteral("Profile My Display")));
    QVERIFY(!isBold(text, QStringLiteral(" now.")));
    // Equal counts of opening and closing bold tags, together with " now." not being bold, show
    // that the emphasis ends after "Profile My Display".
    QCOMPARE(text.count(QStringLiteral("<b>")), text.count(QStringLiteral("</b>")));
}

void tst_WelcomeScreen::firstRunShowsFirstTimeTextAndClearedBox()
{
    DeviceProfileRecordManager records;
    WelcomeScreenModel model(records);
    // With nothing stored, shouldShowPage is false.
    QCOMPARE(model.shouldShowPage(), false);
    QCOMPARE(model.checkProfileStatus(), (unsigned char)WelcomeScreenModel::NothingProfiled);
    WelcomeScreenView view(nullptr, &model, Utilities::getInstance());
    // The form ticks the box; showing the dialog puts the stored switch there, without writing it.
    QVERIFY(view.findChild<QCheckBox*>(QStringLiteral("chkShowOnStartup"))->isChecked());
    view.showPage();
    // After showPage the box holds the stored switch, and nothing stored reads as unticked.
    QVERIFY(!view.findChild<QCheckBox*>(QStringLiteral("chkShowOnStartup"))->isChecked());
    QVERIFY(view.statusMessage().startsWith(QStringLiteral("It's your first time")));
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("lblPageTitle"))->text(),
             QStringLiteral("Welcome to TandrelStudio"));
    QCOMPARE(view.findChild<QToolButton*>(QStringLiteral("lblGettingStarted"))->text(),
             QStringLiteral("Getting started with TandrelStudio"));
    // The dialog opens at a fixed 650x420.
    QCOMPARE(view.size(), QSize(650, 420));
}

void tst_WelcomeScreen::tickingWritesTheSwitchAtOnce()
{
    DeviceProfileRecordManager records;
    WelcomeScreenModel model(records);
    WelcomeScreenView view(nullptr, &model, Utilities::getInstance());
    view.showPage();
    view.findChild<QCheckBox*>(QStringLiteral("chkShowOnStartup"))->click();
    // A fresh manager reads the value straight from QSettings, so each click is written at once,
    // without any close or apply.
    QCOMPARE(DeviceProfileRecordManager().getWelcomeScreenSettings(), true);
    view.findChild<QCheckBox*>(QStringLiteral("chkShowOnStartup"))->click();
    QCOMPARE(DeviceProfileRecordManager().getWelcomeScreenSettings(), false);
}

void tst_WelcomeScreen::linksOpenHelpPages_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("key");
    QTest::newRow("getting started") << QStringLiteral("lblGettingStarted")
                                     << QStringLiteral("&page=GS_index");
    QTest::newRow("sharing") << QStringLiteral("lblSharing") << QStringLiteral("&page=DC_index");
    QTest::newRow("tintrix") << QStringLiteral("lblTintrix") << QStringLiteral("&page=TX_index");
    QTest::newRow("basics") << QStringLiteral("Basics") << QStringLiteral("&page=BM_index");
}

void tst_WelcomeScreen::linksOpenHelpPages()
{
    QFETCH(QString, link);
    QFETCH(QString, key);
    DeviceProfileRecordManager records;
    WelcomeScreenModel model(records);
    WelcomeScreenView view(nullptr, &model, Utilities::getInstance());
    view.showPage();
    auto* button = view.findChild<QToolButton*>(link);
    QVERIFY(button);
    // mouseClick sends both press and release, so the button sees a full click.
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one URL is opened, the help URL with the row's page key appended.
    QCOMPARE(mOpened, QStringList{Utilities::getInstance()->getHelpUrl() + key});
}

void tst_WelcomeScreen::closeOnlyHides()
{
    DeviceProfileRecordManager records;
    WelcomeScreenModel model(records);
    WelcomeScreenView view(nullptr, &model, Utilities::getInstance());
    view.showPage();
    // Close is the default button, so Enter activates it.
    QVERIFY(view.findChild<QPushButton*>(QStringLiteral("btnClose"))->isDefault());
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!view.isVisible());
    // Close only hid the view, so the same object can be shown again.
    view.showPage();
    QVERIFY(view.isVisible());
}

QTEST_MAIN(tst_WelcomeScreen)
#include "tst_WelcomeScreen.moc"
