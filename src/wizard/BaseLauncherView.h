#pragma once

#include <QWidget>

class QTextBrowser;

// Base of the application's main window. Holds the process-wide help browser.
class BaseLauncherView : public QWidget
{
    Q_OBJECT

public:
    explicit BaseLauncherView(QWidget* parent = nullptr);
    ~BaseLauncherView() override;

    // The help browser of the process; none (and an error in the log) before the window made it.
    static QTextBrowser* helpWidget();

signals:
    void sgCloseMainWindow();

protected:
    // Hides the help browser and tells the pages that the window closes.
    void closeEvent(QCloseEvent* event) override;

    // Makes the help browser, parentless, deleting an earlier one first.
    static void createHelpWindow();
    static void destroyHelpWindow();

    static QTextBrowser* mHelpWindow;
};
