/*
 * Declares the page footer. Its buttons' clicks leave it as four signals, and its setters change
 * the buttons for the page shown. The accessors hand out the form's own widgets, which the footer
 * owns.
 */
#pragma once

#include "ui_WizardStepPaneFooter.h"

#include <QWidget>

class QLabel;
class QPushButton;

// A page's footer: Home, Help, the logo, Back and Next.
class WizardStepPaneFooter : public QWidget
{
    Q_OBJECT

public:
    explicit WizardStepPaneFooter(QWidget* parent);
    ~WizardStepPaneFooter() override;

    void setIsNextButtonEnabled(bool enabled);
    void setIsPreviousButtonEnabled(bool enabled);
    void setNextButtonText(const QString& text);
    void setNextButtonDefault(bool isDefault);
    void setIsHomeButtonVisible(bool visible);
    // Takes a step number but shows none.
    void setStepNumberText(const QString& text);
    // The four button connections, made by the constructor; calling it again adds none.
    void registerListeners();

    QPushButton* homeButton() const { return ui.btnHome; }
    QPushButton* helpButton() const { return ui.btnHelp; }
    QPushButton* previousButton() const { return ui.btnPrevious; }
    QPushButton* nextButton() const { return ui.btnNext; }
    QLabel* backgroundLabel() const { return mBackground; }

signals:
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgHelpButtonClicked();
    void sgHomeButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui_WizardStepPaneFooter ui;
    // Scaled background label, a child of the footer, made in the constructor and resized with the
    // footer.
    QLabel* mBackground = nullptr;
};
