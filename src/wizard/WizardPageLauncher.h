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
class WizardPageLauncher : public QObject, public IWizardPageLauncher
{
    Q_OBJECT

public:
    WizardPageLauncher(IWizardPageModel* model, IWizardPageViewBase* view, BaseWizardBranchData& branchData);
    WizardPageLauncher(IWizardPagePresenter* presenter, IWizardPageModel* model, IWizardPageViewBase* view,
                       BaseWizardBranchData& branchData);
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

    // Drops the node's pending showing: a completion it has not passed on yet never will be.
    // Its page is told that it belongs to a released tree.
    void deactivate();

    IWizardPageModel* model() const { return mModel; }
    IWizardPageViewBase* view() const { return mView; }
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
    IWizardPagePresenter* mPresenter = nullptr;
    IWizardPageModel* mModel = nullptr;
    IWizardPageViewBase* mView = nullptr;
    BaseWizardBranchData& mBranchData;
    bool mActive = false;
    WizardPageLauncher* mParent = nullptr;
    QList<WizardPageLauncher*> mChildrenBefore;
    QList<WizardPageLauncher*> mChildrenAfter;
    QList<std::function<void()>> mKept;
};
