/*
 * Builds the names of the skin's picture files from word tables indexed by the enum values of
 * SkinCatalog. A table name joins a component word, a row word and a part word; for example,
 * TabsLarge, row 0 and IT make "TabsLargeEnabledIT.png". rowCount and partCount decide which rows
 * and parts each component has, and the word functions check their arguments against those counts.
 * tableFileNames walks components, rows and parts in that order, and singleFileNames lists the
 * loose pictures outside the table.
 */
#include "SkinCatalog.h"

#include <array>

namespace {

// Indexed by Component, so the order must follow the enum; the array length is tied to
// ComponentCount.
const std::array<const char*, SkinCatalog::ComponentCount> COMPONENT_WORDS = {
    "Button",    "ButtonSmall", "TabsLarge",         "TabsSmall",        "FrameThin",         "TextField",
    "ScrollBar", "FrameLarge",  "PatchScanSelector", "RoundShadowFrame", "SquareShadowFrame", "ButtonGlow"};

// Only Button and ButtonSmall use these five rows, in ButtonRow order. ScrollBar's two rows are
// its orientations, and every other component uses PLAIN_ROWS.
const std::array<const char*, 5> BUTTON_ROWS = {"Enabled", "Disabled", "EnabledPressed", "EnabledHover",
                                                "DisabledPressed"};
const std::array<const char*, 2> PLAIN_ROWS = {"Enabled", "Disabled"};
const std::array<const char*, 2> SCROLL_BAR_ROWS = {"H", "V"};

// The first nine words follow NineSlicePart and serve every nine-slice component, because
// partCount stops those components below index 9. The last five, from IIL at 9, are reached only
// by the two tab components.
const std::array<const char*, SkinCatalog::TabPartCount> TAB_PARTS = {
    "TL", "T", "TR", "R", "BR", "B", "BL", "L", "Fill", "IIL", "IL", "IT", "IR", "IIR"};
const std::array<const char*, SkinCatalog::ScrollBarPartCount> SCROLL_BAR_PARTS = {
    "Button1",   "ButtonIcon1", "TrackCap1",   "TrackEnd1", "Track", "TrackEnd2",
    "TrackCap2", "Button2",     "ButtonIcon2", "ThumbCap1", "Thumb", "ThumbCap2"};

bool validComponent(int component)
{
    return component >= 0 && component < SkinCatalog::ComponentCount;
}

} // namespace

const char* const SkinCatalog::RadioOn = "Radiobutton_ON.png";
const char* const SkinCatalog::RadioOff = "Radiobutton_OFF.png";
const char* const SkinCatalog::RadioOnDisabled = "Radiobutton_ONDisabled.png";
const char* const SkinCatalog::RadioOffDisabled = "Radiobutton_OFFDisabled.png";
const char* const SkinCatalog::CheckboxPressed = "Checkbox_Pr.png";
const char* const SkinCatalog::CheckboxHover = "Checkbox_Hov.png";
const char* const SkinCatalog::Checkbox = "Checkbox.png";
const char* const SkinCatalog::ProgressGroove = "ProgressbarGroove.png";
const char* const SkinCatalog::ProgressIndicator = "ProgressbarIndicator.png";
const char* const SkinCatalog::ConfigFileName = "skin.cfg";

QString SkinCatalog::componentWord(int component)
{
    return validComponent(component) ? QString::fromLatin1(COMPONENT_WORDS[component]) : QString();
}

int SkinCatalog::rowCount(int component)
{
    if (!validComponent(component))
        return 0;
    return component == Button || component == ButtonSmall ? int(BUTTON_ROWS.size()) : 2;
}

QString SkinCatalog::rowWord(int component, int row)
{
    // rowCount answers 0 for an invalid component, so this single test also rejects a bad
    // component.
    if (row < 0 || row >= rowCount(component))
        return QString();
    if (component == Button || component == ButtonSmall)
        return QString::fromLatin1(BUTTON_ROWS[row]);
    if (component == ScrollBar)
        return QString::fromLatin1(SCROLL_BAR_ROWS[row]);
    return QString::fromLatin1(PLAIN_ROWS[row]);
}

int SkinCatalog::partCount(int component)
{
    if (!validComponent(component))
        return 0;
    if (component == TabsLarge || component == TabsSmall)
        return TabPartCount;
    if (component == ScrollBar)
        return ScrollBarPartCount;
    return NineSliceCount;
}

QString SkinCatalog::partWord(int component, int part)
{
    if (part < 0 || part >= partCount(component))
        return QString();
    if (component == ScrollBar)
        return QString::fromLatin1(SCROLL_BAR_PARTS[part]);
    // Nine-slice and tab components share TAB_PARTS; the count check above keeps a nine-slice part
    // below 9.
    return QString::fromLatin1(TAB_PARTS[part]);
}

QString SkinCatalog::fileName(int component, int row, int part)
{
    const QString rowText = rowWord(component, row);
    const QString partText = partWord(component, part);
    // An empty word means an argument was out of range, and answering an empty name keeps a
    // half-built name such as "Button.png" out of the list.
    if (rowText.isEmpty() || partText.isEmpty())
        return QString();
    return componentWord(component) + rowText + partText + QStringLiteral(".png");
}

QStringList SkinCatalog::tableFileNames()
{
    QStringList names;
    // With the present counts this makes 296 names: 45 for each button component (5 rows of 9
    // parts), 28 for each tab size, 24 for the scroll bar and 18 for each of the other seven
    // components.
    for (int component = 0; component < ComponentCount; ++component) {
        for (int row = 0; row < rowCount(component); ++row) {
            for (int part = 0; part < partCount(component); ++part)
                names.append(fileName(component, row, part));
        }
    }
    return names;
}

QStringList SkinCatalog::singleFileNames()
{
    QStringList names;
    // ConfigFileName is left out of this list; it names the text file, not a picture.
    for (const char* name : {RadioOn, RadioOff, RadioOnDisabled, RadioOffDisabled, CheckboxPressed,
                             CheckboxHover, Checkbox, ProgressGroove, ProgressIndicator})
        names.append(QString::fromLatin1(name));
    return names;
}
