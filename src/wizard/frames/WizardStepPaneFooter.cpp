/*
 * Footer bar of a wizard page. The constructor sets the four buttons' icons, makes Next the
 * default button, shows the logo and lays a scaled background image beneath the form. Button
 * clicks leave as the footer's own signals. The setters let the page view enable Back and Next,
 * rename Next and hide Home.
 */
#include "WizardStepPaneFooter.h"

#include "ControlResourceHelper.h"
#include "Utilities.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// A picture that fails to load is left out of the icon, so that mode falls back to whatever QIcon
// makes of the other picture.
void setButtonIcon(QPushButton* button, const QString& enabledPicture, const QString& disabledPicture)
{
    QPixmap enabled;
    QPixmap disabled;
    ControlResourceHelper::loadImagePixmapFromFile(enabled, enabledPicture);
    ControlResourceHelper::loadImagePixmapFromFile(disabled, disabledPicture);
    QIcon icon;
    if (!enabled.isNull())
        icon.addPixmap(enabled, QIcon::Normal);
    if (!disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(40, 40));
}

} // namespace

WizardStepPaneFooter::WizardStepPaneFooter(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    setButtonIcon(ui.btnHome, QStringLiteral("IconHomeEnabled"), QStringLiteral("IconHomeDisabled"));
    setButtonIcon(ui.btnHelp, QStringLiteral("IconHelpEnabled"), QStringLiteral("IconHelpDisabled"));
    setButtonIcon(ui.btnNext, QStringLiteral("IconNextEnabled"), QStringLiteral("IconNextDisabled"));
    setButtonIcon(ui.btnPrevious, QStringLiteral("IconBackEnabled"), QStringLiteral("IconBackDisabled"));
    ui.btnNext->setDefault(true);
    // The Help button gets a translated label only under TandrelScreen.
    if (Utilities::appFlavor() == TandrelScreen)
        ui.btnHelp->setText(tr("Help"));

    QPixmap logo;
    ControlResourceHelper::loadImagePixmapFromFile(logo, QStringLiteral("FooterLogo"));
    if (!logo.isNull())
        ui.lblLogo->setPixmap(logo);

    // Lowered beneath the form's widgets. The size here may not be the final one, so resizeEvent
    // keeps the label covering the whole footer.
    mBackground = new QLabel(this);
    QPixmap background;
    ControlResourceHelper::loadImagePixmapFromFile(background, QStringLiteral("FooterBackground"));
    mBackground->setPixmap(background);
    mBackground->setScaledContents(true);
    mBackground->setGeometry(0, 0, width(), height());
    mBackground->lower();

    registerListeners();
}

WizardStepPaneFooter::~WizardStepPaneFooter() = default;

void WizardStepPaneFooter::registerListeners()
{
    // Unique: a repeated call must not double Home, Help, Next or Back.
    const auto unique = Qt::UniqueConnection;
    connect(ui.btnPrevious, &QPushButton::clicked, this, &WizardStepPaneFooter::sgPreviousPageClicked,
            unique);
    connect(ui.btnNext, &QPushButton::clicked, this, &WizardStepPaneFooter::sgNextPageClicked, unique);
    connect(ui.btnHelp, &QPushButton::clicked, this, &WizardStepPaneFooter::sgHelpButtonClicked, unique);
    connect(ui.btnHome, &QPushButton::clicked, this, &WizardStepPaneFooter::sgHomeButtonClicked, unique);
}

void WizardStepPaneFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Example: a footer resized to 800 by 60 gets an 800 by 60 background at its origin.
    mBackground->setGeometry(0, 0, event->size().width(), event->size().height());
}

void WizardStepPaneFooter::setIsNextButtonEnabled(bool enabled)
{
    ui.btnNext->setEnabled(enabled);
}

void WizardStepPaneFooter::setIsPreviousButtonEnabled(bool enabled)
{
    ui.btnPrevious->setEnabled(enabled);
}

void WizardStepPaneFooter::setNextButtonText(const QString& text)
{
    ui.btnNext->setText(text);
}

void WizardStepPaneFooter::setNextButtonDefault(bool isDefault)
{
    ui.btnNext->setDefault(isDefault);
}

void WizardStepPaneFooter::setIsHomeButtonVisible(bool visible)
{
    ui.btnHome->setVisible(visible);
}

// The text is ignored: the footer shows no step number.
void WizardStepPaneFooter::setStepNumberText(const QString&) {}
