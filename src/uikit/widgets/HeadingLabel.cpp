/*
 * Sets the heading accessible role once, when the label is constructed.
 */
#include "HeadingLabel.h"

#include "AccessibleRole.h"

HeadingLabel::HeadingLabel(QWidget* parent) : QLabel(parent)
{
    AccessibleRole::set(*this, QAccessible::Heading);
}
