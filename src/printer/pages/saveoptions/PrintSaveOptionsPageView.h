/*
 * Declares the save-options view. Its public slots are the interface's display methods and its
 * signals carry the user's edits. The private slots follow the on_<object>_<signal> naming, so
 * setupUi connects them automatically.
 */
#pragma once

#include "IPrintSaveOptionsPageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintSaveOptionsPageView.h"

// The save-options page: paper type (with the in-use warning), notes and the profile file name.
class PrintSaveOptionsPageView : public WizardViewWidget, public IPrintSaveOptionsPageView
{
    Q_OBJECT

public:
    explicit PrintSaveOptionsPageView(BaseWizardPageComponentAreas& areas);
    ~PrintSaveOptionsPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    // The page has no timed work, so show setup and hide teardown do nothing.
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    // Gives read-only access to the generated widgets from outside the view.
    const Ui_PrintSaveOptionsPage& form() const { return ui; }

public slots:
    void onSetProfileFilename(QString fileName) override;
    void onSetPaperType(QString paperType) override;
    void onPaperProfiledBeforeError(bool show) override;

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    // Carries the text on every change; the editing-finished signal below carries it once editing
    // ends.
    void sgPaperTypeTextChanged(QString customPaperType);
    void sgPaperTypeEditingFinished(QString customPaperType);
    void sgProfileNotesEditingFinished(QString profileNotes);
    void sgProfileFilenameEditingFinished(QString profileFilename);

private slots:
    void on_txtPaperType_textChanged(const QString& text);
    void on_txtPaperType_editingFinished();
    void on_txaProfileNotes_textChanged();
    void on_txtProfileFilename_textEdited(const QString& text);
    void on_txtProfileFilename_editingFinished();

private:
    Ui_PrintSaveOptionsPage ui;
};
