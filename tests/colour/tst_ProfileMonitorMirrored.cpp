// Listing displays that mirror each other (two headless screens on one area): the user is told once
// per listing, and the displays are listed all the same.
#include "DisplayTestDoubles.h"

#include "DeviceProfileRecordManager.h"
#include "MonitorInfo.h"
#include "ProfileMonitorSDKWrapper.h"
#include "Utilities.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtTest>

class tst_ProfileMonitorMirrored : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mirroredDisplaysAreReportedAndListed();
    void olderListRefusesMirroredDisplays();

private:
    // Closes the next message box, noting what it showed.
    void closeNextMessageBox();

    // mBoxes counts the message boxes closed so far; the fields after it keep what the most recent
    // box showed.
    int mBoxes = 0;
    QString mTitle;
    QString mText;
    QMessageBox::Icon mIcon = QMessageBox::NoIcon;
    bool mOnTop = false;
};

void tst_ProfileMonitorMirrored::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // Stored settings are cleared so that nothing left from an earlier run affects the listing.
    QSettings().clear();
    // The offscreen screen configuration chosen in main must give exactly two screens.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void tst_ProfileMonitorMirrored::closeNextMessageBox()
{
    // The timer is started before the listing call. The modal box runs its own event loop, and
    // only a timer can reach the box while that call blocks.
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // On the first box found the timer stops and deletes itself, so each closeNextMessageBox
        // call handles one box.
        timer->stop();
        timer->deleteLater();
        ++mBoxes;
        mTitle = box->windowTitle();
        mText = box->text();
        mIcon = box->icon();
        mOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->accept();
    });
    timer->start();
}

void tst_ProfileMonitorMirrored::mirroredDisplaysAreReportedAndListed()
{
    DeviceProfileRecordManager records;
    CapturingLogger logger;
    ProfileMonitorSDKWrapper wrapper(&records, Utilities::getInstance(), &logger);
    for (int listing = 1; listing <= 2; ++listing) {
        closeNextMessageBox();
        const QList<MonitorInfo*> listed = wrapper.getDisplayListInfo();
        // One box per listing: the count is 1 after the first listing and 2 after the second.
        QCOMPARE(mBoxes, listing);
        // Both mirrored displays are still listed despite the error.
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.at(0)->monitorDisplayName, QGuiApplication::screens().at(0)->name());
        qDeleteAll(listed);
    }
    QCOMPARE(mTitle, QStringLiteral("Error"));
    QCOMPARE(mText, QStringLiteral(
                        "Cloned display mode is not supported for monitor calibration. Please change your "
                        "display settings to 'single display' or 'extended desktop' and re-open the "
                        "application."));
    QCOMPARE(mIcon, QMessageBox::Critical);
    QVERIFY(mOnTop);
    // The cloning error is logged once per listing, giving two lines in all.
    QCOMPARE(logger.lines.count(QStringLiteral("ERROR Error: Display cloning in use; Abort.")), 2);
}

void tst_ProfileMonitorMirrored::olderListRefusesMirroredDisplays()
{
    DeviceProfileRecordManager records;
    CapturingLogger logger;
    ProfileMonitorSDKWrapper wrapper(&records, Utilities::getInstance(), &logger);
    // The older list call refuses mirrored displays, returning nothing and logging the error line
    // checked next.
    QVERIFY(wrapper.getDisplayList().isEmpty());
    QVERIFY(logger.lines.contains(QStringLiteral("ERROR Error in getting display list: 105")));
}

int main(int argc, char** argv)
{
    // The platform plugin must be chosen before QApplication is constructed, which is why main is
    // written out here instead of using QTEST_MAIN.
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TANDREL_TEST_DATA_DIR "/screens-mirrored.json");
    QApplication app(argc, argv);
    tst_ProfileMonitorMirrored test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProfileMonitorMirrored.moc"
