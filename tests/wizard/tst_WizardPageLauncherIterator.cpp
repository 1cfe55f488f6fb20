/*
 * Checks how WizardPageLauncherIterator walks a tree of WizardPageLauncher nodes, and how a
 * launcher keeps its child lists, passes on page completion and frees its pages. Each test builds
 * its tree through the Tree helper, whose nodes get a StubModel with a fixed show answer and a
 * StubView. The root is usually a HiddenSelfNode, so only its children can be shown. A walk is
 * recorded as a list of object names and compared with the expected order, often forward and then
 * back. Each test deletes its root before the Tree goes out of scope, which also deletes the nodes
 * added under it.
 */
#include "BaseWizardBranchData.h"
#include "IWizardPageModel.h"
#include "IWizardPageViewBase.h"
#include "WizardPageLauncher.h"
#include "WizardPageLauncherIterator.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A page model whose shouldShowPage answer is fixed by `show` for every action. The page callbacks
// do nothing, and complete() emits sgPageCompleted so a test can act out a finished page.
class StubModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    explicit StubModel(bool showPage) : show(showPage) {}
    bool shouldShowPage(PageAction) override { return show; }
    void onPageShown(PageAction) override {}
    void onPreviousPageClicked() override {}
    void onNextPageClicked() override {}
    // Emits the model's completion signal directly. The launcher is expected to pass this on only
    // while its page is on screen.
    void complete(PageAction action) { emit sgPageCompleted(action); }
    bool show;

signals:
    void sgPageCompleted(PageAction pageAction);
    void sgRecalculatePageNumbers();
};

// A view that only counts how often showPage was called.
class StubView : public IWizardPageViewBase
{
public:
    void showPage(PageAction) override { ++shown; }
    int shown = 0;
};

// A node whose own page does not show itself, like a branch root.
class HiddenSelfNode : public WizardPageLauncher
{
public:
    using WizardPageLauncher::WizardPageLauncher;
    // Refuses its own page for every action, so the node is a place in the tree and not a stop of
    // the walk.
    bool shouldShowSelf(PageAction) override { return false; }
};

// A small tree of named nodes.
class Tree
{
public:
    // Makes an unparented launcher with a fresh StubModel and StubView, all sharing the tree's
    // branch data. With showsSelf false the node is a HiddenSelfNode. The model is filed under the
    // name so a test can reach it later. A repeated name replaces the earlier entry in `models`.
    WizardPageLauncher* node(const QString& name, bool show = true, bool showsSelf = true)
    {
        auto* model = new StubModel(show);
        WizardPageLauncher* made = showsSelf ? new WizardPageLauncher(model, new StubView, data)
                                             : new HiddenSelfNode(model, new StubView, data);
        made->setObjectName(name);
        models.insert(name, model);
        return made;
    }
    StubModel* model(const QString& name) { return models.value(name); }
    // Shared by every node of the tree. It outlives the nodes because each test deletes its root
    // while the Tree is still alive.
    BaseWizardBranchData data;
    QHash<QString, StubModel*> models;
};

// Gives "-" for a null node, so a walk that ends can still be compared as a name, as in
// everyPageRefuses.
QString nameOf(WizardPageLauncher* node)
{
    return node ? node->objectName() : QStringLiteral("-");
}

} // namespace

class tst_WizardPageLauncherIterator : public QObject
{
    Q_OBJECT

private slots:
    // R is hidden and A refuses, so the walk is B, C. Stepping past either end returns nullptr but
    // leaves current() on the last node shown, C or B.
    void passesOverRefusedAndStaysAtTheEnds()
    {
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"), true, false);
        r->addChildAfter(t.node(QStringLiteral("A"), false));
        r->addChildAfter(t.node(QStringLiteral("B")));
        r->addChildAfter(t.node(QStringLiteral("C")));
        WizardPageLauncherIterator it(r);
        QCOMPARE(nameOf(it.toFirst(true)), QStringLiteral("B"));
        QCOMPARE(nameOf(it.toNext(true)), QStringLiteral("C"));
        QCOMPARE(it.toNext(true), nullptr);
        QCOMPARE(nameOf(it.current()), QStringLiteral("C"));
        QCOMPARE(nameOf(it.toPrev(true)), QStringLiteral("B"));
        QCOMPARE(it.toPrev(true), nullptr);
        QCOMPARE(nameOf(it.current()), QStringLiteral("B"));
        delete r;
    }

