/*
 * Pushes the shape onto the application's override-cursor stack on construction and pops it on
 * destruction.
 */
#include "OverrideCursor.h"

#include <QApplication>
#include <QCursor>

OverrideCursor::OverrideCursor(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(QCursor(shape));
}

OverrideCursor::~OverrideCursor()
{
    QApplication::restoreOverrideCursor();
}
