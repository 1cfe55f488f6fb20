/*
 * Declares the presenter that joins one chart measurement page's model and view. All of its wiring
 * is done in the constructor, and every slot passes a single call to the view or to the model. It
 * holds no state other than the two interface pointers.
 */
#pragma once

#include "IWizardPagePresenter.h"
#include "PageAction.h"
#include "PatchState.h"
#include "PrintPageFlavor.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class IPrintMeasurementPageModel;
class IPrintMeasurementPageView;

// Joins a chart measurement page's model and view; a status with Next disabled and a text flashes the
// current column red.
class PrintMeasurementPagePresenter : public QObject, public IWizardPagePresenter
{
    Q_OBJECT
    Q_INTERFACES(IWizardPagePresenter)

public:
    PrintMeasurementPagePresenter(IPrintMeasurementPageView* view, IPrintMeasurementPageModel* model);
    ~PrintMeasurementPagePresenter() override;

public slots:
    // Slots from here to onGoBack and onPageFlavor run model to view; the rest run view to model.
    void onSetTargetPatchColors(int patchesPerColumn, QList<QColor> colours);
    void onColumnReadingComplete(int columnNumber, QList<PatchState> patchStates);
    void onSetMeasurementStatus(QString statusMessage, bool isNextButtonEnabled);
    void onFinishReadingAllPatches(bool isNextButtonEnabled);
    void onGoBack();
    void onPageFlavor(PrintPageFlavor flavour);
    void onPageShown(PageAction action);
    void onNextPageClicked();
    void onPreviousPageClicked();
    void onMonitorIndex(int monitorIndex);
    void onImportDataFileClicked();
    void onPassCol();
    void onFailCol();

private:
    // Neither pointer is deleted here, since the destructor is defaulted; both must outlive the
    // presenter.
    IPrintMeasurementPageView* mView;
    IPrintMeasurementPageModel* mModel;
};
