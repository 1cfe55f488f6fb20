#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Renders the full-screen projector aiming view (white with the bar along the top edge, the advice to aim
// lower, the projection not found) and the native white view, at the main window's size; save() takes each
// picture and its name. Nothing is measured.
void renderAimingAndWhitePages(const std::function<bool(const QImage&, const QString&)>& save);
