#pragma once

#include <QAccessible>

class QWidget;

// Gives a widget of one of our own classes the role assistive technology should see: top-level
// windows as windows or dialogs (a plain QWidget is exposed as a container), titles as headings.
// Qt's own interfaces come first for Qt's classes, so the role applies to our subclasses only.
class AccessibleRole
{
public:
    AccessibleRole() = delete;

    static void set(QWidget& widget, QAccessible::Role role);
};
