#pragma once

#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// Small pieces the full-screen pre-adjustment views build their indicator windows from.
namespace PreCalViewSupport {

// A word-wrapped label in white, for the black indicator window.
QLabel* whiteLabel(const QString& text, QWidget* parent);
// The indicator window grown or shrunk to what its texts need now.
void fitIndicator(QWidget* window);
// The named picture of the Images folder; an empty picture for an empty name.
QPixmap monitorPicture(const QString& name);

} // namespace PreCalViewSupport
