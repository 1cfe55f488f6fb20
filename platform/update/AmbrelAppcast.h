#pragma once

#include "AmbrelAppcastItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reads an appcast: RSS 2.0 whose items carry an enclosure with the framework's version attributes.
class AmbrelAppcast
{
public:
    static const char* const NAMESPACE_URI;

    // False with `error` set when the document is not well-formed XML or not an RSS feed.
    // Items without a version or without an http(s) download page are left out.
    bool parse(const QByteArray& document, QString* error);

    const QList<AmbrelAppcastItem>& items() const { return mItems; }
    // The item with the highest version; null when there is none.
    const AmbrelAppcastItem* newest() const;

private:
    QList<AmbrelAppcastItem> mItems;
};
