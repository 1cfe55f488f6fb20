#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class IUtilities;
class WelcomeScreenModel;

namespace Ui {
class WelcomeScreen;
}

// The welcome dialog: advice on which branch to run, four online help links and the start-up switch.
// A tool window without parent, not modal; closing only hides it.
class WelcomeScreenView : public QWidget
{
    Q_OBJECT

public:
    WelcomeScreenView(QWidget* parent, WelcomeScreenModel* model, IUtilities* utilities);
    ~WelcomeScreenView() override;

    // The advice shown now (rich text).
    QString statusMessage() const;
    Ui::WelcomeScreen* form() const { return ui.get(); }

public slots:
    // Fills the dialog from the records and the stored switch, then shows it.
    void showPage();

private slots:
    void on_chkShowOnStartup_stateChanged(int state);
    void on_lblGettingStarted_clicked();
    void on_lblTintrix_clicked();
    void on_lblSharing_clicked();
    void on_Basics_clicked();

private:
    void initPage();
    void openHelpPage(const QString& pageKey);

    WelcomeScreenModel* model;
    IUtilities* utilities;
    std::unique_ptr<Ui::WelcomeScreen> ui;
    QString firstTimeText;
    QString displayProfiledText;
    QString oneDisplayDueText;
    QString twoDisplaysDueText;
    QString allDisplaysDueText;
    QString printersOnlyText;
};
