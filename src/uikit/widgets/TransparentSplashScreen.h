#pragma once

#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QString>

// A frameless, translucent start picture with a text on it, centred on the screen. It goes only when
// its owner has asked it to and it has been up for at least two seconds.
class TransparentSplashScreen : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kMinimumShowMs = 2000;

    TransparentSplashScreen(const QPixmap& picture, const QString& text, const QRect& textRect);

    void hideWhenReady();
    void repaint();

public slots:
    void canHideNow();

private:
    bool canHide = false;
    bool hideRequested = false;
};
