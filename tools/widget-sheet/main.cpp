// Renders every element of the application style, in each state, to PNG pictures for review:
//   widget-sheet <folder>   writes <folder>/style.png
// Further pages: write a function like addStyleSections for them and save another WidgetSheet below.
#include "GaldraStyle.h"
#include "StyleSections.h"
#include "WidgetSheet.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("widget-sheet");

    // A desktop's usual point-sized font, which the style turns into its own; the offscreen platform has
    // none.
    QApplication::setFont(QFont(QStringLiteral("Arial"), 10));
    auto* style = new GaldraStyle;
    QApplication::setStyle(style);
    // A quarter pulse: default buttons show their glow at full strength.
    for (int tick = 0; tick < 15; ++tick)
        style->onGlowTimerUpdate();

    WidgetSheet sheet(QStringLiteral("Application style"));
    addStyleSections(sheet, *style);
    const QString path = folder + QStringLiteral("/style.png");
    if (!sheet.save(path)) {
        std::fprintf(stderr, "widget-sheet: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("widget-sheet: %s\n", qPrintable(path));
    return 0;
}
