/*
 * Fills a WidgetSheet with sample widgets, one section per kind of control and one cell per state
 * the style draws differently. Small factories create each widget on the heap, and state helpers
 * return the same pointer, so calls nest, as in disabled(checked(button(...))). Every cell gets a
 * fresh widget, because the sheet places and takes over each one. Elements that no stock widget
 * shows become painted cells that call the style's drawPrimitive directly, with a hand-built
 * option. The style must therefore outlive the sheet's painting.
 */
#include "StyleSections.h"

#include "GaldraStyle.h"
#include "WidgetSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Returns the widget it was given, so it can wrap a factory call inside a cell list.
template <typename W>
W* disabled(W* widget)
{
    widget->setEnabled(false);
    return widget;
}

template <typename W>
W* hovered(W* widget)
{
    // There is no real pointer to hover. A style option filled from this widget reports mouse-over
    // while the attribute is set.
    widget->setAttribute(Qt::WA_UnderMouse);
    return widget;
}

QPushButton* button(const QString& text)
{
    return new QPushButton(text);
}

QPushButton* pressed(QPushButton* widget)
{
    // Shows the sunken state without any click.
    widget->setDown(true);
    return widget;
}

QPushButton* checked(QPushButton* widget)
{
    // The button must be made checkable first, or setChecked has no effect.
    widget->setCheckable(true);
    widget->setChecked(true);
    return widget;
}

QComboBox* combo(bool editable = false)
{
    auto* box = new QComboBox;
    box->addItems({"Display 1 (built-in)", "Display 2", "Projector"});
    box->setEditable(editable);
    return box;
}

QCheckBox* checkBox(Qt::CheckState state)
{
    auto* box = new QCheckBox("Ambient light");
    // Tristate is turned on only for the partly-checked sample, and before the state is set, so
    // that sample can hold the middle state while the others stay two-state.
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
    return box;
}

QRadioButton* radio(bool on)
{
    auto* button = new QRadioButton("Native white");
    button->setChecked(on);
    return button;
}

QTabBar* tabBar(QTabBar::Shape shape, const QStringList& tabs, int current)
{
    auto* bar = new QTabBar;
    bar->setShape(shape);
    // With no base line and no expanding, each tab keeps its own width and only the tab pieces are
    // drawn.
    bar->setDrawBase(false);
    // Every tab in full, no scroll buttons.
    bar->setUsesScrollButtons(false);
    bar->setExpanding(false);
    for (const QString& tab : tabs)
        bar->addTab(tab);
    // The index picks the tab drawn as selected; with 1 in the triangular bar, that is "Printer".
    bar->setCurrentIndex(current);
    return bar;
}

QTabWidget* tabWidget(QTabWidget::TabPosition position)
{
    auto* tabs = new QTabWidget;
    tabs->setTabPosition(position);
    for (const char* title : {"Target", "Advanced", "History"}) {
        auto* page = new QLabel(QStringLiteral("Contents of %1").arg(QLatin1String(title)));
        page->setAlignment(Qt::AlignCenter);
        tabs->addTab(page, QLatin1String(title));
    }
    // North tabs sit above a wide, short page. West tabs run down the side, so that page is
    // narrower and taller.
    tabs->setFixedSize(position == QTabWidget::North ? QSize(520, 150) : QSize(320, 230));
    return tabs;
}

// Width is fixed so that bars with different values line up. A range of 0 to 0 makes QProgressBar
// show its busy animation, and 5 to 5 gives a range of one value.
QProgressBar* progress(int minimum, int maximum, int value)
{
    auto* bar = new QProgressBar;
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setFixedWidth(220);
    return bar;
}

QScrollBar* scrollBar(Qt::Orientation orientation, int value)
{
    auto* bar = new QScrollBar(orientation);
    bar->setRange(0, 100);
    // A page step of 25 in a range of 0 to 100 sets how long the handle is drawn against the
    // groove.
    bar->setPageStep(25);
    bar->setValue(value);
    if (orientation == Qt::Horizontal)
        bar->setFixedWidth(220);
    else
        bar->setFixedHeight(140);
    return bar;
}

QFrame* frame(QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* box = new QFrame;
    // Shape and shadow are separate bit fields, combined into one frame style.
    box->setFrameStyle(shape | shadow);
    box->setFixedSize(150, 80);
    return box;
}

