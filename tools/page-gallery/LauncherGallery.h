#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Renders the main window (over a test start page and a standard test page), the welcome dialog with
// each of its advice texts and the about box of an edition; save() takes each picture and its name.
void renderLauncherWindows(int edition, const std::function<bool(const QImage&, const QString&)>& save);
