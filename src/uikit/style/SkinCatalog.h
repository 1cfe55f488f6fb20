#pragma once

#include <QString>
#include <QStringList>

// Names of the skin: the skinned components, their state rows and parts, and the picture files
// the style loads. Shared by the style, the "skin.cfg" reader and the skin generator.
class SkinCatalog
{
public:
    SkinCatalog() = delete;

    enum Component
    {
        Button = 0,
        ButtonSmall,
        TabsLarge,
        TabsSmall,
        FrameThin,
        TextField,
        ScrollBar,
        FrameLarge,
        PatchScanSelector,
        RoundShadowFrame,
        SquareShadowFrame,
        ButtonGlow,
        ComponentCount
    };

    enum NineSlicePart
    {
        TL = 0,
        T,
        TR,
        R,
        BR,
        B,
        BL,
        L,
        Fill,
        NineSliceCount
    };

    enum TabPart
    {
        IIL = 9,
        IL,
        IT,
        IR,
        IIR,
        TabPartCount
    };

    enum ScrollBarPart
    {
        Button1 = 0,
        ButtonIcon1,
        TrackCap1,
        TrackEnd1,
        Track,
        TrackEnd2,
        TrackCap2,
        Button2,
        ButtonIcon2,
        ThumbCap1,
        Thumb,
        ThumbCap2,
        ScrollBarPartCount
    };

    enum ButtonRow
    {
        Enabled = 0,
        Disabled,
        EnabledPressed,
        EnabledHover,
        DisabledPressed
    };

    // Out-of-range arguments answer an empty word or a count of 0.
    static QString componentWord(int component);
    static int rowCount(int component);
    static QString rowWord(int component, int row);
    static int partCount(int component);
    static QString partWord(int component, int part);
    // Component word + row word + part word + ".png".
    static QString fileName(int component, int row, int part);
    // Every picture file of the image table, component by component.
    static QStringList tableFileNames();

    static const char* const RadioOn;
    static const char* const RadioOff;
    static const char* const RadioOnDisabled;
    static const char* const RadioOffDisabled;
    static const char* const CheckboxPressed;
    static const char* const CheckboxHover;
    static const char* const Checkbox;
    static const char* const ProgressGroove;
    static const char* const ProgressIndicator;
    static QStringList singleFileNames();

    static const char* const ConfigFileName;
};
