#pragma once

#include <QString>
#include <QUrl>

// One version an appcast offers.
struct AmbrelAppcastItem
{
    QString title;
    QString version;            // compared with the running version
    QString shortVersionString; // shown to the user; the version when the appcast gives none
    QUrl downloadPage;          // opened in the browser, http or https only
    QUrl releaseNotes;          // http or https; empty when none
    qint64 length = 0;          // the enclosure's size in bytes, as the appcast states it
};
