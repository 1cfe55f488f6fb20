#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Renders the profiling page's patch window (a patch with its status line), the display save page in each
// of its states (name entry, building, complete, error) and the before-and-after page with a sample
// picture; save() takes each picture and its name. Nothing is measured and the machine's display is left
// alone.
void renderDisplayMeasuringPages(const std::function<bool(const QImage&, const QString&)>& save);
