/*
 * Shows a picture and version text in labels from the designer form. The base splash is given an
 * empty pixmap, and the form's labels carry the content.
 */
#include "SplashScreen.h"

#include "ui_SplashScreen.h"

SplashScreen::SplashScreen(const QPixmap& picture, const QString& version)
    : QSplashScreen(QPixmap(), Qt::SplashScreen), ui(std::make_unique<Ui::SplashScreen>())
{
    ui->setupUi(this);
    ui->lblSplashImage->setPixmap(picture);
    ui->lblVersion->setText(version);
}

// Defined here, where Ui::SplashScreen is complete, so the unique_ptr can delete it.
SplashScreen::~SplashScreen() = default;

void SplashScreen::setVersion(const QString& version)
{
    ui->lblVersion->setText(version);
}

QString SplashScreen::version() const
{
    return ui->lblVersion->text();
}
