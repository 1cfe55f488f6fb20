#include "PowerAssertion.h"
#include "UserActivity.h"

#include <QtTest>

// The tests run with DBUS_SESSION_BUS_ADDRESS=disabled: as on a machine without a session bus.
class tst_UserActivityWithoutBus : public QObject
{
    Q_OBJECT

private slots:
    void answersNoSessionBus()
    {
        QCOMPARE(UserActivity::simulate(), PowerAssertion::NoSessionBus);
        QCOMPARE(PowerAssertion::create(QStringLiteral("a"), QStringLiteral("b"), nullptr),
                 PowerAssertion::NoSessionBus);
    }
};

QTEST_GUILESS_MAIN(tst_UserActivityWithoutBus)
#include "tst_UserActivityWithoutBus.moc"
