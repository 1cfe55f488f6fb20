#pragma once

#include "BaseViewWidget.h"
#include "PageAction.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class QHideEvent;
class QKeyEvent;

// Base of the display branch's full-screen measuring views: a top-level window over the whole monitor
// being measured (so the instrument on it sees only the page's colour), with the main window's black
// backdrop on the same monitor, the page's floating indicator window at the monitor's top-left corner
// and the orange task picture of that window.
class BasePreCalPageView : public BaseViewWidget
{
public:
    explicit BasePreCalPageView(BaseWizardPageComponentAreas& areas);
    ~BasePreCalPageView() override;

    void setVisible(bool visible) override;
    // Full screen, application-modal, exactly stay-on-top, background filled; shows and places nothing.
    virtual void showPage(PageAction action);

    // Puts the view and the backdrop on the screen (-1: the default screen) and raises the view; with
    // placeIndicator, the indicator window goes to the top-left corner of the screen's available area.
    void setWindowPosition(int screenIndex, bool placeIndicator);
    // The orange task field with the text painted on it (the bare field for an empty text).
    QPixmap setCurrentTask(const QString& text);

    QWidget* indicator() const { return indicatorWindow; }

    // The page's help in the Info folder.
    void setHelpPageName(const QString& name) { helpPageName = name; }
    QString helpPage() const { return helpPageName; }

protected:
    void hideEvent(QHideEvent* event) override;
    // Escape is the way out of the full-screen window: the indicator window's Back, when it offers one.
    void keyPressEvent(QKeyEvent* event) override;

    // The page's indicator window, made by the subclass (the view is its parent); null without one.
    QPointer<QWidget> indicatorWindow;

private:
    QString helpPageName;
};