QLabel* label(const QString& text, QFrame::Shadow shadow)
{
    auto* line = new QLabel(text);
    // Only the shadow is set; the frame shape stays at QLabel's default.
    line->setFrameShadow(shadow);
    return line;
}

// Wraps one style primitive as a painted cell. element and state are copied into the lambda, but
// style is held by reference. The palette is fetched from the style on every paint. No widget is
// passed to drawPrimitive, so the drawing rests on the option alone.
WidgetSheet::PaintedCell primitive(GaldraStyle& style, const QString& caption,
                                   QStyle::PrimitiveElement element, QStyle::State state,
                                   QSize size = QSize(150, 80))
{
    return {caption, size, [&style, element, state](QPainter& painter, const QRect& rect) {
                // A frame option is used for every element here, including the selector and the
                // default-button glow.
                QStyleOptionFrame option;
                option.rect = rect;
                option.state = state;
                option.palette = style.globalPalette();
                style.drawPrimitive(element, &option, &painter);
            }};
}

} // namespace

void addStyleSections(WidgetSheet& sheet, GaldraStyle& style)
{
    auto* withIcon = button("Apply");
    withIcon->setIcon(style.standardIcon(QStyle::SP_DialogApplyButton));
    auto* flat = button("Flat");
    flat->setFlat(true);
    auto* defaultButton = button("Next");
    defaultButton->setDefault(true);
    auto* narrow = button("ok");
    // Squeezed to a fixed 40 by 14 to show how the style copes with a very small button.
    narrow->setFixedSize(40, 14);
    // Each cell pairs a caption with its own new widget, since one widget cannot fill two cells.
    sheet.addSection("Push buttons", {{"normal", button("Continue")},
                                      {"hover", hovered(button("Continue"))},
                                      {"pressed", pressed(button("Continue"))},
                                      {"checked", checked(button("Continue"))},
                                      {"default (glow)", defaultButton},
                                      {"disabled", disabled(button("Continue"))},
                                      {"disabled checked", disabled(checked(button("Continue")))},
                                      {"icon", withIcon},
                                      {"flat", flat},
                                      {"small", narrow}});

    auto* focused = new QLineEdit("Studio display");
    sheet.addSection("Combo boxes and text fields", {{"combo", combo()},
                                                     {"combo hover", hovered(combo())},
                                                     {"combo disabled", disabled(combo())},
                                                     {"combo editable", combo(true)},
                                                     {"text field", focused},
                                                     {"placeholder",
                                                      [] {
                                                          // An immediately called lambda builds and configures
                                                          // a widget right where the cell list needs it.
                                                          auto* edit = new QLineEdit;
                                                          edit->setPlaceholderText("Profile name");
                                                          return edit;
                                                      }()},
                                                     {"disabled", disabled(new QLineEdit("Read only"))},
                                                     {"spin box", [] {
                                                          auto* spin = new QSpinBox;
                                                          spin->setRange(0, 500);
                                                          spin->setValue(120);
                                                          // The suffix contains a superscript two, written as
                                                          // a Unicode escape.
                                                          spin->setSuffix(" cd/m\u00b2");
                                                          return spin;
                                                      }()}});

    sheet.addSection("Check boxes and radio buttons", {{"unchecked", checkBox(Qt::Unchecked)},
                                                       {"hover", hovered(checkBox(Qt::Unchecked))},
                                                       {"checked", checkBox(Qt::Checked)},
                                                       {"partly", checkBox(Qt::PartiallyChecked)},
                                                       {"disabled", disabled(checkBox(Qt::Unchecked))},
                                                       {"disabled checked", disabled(checkBox(Qt::Checked))},
                                                       {"radio off", radio(false)},
                                                       {"radio on", radio(true)},
                                                       {"radio disabled", disabled(radio(false))},
                                                       {"radio disabled on", disabled(radio(true))}});

    sheet.addSection("Tabs", {{"tab widget (small tabs)", tabWidget(QTabWidget::North)},
                              {"west (pieces turned down the bar)", tabWidget(QTabWidget::West)},
                              {"triangular (large tabs)",
                               tabBar(QTabBar::TriangularNorth, {"Display", "Printer", "Projector"}, 1)},
                              {"one tab", tabBar(QTabBar::RoundedNorth, {"Only"}, 0)},
                              {"disabled", disabled(tabBar(QTabBar::RoundedNorth, {"First", "Second"}, 0))}});

    sheet.addSection("Progress bars", {{"0 %", progress(0, 100, 0)},
                                       {"45 %", progress(0, 100, 45)},
                                       {"100 %", progress(0, 100, 100)},
                                       {"busy", progress(0, 0, 0)},
                                       {"one-value range", progress(5, 5, 5)},
                                       {"disabled", disabled(progress(0, 100, 60))}});

    auto* list = new QListWidget;
    list->addItems({"Studio display", "Laptop panel", "Projector", "Proof printer", "Office printer",
                    "Second display", "Photo printer"});
    list->setCurrentRow(1);
    list->setFixedSize(200, 110);
    auto* text = new QTextEdit("Measured white point 6480 K, luminance 119.6 cd/m\u00b2.");
    text->setFixedSize(200, 110);
    sheet.addSection("Scroll bars and scrolled views", {{"horizontal", scrollBar(Qt::Horizontal, 30)},
                                                        {"vertical", scrollBar(Qt::Vertical, 60)},
                                                        {"disabled", disabled(scrollBar(Qt::Horizontal, 0))},
                                                        {"list", list},
                                                        {"text", text}});

    sheet.addSection("Frames", {{"styled panel (thin)", frame(QFrame::StyledPanel, QFrame::Plain)},
                                {"sunken frame (round shadow)", frame(QFrame::Box, QFrame::Sunken)},
                                {"group box", [] {
                                     auto* group = new QGroupBox("Options");
                                     group->setFixedSize(150, 80);
                                     return group;
                                 }()}});

    // off carries State_Raised but not State_Enabled, so the style draws these cells as disabled.
    const QStyle::State on = QStyle::State_Enabled;
    const QStyle::State off = QStyle::State(QStyle::State_Raised);
    // This group box is passed as the widget argument to drawPrimitive so that the style can read
    // its settings, such as its right alignment. It is never placed in a cell.
    QGroupBox* rightAligned = new QGroupBox;
    rightAligned->setAlignment(Qt::AlignRight);
    sheet.addPainted(
        "Custom frames (drawn through the style)",
        {primitive(style, "patch-scan selector", GaldraStyle::PE_PatchScanSelector, on, QSize(60, 150)),
         primitive(style, "selector disabled", GaldraStyle::PE_PatchScanSelector, off, QSize(60, 150)),
         primitive(style, "round shadow", GaldraStyle::PE_RoundShadowFrame, on),
         primitive(style, "round shadow disabled", GaldraStyle::PE_RoundShadowFrame, off),
         primitive(style, "square shadow", GaldraStyle::PE_SquareShadowFrame, on),
         primitive(style, "square shadow disabled", GaldraStyle::PE_SquareShadowFrame, off),
         {"large frame", QSize(150, 80),
          [&style, rightAligned](QPainter& painter, const QRect& rect) {
              QStyleOptionFrame option;
              option.rect = rect;
              option.state = QStyle::State_Enabled;
              style.drawPrimitive(QStyle::PE_Frame, &option, &painter, rightAligned);
          }},
         primitive(style, "default glow", QStyle::PE_FrameDefaultButton, on, QSize(120, 36)),
         primitive(style, "glow disabled", QStyle::PE_FrameDefaultButton, off, QSize(120, 36))});
    // Parented to the sheet so that it goes with it.
    rightAligned->setParent(sheet.page());
    // Hidden explicitly after reparenting; otherwise showing the page in save would show it too,
    // as a stray child at the page's corner.
    rightAligned->hide();

    auto* disabledLabel = label("Disabled text", QFrame::Plain);
    disabledLabel->setEnabled(false);
    sheet.addSection("Labels", {{"heading (sunken)", label("Calibrate your display", QFrame::Sunken)},
                                {"body", label("Place the instrument on the screen.", QFrame::Plain)},
                                {"small print (raised)", label("Takes about five minutes.", QFrame::Raised)},
                                {"disabled", disabledLabel}});
}
