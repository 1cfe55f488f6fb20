#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

// The framework's own window: a new version with its download page, "up to date", or a failure.
// Shown without a parent and without blocking; it deletes itself when closed.
class AmbrelUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    enum Kind
    {
        UpdateAvailable,
        UpToDate,
        Failure,
    };

    using UrlOpener = std::function<bool(const QUrl&)>;

    // opener opens the download page and the release notes (http or https only).
    AmbrelUpdateDialog(Kind kind, const QString& heading, const QString& text, const QUrl& downloadPage,
                       const QUrl& releaseNotes, UrlOpener opener);

    Kind kind() const { return mKind; }
    QString heading() const;
    QString text() const;
    // Null unless a new version is offered.
    QPushButton* downloadButton() const { return mDownloadButton; }
    QLabel* releaseNotesLabel() const { return mReleaseNotes; }

private slots:
    void onDownloadClicked();
    void onReleaseNotesActivated(const QString& link);

private:
    Kind mKind;
    QUrl mDownloadPage;
    QUrl mReleaseNotesUrl;
    UrlOpener mOpener;
    QLabel* mHeading = nullptr;
    QLabel* mText = nullptr;
    QLabel* mReleaseNotes = nullptr;
    QPushButton* mDownloadButton = nullptr;
};
