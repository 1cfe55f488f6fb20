// A small test executable for the check of test groups (CheckTestGroups.cmake): three test functions, one
// with data, besides the functions Qt Test runs around them, which belong to no group.
#include <QtTest>

class GroupedFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() {}
    void init() {}
    void first() {}
    void second_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("one") << 1;
    }
    void second() {}
    void third() {}
    void cleanup() {}
};

QTEST_APPLESS_MAIN(GroupedFunctions)

#include "GroupedFunctions.moc"
