#pragma once

#include <QObject>
#include <QString>

// Names that folder names, log file names and message-box titles are built from.
class Customization : public QObject
{
    Q_OBJECT

public:
    // Made on first use, after start-up has installed the translator, and never destroyed.
    static Customization* instance();

    QString applicationName;
    QString companyName;

private:
    Customization();
};
