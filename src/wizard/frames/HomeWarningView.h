#pragma once

#include "SolutionEnum.h"
#include "ui_HomeWarningView.h"

#include <QDialog>

// Asks before the user leaves a branch for the start page.
class HomeWarningView : public QDialog
{
    Q_OBJECT

public:
    HomeWarningView(SolutionEnum solutionType, QWidget* parent);
    ~HomeWarningView() override;

    // Fills in the edition's question and shows the dialog application-modal (edition 4: opens the
    // maker's web site instead).
    void show();
    // The two button connections, made by the constructor; calling it again adds none.
    void registerListeners();

    QString firstText() const { return ui.warningText->text(); }
    QString secondText() const { return ui.warningText2->text(); }
    QDialogButtonBox* buttonBox() const { return ui.buttonBox; }

    static const char MAKER_WEB_SITE[];

signals:
    void sgBVHomeClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The dialog's height that shows its texts whole at this width.
    int heightFor(int width) const;
    // Plain members, not slots: the form's automatic connection by name finds no such buttons.
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

    SolutionEnum mSolutionType;
    Ui_homeWarning ui;
};
