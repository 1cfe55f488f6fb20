/*
 * Builds the welcome dialog from its form, puts the application name into the title and the
 * getting-started link, and keeps six translated advice texts. showPage picks one text from the
 * model's profile status and the names of displays that are due, then shows the window. The
 * start-up check box writes back through the model, and each link opens a help page under the
 * utilities' help URL. Closing only hides the widget, so a later showPage refills and shows the
 * same one.
 */
#include "WelcomeScreenView.h"

#include "ControlResourceHelper.h"
#include "IUtilities.h"
#include "WelcomeScreenModel.h"
#include "ui_WelcomeScreen.h"

#include <QCoreApplication>
#include <QPixmap>

WelcomeScreenView::WelcomeScreenView(QWidget* parent, WelcomeScreenModel* model, IUtilities* utilities)
    : QWidget(parent, Qt::Tool), model(model), utilities(utilities), ui(std::make_unique<Ui::WelcomeScreen>())
{
    initPage();
}

WelcomeScreenView::~WelcomeScreenView() = default;

void WelcomeScreenView::initPage()
{
    ui->setupUi(this);
    const QString applicationName = QCoreApplication::applicationName();
    // The form's texts carry a %1 placeholder, and arg fills it with the application name.
    ui->lblPageTitle->setText(ui->lblPageTitle->text().arg(applicationName));
    ui->lblGettingStarted->setText(ui->lblGettingStarted->text().arg(applicationName));

    // The two due-display texts keep their %1 and %2 placeholders for the names that showPage
    // fills in later.
    firstTimeText =
        tr("It's your first time running this application and you are ready to begin.  Tandrel "
           "recommends you select <b><i>Match My Printer to My Display</i></b> to build your first "
           "printer and display profiles in one easy step.");
    displayProfiledText =
        tr("Your display is currently profiled.  If you want to build a new printer profile or "
           "optimize an existing printer profile, select <b><i>Profile My Printer</i></b>.");
    oneDisplayDueText =
        tr("Your %1 display requires profiling.  Tandrel recommends you select <b><i>Profile My "
           "Display</i></b> to reprofile this display.");
    twoDisplaysDueText = tr("Your %1 and %2 displays require profiling.  Tandrel recommends you select "
                            "<b><i>Profile My Display</i></b> to reprofile these displays.");
    allDisplaysDueText =
        tr("All your displays require profiling.  Tandrel recommends you select <b><i>Profile "
           "My Display</i></b> to reprofile your displays.");
    // The emphasis ends with the branch's name: the rest of the sentence stays in the normal weight.
    printersOnlyText = tr("You have already profiled your printer(s), but not your display.  Tandrel "
                          "recommends you select <b><i>Profile My Display</i></b> now.");
    ui->lblProfileStatusMessage->setTextFormat(Qt::RichText);
    // The first-time advice stands until showPage chooses one.
    ui->lblProfileStatusMessage->setText(firstTimeText);

    // Nothing in this file shows the warning icon again.
    ui->lblWarningIcon->hide();
    QPixmap logo;
    ControlResourceHelper::loadImagePixmapFromFile(logo, QStringLiteral("TandrelBlue"));
    ui->lblVelkoLogo->setPixmap(logo);
    // The logo keeps its own size; the advice takes the rest of the row.
    ui->lblVelkoLogo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A pixmap that failed to load is null, so the fixed size is set only for a loaded logo.
    // deviceIndependentSize divides by the device pixel ratio, so a high-density image keeps its
    // logical size.
    if (!logo.isNull())
        ui->lblVelkoLogo->setFixedSize(logo.deviceIndependentSize().toSize());
    ui->lblProfileStatusMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui->hboxLayout->setAlignment(ui->lblVelkoLogo, Qt::AlignTop);
    QPixmap warning;
    ControlResourceHelper::loadImagePixmapFromFile(warning, QStringLiteral("warning"));
    ui->lblWarningIcon->setPixmap(warning);

    QFont titleFont = ui->lblPageTitle->font();
    // A pixel size keeps the title 22 pixels high whatever the screen's dots per inch.
    titleFont.setPixelSize(22);
    ui->lblPageTitle->setFont(titleFont);

    for (QToolButton* link : {ui->lblGettingStarted, ui->lblSharing, ui->lblTintrix, ui->Basics})
        link->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::hide);
    ui->btnClose->setDefault(true);
    setWindowModality(Qt::NonModal);
}

QString WelcomeScreenView::statusMessage() const
{
    return ui->lblProfileStatusMessage->text();
}

void WelcomeScreenView::showPage()
{
    // If the stored value differs from the box, setChecked emits stateChanged, and the slot stores
    // that same value back through the model.
    ui->chkShowOnStartup->setChecked(model->shouldShowPage());
    const unsigned char status = model->checkProfileStatus();
    // NothingProfiled keeps the first-time text.
    QString text = firstTimeText;
    if (status == WelcomeScreenModel::DisplaysProfiled ||
        status == WelcomeScreenModel::DisplaysAndPrintersProfiled) {
        // Display names come from the displays themselves: shown as text, never as markup.
        QStringList due = model->getDisplayWithExpiredProfilesNames();
        for (QString& name : due)
            name = name.toHtmlEscaped();
        // Zero due names give the profiled text, one name fills %1, two fill %1 and %2, and three
        // or more give the all-displays text with no names.
        if (due.isEmpty())
            text = displayProfiledText;
        else if (due.size() == 1)
            text = oneDisplayDueText.arg(due.at(0));
        else if (due.size() == 2)
            text = twoDisplaysDueText.arg(due.at(0), due.at(1));
        else
            text = allDisplaysDueText;
    } else if (status == WelcomeScreenModel::PrintersProfiled) {
        text = printersOnlyText;
    }
    ui->lblProfileStatusMessage->setText(text);
    show();
}

void WelcomeScreenView::on_chkShowOnStartup_stateChanged(int state)
{
    // Only Qt::Checked stores true; any other state stores false.
    model->setShowWelcomeScreen(state == Qt::Checked);
}

void WelcomeScreenView::openHelpPage(const QString& pageKey)
{
    // Without utilities the four links do nothing.
    if (!utilities)
        return;
    // The key begins with '&' and is appended as it stands, so it joins whatever query the help
    // URL already ends with.
    ControlResourceHelper::launchBrowser(utilities->getHelpUrl() + pageKey);
}

void WelcomeScreenView::on_lblGettingStarted_clicked()
{
    openHelpPage(QStringLiteral("&page=GS_index"));
}

void WelcomeScreenView::on_lblSharing_clicked()
{
    openHelpPage(QStringLiteral("&page=DC_index"));
}

void WelcomeScreenView::on_lblTintrix_clicked()
{
    openHelpPage(QStringLiteral("&page=TX_index"));
}

void WelcomeScreenView::on_Basics_clicked()
{
    openHelpPage(QStringLiteral("&page=BM_index"));
}
