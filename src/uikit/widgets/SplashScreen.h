#pragma once

#include <QPixmap>
#include <QSplashScreen>
#include <QString>

#include <memory>

namespace Ui {
class SplashScreen;
}

// The about box: a picture with the version text on it; a click closes it.
class SplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    SplashScreen(const QPixmap& picture, const QString& version);
    ~SplashScreen() override;

    void setVersion(const QString& version);
    QString version() const;

private:
    std::unique_ptr<Ui::SplashScreen> ui;
};
