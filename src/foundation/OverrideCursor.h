#pragma once

#include <QObject>

// A scoped busy cursor: while the object lives, the application shows the given cursor shape.
// Objects nest like the toolkit's override-cursor stack.
class OverrideCursor : public QObject
{
    Q_OBJECT

public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor() override;
};
