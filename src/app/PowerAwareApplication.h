#pragma once

#include <QApplication>

// The application object; holds the display-sleep assertion while the program runs. enableSleep is
// invokable, so that layers below the program can release the assertion through the application object.
class PowerAwareApplication : public QApplication
{
    Q_OBJECT

public:
    static const char* const NO_DISPLAY_SLEEP_ASSERTION;

    // The base keeps a reference to argc, so it is taken by reference and must outlive the object.
    PowerAwareApplication(int& argc, char** argv);
    ~PowerAwareApplication() override;

    static QObject* instance() { return QCoreApplication::instance(); }

    void disableSleep();
    Q_INVOKABLE void enableSleep();

    bool isSleepDisabled() const { return mAssertionHeld; }

private:
    quint32 mAssertionId = 0;
    bool mAssertionHeld = false;
    // True while the platform really holds an assertion under mAssertionId.
    bool mAssertionTaken = false;
};