    // Q is a child before P. When P refuses, Q goes too and only Z is left. When Q refuses, P is
    // still shown.
    void childBeforeComesFirstAndGoesWithItsParent_data()
    {
        QTest::addColumn<bool>("showP");
        QTest::addColumn<bool>("showQ");
        QTest::addColumn<QString>("order");
        QTest::newRow("both") << true << true << QStringLiteral("Q P Z");
        QTest::newRow("parent refuses") << false << true << QStringLiteral("Z");
        QTest::newRow("child refuses") << true << false << QStringLiteral("P Z");
    }

    // The children before P come ahead of P itself. After the forward walk, current() is the last
    // node shown, and prepending each toPrev result must rebuild the same order.
    void childBeforeComesFirstAndGoesWithItsParent()
    {
        QFETCH(bool, showP);
        QFETCH(bool, showQ);
        QFETCH(QString, order);
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"), true, false);
        WizardPageLauncher* p = t.node(QStringLiteral("P"), showP);
        p->addChildBefore(t.node(QStringLiteral("Q"), showQ));
        r->addChildAfter(p);
        r->addChildAfter(t.node(QStringLiteral("Z")));
        WizardPageLauncherIterator it(r);
        QStringList walked;
        for (WizardPageLauncher* n = it.toFirst(true); n; n = it.toNext(true))
            walked << nameOf(n);
        QCOMPARE(walked.join(QLatin1Char(' ')), order);
        // And exactly back again.
        QStringList back{nameOf(it.current())};
        // toPrev returns nullptr once it is at the first node shown, which ends the loop.
        while (WizardPageLauncher* n = it.toPrev(true))
            back.prepend(nameOf(n));
        QCOMPARE(back.join(QLatin1Char(' ')), order);
        delete r;
    }

    // X is shown before its children after, so the order is X A B C Y. Walking back from Y yields
    // C B A X and leaves current() on X.
    void backThroughChildrenAfterAndAgainForward()
    {
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"), true, false);
        WizardPageLauncher* x = t.node(QStringLiteral("X"));
        x->addChildAfter(t.node(QStringLiteral("A")));
        x->addChildAfter(t.node(QStringLiteral("B")));
        x->addChildAfter(t.node(QStringLiteral("C")));
        r->addChildAfter(x);
        r->addChildAfter(t.node(QStringLiteral("Y")));
        WizardPageLauncherIterator it(r);
        QStringList walked;
        for (WizardPageLauncher* n = it.toFirst(true); n; n = it.toNext(true))
            walked << nameOf(n);
        QCOMPARE(walked, (QStringList{"X", "A", "B", "C", "Y"}));
        walked.clear();
        while (WizardPageLauncher* n = it.toPrev(true))
            walked << nameOf(n);
        QCOMPARE(walked, (QStringList{"C", "B", "A", "X"}));
        // The marks of the backward walk carry a following forward walk on.
        QCOMPARE(nameOf(it.toNext(true)), QStringLiteral("A"));
        QCOMPARE(nameOf(it.toNext(true)), QStringLiteral("B"));
        QCOMPARE(nameOf(it.toPrev(true)), QStringLiteral("A"));
        delete r;
    }

    // The root R shows itself here. With false, toFirst is expected to return R itself. G refuses
    // its own page, but its child L is still expected as the last node.
    void firstAndLastOfTheWalk()
    {
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"));
        WizardPageLauncher* g = t.node(QStringLiteral("G"), false);
        g->addChildAfter(t.node(QStringLiteral("L")));
        r->addChildAfter(t.node(QStringLiteral("A")));
        r->addChildAfter(g);
        WizardPageLauncherIterator first(r);
        QCOMPARE(nameOf(first.toFirst(false)), QStringLiteral("R"));
        // Only the last node's own answer counts, not its refusing parent's.
        WizardPageLauncherIterator last(r);
        QCOMPARE(nameOf(last.toLast(true)), QStringLiteral("L"));
        delete r;
    }

