#pragma once

#include <QCoreApplication>
#include <QString>

// The update framework's texts, translated in their own context.
inline QString ambrelText(const char* text)
{
    return QCoreApplication::translate("Ambrel", text);
}
