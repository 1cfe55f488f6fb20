/*
 * Checks that OverrideCursor works as a scoped application override cursor: each object shows its
 * shape while it lives, and destroying the inner one brings back the outer shape, then none at
 * all.
 */
#include "OverrideCursor.h"

#include <QApplication>
#include <QtTest>

class tst_OverrideCursor : public QObject
{
    Q_OBJECT

private slots:
    void nestedCursorsRestoreInTurn()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            OverrideCursor outer(Qt::WaitCursor);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                OverrideCursor inner(Qt::BusyCursor);
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            }
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(tst_OverrideCursor)
#include "tst_OverrideCursor.moc"