    // Every page refuses: the walk ends, no endless loop, the iterator keeps its place.
    void everyPageRefuses()
    {
        // Every page refuses. toFirst finds nothing but leaves current() on the branch D. Repeated
        // steps in either direction must keep returning nullptr rather than loop, and toLast also
        // finds nothing.
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"), true, false);
        WizardPageLauncher* branch = t.node(QStringLiteral("D"), true, false);
        for (int i = 0; i < 5; ++i)
            branch->addChildAfter(t.node(QStringLiteral("P%1").arg(i), false));
        r->addChildAfter(branch);
        r->addChildAfter(t.node(QStringLiteral("Z"), false));
        WizardPageLauncherIterator it(r);
        QCOMPARE(it.toFirst(true), nullptr);
        // Left on the selected branch whose pages all refuse.
        QCOMPARE(nameOf(it.current()), QStringLiteral("D"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(it.toNext(true), nullptr);
            QCOMPARE(it.toPrev(true), nullptr);
        }
        QCOMPARE(nameOf(it.toLast(true)), QStringLiteral("-"));
        delete r;
    }

    // A walk made on a branch root never leaves the branch, even when nothing in it is shown.
    void walkStaysInsideItsSubtree()
    {
        // An iterator made on D must not run on into E's pages when D1 refuses. The same kind of
        // iterator made on E does reach E1.
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"), true, false);
        WizardPageLauncher* first = t.node(QStringLiteral("D"), true, false);
        first->addChildAfter(t.node(QStringLiteral("D1"), false));
        WizardPageLauncher* second = t.node(QStringLiteral("E"), true, false);
        second->addChildAfter(t.node(QStringLiteral("E1")));
        r->addChildAfter(first);
        r->addChildAfter(second);
        WizardPageLauncherIterator branch(first);
        QCOMPARE(branch.toNext(true), nullptr);
        WizardPageLauncherIterator other(second);
        QCOMPARE(nameOf(other.toNext(true)), QStringLiteral("E1"));
        delete r;
    }

    // Siblings are looked up only within the list a child is in. B1 and B2 are children before and
    // A1 is a child after, so A1 has no sibling before it, and B2 has none after it.
    void siblingsStayInTheirOwnList()
    {
        Tree t;
        WizardPageLauncher* p = t.node(QStringLiteral("P"));
        WizardPageLauncher* b1 = t.node(QStringLiteral("B1"));
        WizardPageLauncher* b2 = t.node(QStringLiteral("B2"));
        WizardPageLauncher* a1 = t.node(QStringLiteral("A1"));
        p->addChildBefore(b1);
        p->addChildBefore(b2);
        p->addChildAfter(a1);
        QCOMPARE(p->siblingAfter(b1), b2);
        QCOMPARE(p->siblingAfter(b2), nullptr);
        QCOMPARE(p->siblingBefore(a1), nullptr);
        QCOMPARE(p->siblingBefore(b1), nullptr);
        QCOMPARE(p->siblingBefore(p), nullptr);

        // The QPointer shows that B2 is really destroyed. P's list must then drop it, leaving B1
        // with no sibling after it.
        QPointer<WizardPageLauncher> watched(b2);
        delete b2;
        QVERIFY(!watched);
        QCOMPARE(p->childrenBefore(), (QList<WizardPageLauncher*>{b1}));
        QCOMPARE(p->siblingAfter(b1), nullptr);
        delete p; // must not touch the deleted child
    }

    // Completion is passed on only while the page is shown, and only once per showing. The first
    // call comes before any showing, and the PagePrevious call comes after the PageNext one was
    // already passed on, so neither counts. A new showPage allows one more, carrying the model's
    // action.
    void completionPassedOnOncePerShowing()
    {
        Tree t;
        WizardPageLauncher* n = t.node(QStringLiteral("N"));
        QSignalSpy spy(n, &WizardPageLauncher::sgPageCompleted);
        t.model(QStringLiteral("N"))->complete(PageNext);
        QCOMPARE(spy.count(), 0); // not on screen
        n->showPage(PageNext);
        t.model(QStringLiteral("N"))->complete(PageNext);
        t.model(QStringLiteral("N"))->complete(PagePrevious);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<PageAction>(), PageNext);
        n->showPage(PagePrevious);
        t.model(QStringLiteral("N"))->complete(PageBranchComplete);
        QCOMPARE(spy.count(), 2);
        delete n;
    }

    // Deleting the root must delete X and its children B and A, with every model. It must also
    // destroy an object handed to keepWithPage, which Kept reports by setting its flag in its
    // destructor.
    void deletingTheRootReleasesEveryPage()
    {
        Tree t;
        WizardPageLauncher* r = t.node(QStringLiteral("R"));
        WizardPageLauncher* x = t.node(QStringLiteral("X"));
        x->addChildBefore(t.node(QStringLiteral("B")));
        x->addChildAfter(t.node(QStringLiteral("A")));
        r->addChildAfter(x);
        // The pointers are taken before the delete, because the raw pointers in t.models are left
        // dangling afterwards. The QPointers turn null when their models are destroyed.
        QList<QPointer<StubModel>> models;
        for (StubModel* model : std::as_const(t.models))
            models.append(model);
        bool keptReleased = false;
        struct Kept
        {
            bool* flag;
            ~Kept() { *flag = true; }
        };
        x->keepWithPage(new Kept{&keptReleased});
        delete r;
        for (const auto& model : models)
            QVERIFY(!model);
        QVERIFY(keptReleased);
    }
};

// Creates the application object and runs each private slot as a test. The .moc include is needed
// because the Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(tst_WizardPageLauncherIterator)
#include "tst_WizardPageLauncherIterator.moc"
