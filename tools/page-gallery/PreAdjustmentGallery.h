#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Renders the full-screen pre-adjustment pages with their indicator window in their main states: the
// clip test measuring, the maximum-contrast instruction (with and without a contrast control), the
// contrast meter asking for less, more and content, the brightness page measuring and its meter with the
// luminance panel. Nothing is measured; the states come from the models' own signals.
void renderPreAdjustmentPages(const std::function<bool(const QImage&, const QString&)>& save);
