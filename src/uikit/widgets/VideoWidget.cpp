/*
 * Builds a help-video link from a designer form: a flat icon button dressed with four state
 * pictures, and a label whose text is made into a rich-text link. A click on the button and a link
 * activation on the label both run onActivateLink, which asks ControlResourceHelper to play
 * videoName. Each show of the widget passes it to ControlResourceHelper::offerVideo. videoName is
 * read only at show and click time, never in the constructor, so it can be set after construction.
 */
#include "VideoWidget.h"

#include "ControlResourceHelper.h"
#include "ui_VideoLinkWidget.h"

#include <QIcon>

VideoWidget::VideoWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::VideoLinkWidget>())
{
    ui->setupUi(this);

    QPixmap normal;
    QPixmap disabled;
    QPixmap pressed;
    QPixmap hover;
    ControlResourceHelper::loadImagePixmapFromFile(normal, QStringLiteral("Btn_MovieHelp"));
    ControlResourceHelper::loadImagePixmapFromFile(disabled, QStringLiteral("Btn_MovieHelpDis"));
    ControlResourceHelper::loadImagePixmapFromFile(pressed, QStringLiteral("Btn_MovieHelpPr"));
    ControlResourceHelper::loadImagePixmapFromFile(hover, QStringLiteral("Btn_MovieHelpHov"));
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
    icon.addPixmap(pressed, QIcon::Active, QIcon::Off);
    icon.addPixmap(hover, QIcon::Selected, QIcon::Off);

    ui->lblButtonIcon->setFlat(true);
    ui->lblButtonIcon->setIcon(icon);
    // Both the icon and the fixed button size come from the normal picture, and the flat style
    // draws no frame around it.
    ui->lblButtonIcon->setIconSize(normal.size());
    ui->lblButtonIcon->setFixedSize(normal.size());

    ui->lblLabel->setTextFormat(Qt::RichText);
    // The href value is never read: onActivateLink takes no argument, so the anchor only makes the
    // form's text clickable.
    ui->lblLabel->setText(QStringLiteral("<a href=\"link\">") + ui->lblLabel->text() +
                          QStringLiteral("</a>"));

    // The button shows only a picture: a screen reader reads what it does.
    ui->lblButtonIcon->setAccessibleName(tr("Play the video instructions"));

    connect(ui->lblButtonIcon, &QPushButton::clicked, this, &VideoWidget::onActivateLink);
    connect(ui->lblLabel, &QLabel::linkActivated, this, &VideoWidget::onActivateLink);
}

VideoWidget::~VideoWidget() = default;

QPushButton* VideoWidget::iconButton() const
{
    return ui->lblButtonIcon;
}

QLabel* VideoWidget::linkLabel() const
{
    return ui->lblLabel;
}

void VideoWidget::showEvent(QShowEvent* event)
{
    // Runs on every show before the base handling, so the offer always uses the current videoName.
    ControlResourceHelper::getInstance()->offerVideo(*this, videoName);
    QWidget::showEvent(event);
}

void VideoWidget::onActivateLink()
{
    ControlResourceHelper::getInstance()->launchMediaPlayer(videoName);
}
