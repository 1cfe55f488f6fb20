#pragma once

#include <QLabel>

// A label that titles a page or a section: assistive technology reads it as a heading.
class HeadingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HeadingLabel(QWidget* parent = nullptr);
};
