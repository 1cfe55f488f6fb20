#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class Logger;
class QWidget;

// Fills a full-screen patch window with the colour being measured. Every display view that shows
// measurement patches holds the branch's one painter and calls it from its paint event.
//
// Each fill is also recorded on the window (the dynamic property PATCH_PROPERTY, the colour as painted;
// cleared when nothing is painted), so that an emulated instrument reads the window's own rendering
// rather than whatever another window lays over it.
class ScreenPatchesPainter : public QObject
{
    Q_OBJECT

public:
    static constexpr char PATCH_PROPERTY[] = "screenPatchColour";

    // The painter of this platform; the caller owns it.
    static ScreenPatchesPainter* factory(Logger* logger);

    explicit ScreenPatchesPainter(Logger* logger);

    void startPainting(bool on);
    bool isPainting() const { return painting; }
    void paintOnScreen(QWidget* widget, QColor color, int monitorIndex);
    virtual void setup(QWidget* widget);
    void showMessage(QString const& text);
    void hideMessage();
    bool isMessageShown() const { return messageShown; }
    QString messageText() const { return message; }
    Logger* log() const { return logger; }

private:
    Logger* logger;
    bool painting = false;
    bool messageShown = false;
    QString message;
};
