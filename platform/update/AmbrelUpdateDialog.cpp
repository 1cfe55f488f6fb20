/*
 * Builds the framework's update window from a kind, two plain-text strings and optional web
 * addresses. An offer shows a release-notes link and a download button; the other kinds show only
 * an OK button. Both web actions go through the supplied opener, and only for http or https
 * addresses.
 */
#include "AmbrelUpdateDialog.h"

#include "AmbrelText.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Unlike the appcast's address check, this one does not require a host, only validity and the
// scheme.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

AmbrelUpdateDialog::AmbrelUpdateDialog(Kind kind, const QString& heading, const QString& text,
                                       const QUrl& downloadPage, const QUrl& releaseNotes, UrlOpener opener)
    : mKind(kind), mDownloadPage(downloadPage), mReleaseNotesUrl(releaseNotes), mOpener(std::move(opener))
{
    // The dialog is shown without a parent, so this is what frees it. The updater's QPointer to it
    // becomes null when it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ambrelText("Software Update"));

    auto* layout = new QVBoxLayout(this);
    mHeading = new QLabel(heading, this);
    mHeading->setTextFormat(Qt::PlainText);
    QFont bold = mHeading->font();
    bold.setBold(true);
    mHeading->setFont(bold);
    layout->addWidget(mHeading);

    // Texts that come from the appcast are never read as markup.
    mText = new QLabel(text, this);
    mText->setTextFormat(Qt::PlainText);
    mText->setWordWrap(true);
    layout->addWidget(mText);

    if (kind == UpdateAvailable && isWebAddress(releaseNotes)) {
        mReleaseNotes = new QLabel(this);
        // This is the only rich-text label. The address and the caption are HTML-escaped before
        // they go into the anchor, so appcast text cannot add markup.
        mReleaseNotes->setTextFormat(Qt::RichText);
        mReleaseNotes->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                   .arg(QString::fromUtf8(releaseNotes.toEncoded()).toHtmlEscaped(),
                                        ambrelText("Release notes").toHtmlEscaped()));
        // Qt does not open the link itself. Activation goes to onReleaseNotesActivated, which
        // opens the stored URL rather than the link text.
        mReleaseNotes->setOpenExternalLinks(false);
        connect(mReleaseNotes, &QLabel::linkActivated, this, &AmbrelUpdateDialog::onReleaseNotesActivated);
        layout->addWidget(mReleaseNotes);
    }

    auto* buttons = new QDialogButtonBox(this);
    if (kind == UpdateAvailable) {
        mDownloadButton = buttons->addButton(ambrelText("Open Download Page"), QDialogButtonBox::AcceptRole);
        buttons->addButton(ambrelText("Remind Me Later"), QDialogButtonBox::RejectRole);
        connect(mDownloadButton, &QPushButton::clicked, this, &AmbrelUpdateDialog::onDownloadClicked);
        mDownloadButton->setDefault(true);
    } else {
        // The OK button has the accept role, so accepted closes the dialog. In the offer case, the
        // download button's clicked handler accepts instead.
        buttons->addButton(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString AmbrelUpdateDialog::heading() const
{
    return mHeading->text();
}

QString AmbrelUpdateDialog::text() const
{
    return mText->text();
}

void AmbrelUpdateDialog::onDownloadClicked()
{
    if (mOpener && isWebAddress(mDownloadPage))
        mOpener(mDownloadPage);
    // Accepts even when nothing was opened, because of no opener or a non-web address, so the
    // dialog always closes.
    accept();
}

void AmbrelUpdateDialog::onReleaseNotesActivated(const QString& link)
{
    // The link text is ignored; the URL given to the constructor is opened.
    Q_UNUSED(link);
    if (mOpener && isWebAddress(mReleaseNotesUrl))
        mOpener(mReleaseNotesUrl);
}
