#pragma once

#include "SkinConfig.h"

#include <QList>
#include <QPixmap>
#include <QProxyStyle>

#include <array>
#include <map>
#include <vector>

class QPushButton;
class QStyleOptionButton;
class QTimer;

// The application style: push buttons, combo boxes, tabs, frames, text fields, scroll bars, progress bars,
// check boxes and radio buttons painted from the skin pictures in the "Images" folder beside the
// executable, with the palette of its "skin.cfg". Everything without a picture is left to Fusion.
class GaldraStyle : public QProxyStyle
{
    Q_OBJECT

public:
    enum DrawnComponent
    {
        Button = SkinCatalog::Button,
        ButtonSmall = SkinCatalog::ButtonSmall,
        TabsLarge = SkinCatalog::TabsLarge,
        TabsSmall = SkinCatalog::TabsSmall,
        FrameThin = SkinCatalog::FrameThin,
        TextField = SkinCatalog::TextField,
        ScrollBar = SkinCatalog::ScrollBar,
        FrameLarge = SkinCatalog::FrameLarge,
        PatchScanSelector = SkinCatalog::PatchScanSelector,
        RoundShadowFrame = SkinCatalog::RoundShadowFrame,
        SquareShadowFrame = SkinCatalog::SquareShadowFrame,
        ButtonGlow = SkinCatalog::ButtonGlow
    };

    // Elements and metrics the program's own widgets draw and place their content with.
    static constexpr PrimitiveElement PE_PatchScanSelector = PrimitiveElement(PE_CustomBase + 4);
    static constexpr PrimitiveElement PE_RoundShadowFrame = PrimitiveElement(PE_CustomBase + 5);
    static constexpr PrimitiveElement PE_SquareShadowFrame = PrimitiveElement(PE_CustomBase + 6);
    static constexpr PixelMetric PM_PatchScanSelectorTop = PixelMetric(PM_CustomBase + 2);
    static constexpr PixelMetric PM_PatchScanSelectorBottom = PixelMetric(PM_CustomBase + 3);
    static constexpr PixelMetric PM_PatchScanSelectorLeft = PixelMetric(PM_CustomBase + 4);
    static constexpr PixelMetric PM_PatchScanSelectorRight = PixelMetric(PM_CustomBase + 5);

    // The skin of the Images folder beside the executable.
    GaldraStyle();
    // The skin of another folder (tools and tests); the folder ends with "/".
    explicit GaldraStyle(const QString& imagesFolder);
    ~GaldraStyle() override;

    void polish(QWidget* widget) override;
    void polish(QApplication* application) override;
    void polish(QPalette& palette) override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    // Message-box icons are the skin's own; dialog buttons and other stock icons carry none.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // The text moved 3 pixels right and 2 down in the palette's Dark colour, drawn under the text itself.
    virtual void drawItemTextShadow(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                    bool enabled, const QString& text,
                                    QPalette::ColorRole textRole = QPalette::NoRole) const;

    // The picture of a component's part for a widget state; the empty picture when there is none.
    const QPixmap& getImageFor(int component, QStyle::State state, int part) const;
    // Paints a nine-slice component over the option's rectangle, in the option's state.
    void drawBorder(QPainter* painter, DrawnComponent component, const QStyleOption* option) const;

    const QString& imagesFolder() const { return m_imagesFolder; }
    const QPalette& globalPalette() const { return m_config.globalPalette(); }
    const QPalette& componentPalette(int component) const { return m_config.componentPalette(component); }
    int encroachment(int component) const { return m_config.encroachment(component); }
    double glowLevel() const { return m_glowLevel; }
    const QList<QPushButton*>& polishedPushButtons() const { return m_pushButtons; }

public slots:
    void onGlowTimerUpdate();
    void onDefaultButtonDestroyed(QObject* object);

private:
    // A component's pictures, read when the component is first drawn or measured.
    void loadImageSet(int component) const;
    QPixmap loadPicture(const QString& fileName) const;
    // A picture of its own (SkinCatalog's single files), read on first use.
    const QPixmap& singlePicture(const char* fileName) const;

    // The table entry itself, whatever the state; the empty picture when absent.
    const QPixmap& imageAt(int component, int row, int part) const;
    // Row 0 corner sizes as the nine-slice painter uses them.
    int topHeight(int component) const;
    int bottomHeight(int component) const;
    int leftWidth(int component) const;
    int rightWidth(int component) const;

    // The default button (Next, Finish, OK) is filled with the accent and written in white.
    static bool isFilledDefault(const QStyleOptionButton& button);
    void drawDefaultPanel(QPainter* painter, const QStyleOptionButton& button, bool small) const;
    // The accent ring that shows which control has the keyboard focus.
    void drawFocusRing(QPainter* painter, const QRect& rect, const QPalette& palette) const;
    void drawPushButtonLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawTabShape(const QStyleOption* option, QPainter* painter) const;
    void drawTabLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawProgressBar(const QStyleOption* option, QPainter* painter) const;
    void drawComboBoxLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawScrollBarLine(ControlElement element, const QStyleOption* option, QPainter* painter) const;
    void drawScrollBarSlider(const QStyleOption* option, QPainter* painter) const;
    void drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    QRect scrollBarRect(const QStyleOptionComplex* option, SubControl subControl,
                        const QRect& baseRect) const;

    QString m_imagesFolder;
    mutable std::array<std::vector<std::vector<QPixmap>>, SkinCatalog::ComponentCount> m_images;
    mutable std::array<bool, SkinCatalog::ComponentCount> m_imageSetLoaded{};
    // Keyed by the catalogue's name constants; a map keeps references to its entries valid.
    mutable std::map<const char*, QPixmap> m_singlePictures;
    QPixmap m_emptyPicture;
    SkinConfig m_config;

    double m_glowLevel = 0.0;
    double m_glowPhase = 0.0;
    double m_glowStep = 0.0;
    QTimer* m_glowTimer = nullptr;
    QList<QPushButton*> m_pushButtons;
    QStyle* m_commonStyle = nullptr;
};
