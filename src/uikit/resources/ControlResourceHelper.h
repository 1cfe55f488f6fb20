#pragma once

#include "SolutionEnum.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

// Pictures, standard text colours, web pages and tutorial videos for every view.
class ControlResourceHelper : public QObject
{
    Q_OBJECT

public:
    static const QString SUFFIX_NORMAL_IMAGE;
    static const QString SUFFIX_PRESSED_IMAGE;
    static const QString SUFFIX_DISABLED_IMAGE;
    static const QString SUFFIX_HOVER_IMAGE;
    static const QColor TEXT_COLOR_ENABLED;
    static const QColor TEXT_COLOR_DISABLED;
    static QString basePath;
    static QString imageFolder;
    static QString videoFolder;
    static QString VIDEO_URL_BASE;

    // What the video lookup asks of the system; tests replace it.
    struct Environment
    {
        std::function<QString()> locale;
        std::function<SolutionEnum()> appFlavor;
        std::function<bool()> pingServer;
    };

    static ControlResourceHelper* getInstance();
    // Without the Images folder beside the program every picture is drawn plainly: the user is told
    // once (a box over the window of the widget asking, logged too). False when the folder is there.
    static bool reportMissingImagesFolderOnce(QWidget* asking);

    static QColor getTextColor(bool enabled);
    // Loads the application folder + "/Images/" + name + ".png"; a missing file leaves the pixmap as it was.
    static void loadImagePixmapFromFile(QPixmap& pixmap, const QString& name);
    // The file of a picture of the Images folder, by its name without ".png".
    static QString imagePath(const QString& name);
    // Opens http, https and local-file addresses in the desktop's handler; anything else is refused and
    // logged. When nothing opens the address a message tells the user which address it was.
    static void launchBrowser(const QString& url);
    // Where the movie of that name is looked for: the Images folder beside the executable.
    static QString localVideoPath(const QString& name);
    // Whether a click can play the movie: it is installed, or this edition looks for it online.
    bool canPlayVideo(const QString& name) const;
    // Enables a video control only while its movie can be played; a disabled one says why in its tool tip.
    void offerVideo(QWidget& control, const QString& name) const;

    void launchMediaPlayer(const QString& name);
    void launchLocalVideo();
    void launchRemoteVideo();

    void setEnvironment(const Environment& environment);
    QString getVideoName() const { return videoName; }
    QString getRemoteVideoUrl() const { return remoteVideoUrl; }
    // The video search's progress dialog, made on first use as a child of the active window (the main
    // window), which goes before the application; without one it is released as the application ends.
    QProgressDialog* getProgressDialog();

public slots:
    void onVideoRequestFinished(bool success);
    void onVideoCancel();

private:
    ControlResourceHelper();
    ~ControlResourceHelper() override;
    // Run by the application object's destructor: a dialog without an owner window goes there.
    static void releaseProgressDialog();

    QString videoName;
    QString remoteVideoUrl;
    QPointer<QProgressDialog> progressDialog;
    Environment mEnvironment;
};
