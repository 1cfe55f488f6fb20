#pragma once

#include "BaseWizardBranchData.h"
#include "IWizardPageLauncher.h"
#include "IWizardPageModel.h"
#include "IWizardPagePresenter.h"
#include "IWizardPageViewBase.h"

#include <QList>
#include <QObject>

#include <functional>

// A node of a page tree: one page (model, view, presenter) with the child nodes walked before and
// after it. The node owns its page objects and its children.
//
// A node may be given the way to make its view instead of the view: the view (with its form and the
// presenters that join it to the model) is then made when the page is first needed. A page of a branch
// is needed when any page of that branch is: the branch's views are made together, in walk order, so
// that the side panel lists every step of the branch; the roots of the other branches beside it are
// made with them for their headings. Until its view exists the node keeps what the walk tells the view
// (first, last, first of its branch, title shown) and hands it over when the view is made.
class WizardPageLauncher : public QObject, public IWizardPageLauncher
{
    Q_OBJECT

public:
    // Makes the page's view for the node; it may give the node the page's presenter (setPresenter) and
    // further objects of the view's side (keepWithView).
    using ViewMaker = std::function<IWizardPageViewBase*(WizardPageLauncher& node)>;

    WizardPageLauncher(IWizardPageModel* model, IWizardPageViewBase* view, BaseWizardBranchData& branchData);
    WizardPageLauncher(IWizardPagePresenter* presenter, IWizardPageModel* model, IWizardPageViewBase* view,
                       BaseWizardBranchData& branchData);
    WizardPageLauncher(IWizardPageModel* model, ViewMaker makeView, BaseWizardBranchData& branchData);
    ~WizardPageLauncher() override;

    bool shouldShowPage(PageAction pageAction) override;
    virtual bool shouldShowSelf(PageAction pageAction);
    virtual void refresh(bool value);
    void showPage(PageAction pageAction) override;
    void setFirstPage(bool firstPage) override;
    void setLastPage(bool lastPage) override;
    virtual bool isBranchRoot();
    virtual void setFirstBranchPage(bool firstBranchPage);
    virtual void addChildBefore(WizardPageLauncher* child);
    virtual void addChildAfter(WizardPageLauncher* child);
    virtual void setIsBranchActive(bool active);

    WizardPageLauncher* siblingBefore(WizardPageLauncher* child) const;
    WizardPageLauncher* siblingAfter(WizardPageLauncher* child) const;
    void removeNode(WizardPageLauncher* child);
    void registerListeners();

    // Further objects made for this page (common model part, extra presenters, adapters, records);
    // released with the node, after the page's own objects.
    template <typename T>
    void keepWithPage(T* object)
    {
        if (object)
            mKept.append([object] { delete object; });
    }

    // Objects made with the view (presenters between view and model); released right after the view.
    template <typename T>
    void keepWithView(T* object)
    {
        if (object)
            mKeptWithView.append([object] { delete object; });
    }
    // The page's presenter, for a view maker; owned.
    void setPresenter(IWizardPagePresenter* presenter);

    // Drops the node's pending showing: a completion it has not passed on yet never will be.
    // Its page is told that it belongs to a released tree.
    void deactivate();

    IWizardPageModel* model() const { return mModel; }
    // The page's view, made now (with the views made together with it) when it is not made yet.
    IWizardPageViewBase* view();
    // The view when it is made; makes nothing.
    IWizardPageViewBase* madeView() const { return mView; }
    IWizardPagePresenter* presenter() const { return mPresenter; }
    BaseWizardBranchData& branchData() const { return mBranchData; }
    WizardPageLauncher* parentNode() const { return mParent; }
    const QList<WizardPageLauncher*>& childrenBefore() const { return mChildrenBefore; }
    const QList<WizardPageLauncher*>& childrenAfter() const { return mChildrenAfter; }
    bool isActive() const { return mActive; }

signals:
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    // The node's tree was replaced: its page takes no further part and leaves the shared state alone.
    void sgReleased();

protected slots:
    void onPageCompeted(PageAction pageAction);
    void onHomeRequested();

private:
    // The view of this node, after those it needs first: its parent's, and its earlier siblings' (their
    // titles come before its title in the side panel).
    void makeOwnView();
    // This node's view and every view of its subtree, in walk order.
    void makeSubtreeViews();
    // Joins a newly made view to the node and the tree, and hands it what the walk told the node.
    void attachView();
    void nestTitleOf(WizardPageLauncher* child, bool before);
    void connectHome();

    IWizardPagePresenter* mPresenter = nullptr;
    IWizardPageModel* mModel = nullptr;
    IWizardPageViewBase* mView = nullptr;
    BaseWizardBranchData& mBranchData;
    bool mActive = false;
    WizardPageLauncher* mParent = nullptr;
    QList<WizardPageLauncher*> mChildrenBefore;
    QList<WizardPageLauncher*> mChildrenAfter;
    QList<std::function<void()>> mKept;
    QList<std::function<void()>> mKeptWithView;
    ViewMaker mMakeView;
    // What the walk last told the view; the side-panel title's visibility only once it was asked.
    bool mFirstPage = false;
    bool mLastPage = false;
    bool mFirstBranchPage = false;
    int mTitleVisible = -1;
};
