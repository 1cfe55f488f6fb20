#pragma once

#include "SkinCatalog.h"

#include <QPalette>
#include <QString>

#include <array>

class QByteArray;
class QIODevice;

// The colours and tab insets of a skin, read from its "skin.cfg" text file.
//
// Lines are split at blanks only. "palette <spec> <r> <g> <b>" sets a colour of the global palette;
// "<component> palette <spec> <r> <g> <b>" one of the component's palette; "<component> encroachment <n>"
// the component's inset. Anything else is ignored, so a damaged file only loses its damaged lines.
class SkinConfig
{
public:
    // Longest line read at once; a longer line is read in pieces, each taken as a line of its own.
    static constexpr int MaxLineLength = 1023;
    // A skin file is a few kilobytes; anything far larger is not one.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    SkinConfig();

    // Reads the file; a file that cannot be opened, or is no regular file (a FIFO would block start-up),
    // changes nothing and answers false.
    bool readFile(const QString& path);
    // Reads lines until the device has no more.
    void read(QIODevice& device);
    // One line as read from the file, line end included.
    void readLine(const QByteArray& line);

    // Applies one colour line: a group and role word such as "normal-window", "disabled_buttontext" or
    // "text", and the red, green and blue tokens. Answers false, leaving the palette as it was, when the
    // word names no role or a number is outside 0 to 255.
    static bool addPaletteItem(QPalette& palette, const QString& roleWord, const QString& red,
                               const QString& green, const QString& blue);

    const QPalette& globalPalette() const { return m_globalPalette; }
    // The empty palette stands in for a component out of range.
    const QPalette& componentPalette(int component) const;
    // 0 for a component out of range or not set.
    int encroachment(int component) const;

private:
    QPalette m_globalPalette;
    std::array<QPalette, SkinCatalog::ComponentCount> m_componentPalettes;
    std::array<int, SkinCatalog::ComponentCount> m_encroachments{};
    QPalette m_outOfRange;
};
