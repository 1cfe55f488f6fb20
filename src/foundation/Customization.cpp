/*
 * Makes the one Customization lazily, with a translated application name and a fixed company name.
 */
#include "Customization.h"

Customization* Customization::instance()
{
    static Customization* const theInstance = new Customization;
    return theInstance;
}

Customization::Customization() : applicationName(tr("TandrelStudio")), companyName(QStringLiteral("Varnholt"))
{
}
