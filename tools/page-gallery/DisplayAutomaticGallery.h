#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Renders the automatic display control window (checking, then optimising on a dark patch), the DDC
// failure notice and the two ambient monitoring pages in their states; save() takes each picture and
// its name. No monitor control is touched and nothing is measured.
void renderDisplayAutomaticPages(const std::function<bool(const QImage&, const QString&)>& save);
