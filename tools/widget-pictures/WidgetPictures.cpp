// The pictures of the shared widgets: menu buttons, quality meters, the indicator window's buttons,
// palette marks, the video link and the about box.
#include "PictureSets.h"

namespace pictures {

// Builds one Picture entry per picture file, each holding a name, a base size and a drawing
// lambda. The drawing runs later, when main renders each entry once at 1x and once at 2x. In both
// passes the painter is scaled so that r is always in base-size units. Every lambda therefore has
// to scale its strokes, fonts and insets from r rather than use fixed pixel counts.
PictureList widgetPictures()
{
    std::vector<Picture> list;
    // Each entry's suffix is appended to the base names below, so {"Hover", Look::Hover} yields
    // "PhotoButtonHover" and "PhotoButtonSmallHover".
    const struct
    {
        const char* suffix;
        Look look;
    } menuLooks[] = {{"Normal", Look::Normal}, {"Hover", Look::Hover}, {"Pressed", Look::Pressed}};

    // Each look adds two panels and four kind icons, six pictures in all, so the three looks add
    // eighteen.
    for (const auto& state : menuLooks) {
        // The look is copied into a local so that each lambda captures it by value. The lambdas
        // are called after this function has returned, when state and menuLooks are gone.
        const Look look = state.look;
        list.push_back({QStringLiteral("PhotoButton") + QLatin1String(state.suffix), QSize(445, 119),
                        [look](QPainter& p, const QRectF& r) { drawPanel(p, r, look); }});
        list.push_back({QStringLiteral("PhotoButtonSmall") + QLatin1String(state.suffix), QSize(213, 46),
                        [look](QPainter& p, const QRectF& r) { drawPanel(p, r, look); }});
        // The kind name goes into both the file name and the drawing, as in "PhotoButton" +
        // "Printer" + "Pressed" giving "PhotoButtonPrinterPressed".
        for (const char* kind : {"Display", "Printer", "DisplayPrinter", "Projector"}) {
            // Converted to a QString here so the lambda owns a copy; the const char* loop variable
            // would not outlive the loop.
            const QString kindName = QLatin1String(kind);
            list.push_back(
                {QStringLiteral("PhotoButton") + kindName + QLatin1String(state.suffix), QSize(112, 88),
                 [look, kindName](QPainter& p, const QRectF& r) { drawMenuIcon(p, r, kindName, look); }});
        }
    }

    list.push_back({QStringLiteral("ProfiledButton"), QSize(40, 40),
                    [](QPainter& p, const QRectF& r) { drawPanel(p, r, Look::Normal); }});
    // The inner lambda captures p and r by reference, which is sound only because drawRoundMark
    // receives it while this outer call is still running. The tick width is 12 % of the width, so
    // 2.88 px at 24 px.
    list.push_back({QStringLiteral("GreenCheck"), QSize(24, 24), [](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kSuccess, [&] { drawTick(p, r, Qt::white, r.width() * 0.12); });
                    }});
    list.push_back({QStringLiteral("RedX"), QSize(24, 24), [](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kError, [&] { drawCross(p, r, Qt::white, r.width() * 0.12); });
                    }});

    // The message boxes' icons, in the palette.
    const auto letter = [](QPainter& p, const QRectF& r, const QString& text) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(qRound(r.height() * 0.6));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    };
    // The letter helper captures nothing, so copying it into each lambda costs nothing and keeps
    // no reference to this function's locals.
    list.push_back(
        {QStringLiteral("MessageInformation"), QSize(32, 32), [letter](QPainter& p, const QRectF& r) {
             drawRoundMark(p, r, kAccent, [&] { letter(p, r, QStringLiteral("i")); });
         }});
    list.push_back({QStringLiteral("MessageQuestion"), QSize(32, 32), [letter](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kAccent, [&] { letter(p, r, QStringLiteral("?")); });
                    }});
    // Unlike the other three message icons, the warning is a triangle rather than a round mark.
    list.push_back({QStringLiteral("MessageWarning"), QSize(32, 32),
                    [](QPainter& p, const QRectF& r) { drawWarningTriangle(p, r, kWarning); }});
    // The cross here is 11 % of the width (3.52 px at 32 px), slightly thinner than RedX's 12 %.
    list.push_back({QStringLiteral("MessageError"), QSize(32, 32), [](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kError, [&] { drawCross(p, r, Qt::white, r.width() * 0.11); });
                    }});

    // A step not yet done: a neutral ring, neither a failure nor a success.
    list.push_back({QStringLiteral("PendingMark"), QSize(24, 24), [](QPainter& p, const QRectF& r) {
                        p.setRenderHint(QPainter::Antialiasing);
                        p.setPen(QPen(kSecondary, r.width() * 0.09));
                        p.setBrush(Qt::NoBrush);
                        // At 24 px the inset is 3.36 on each side, leaving a 17.28 px ring. The
                        // pen's half-width of 1.08 px keeps the stroke well inside r.
                        const qreal inset = r.width() * 0.14;
                        p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
                    }});

    // The boolean separates Next (true) from Back (false). Each direction comes in an accent and a
    // disabled colour.
    list.push_back({QStringLiteral("IconNextEnabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawChevron(p, r, kAccent, true); }});
    list.push_back({QStringLiteral("IconNextDisabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawChevron(p, r, kDisabled, true); }});
    list.push_back({QStringLiteral("IconBackEnabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawChevron(p, r, kAccent, false); }});
    list.push_back({QStringLiteral("IconBackDisabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawChevron(p, r, kDisabled, false); }});
    list.push_back({QStringLiteral("IconHomeEnabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawHouse(p, r, kAccent); }});
    list.push_back({QStringLiteral("IconHomeDisabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawHouse(p, r, kDisabled); }});
    list.push_back({QStringLiteral("IconHelpEnabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawQuestion(p, r, kAccent); }});
    list.push_back({QStringLiteral("IconHelpDisabled"), QSize(16, 16),
                    [](QPainter& p, const QRectF& r) { drawQuestion(p, r, kDisabled); }});

    // The track's flag picks vertical (true) or horizontal (false). Each thumb shares its track's
    // thickness: 28 px across for vertical, 24 px high for horizontal.
    list.push_back({QStringLiteral("QualityIndicatorBckgrndV"), QSize(28, 160),
                    [](QPainter& p, const QRectF& r) { drawGaugeTrack(p, r, true); }});
    list.push_back({QStringLiteral("QualityIndicatorThumbV"), QSize(28, 12),
                    [](QPainter& p, const QRectF& r) { drawThumb(p, r); }});
    list.push_back({QStringLiteral("QualityIndicatorBckgrndH"), QSize(200, 24),
                    [](QPainter& p, const QRectF& r) { drawGaugeTrack(p, r, false); }});
    list.push_back({QStringLiteral("QualityIndicatorThumbH"), QSize(12, 24),
                    [](QPainter& p, const QRectF& r) { drawThumb(p, r); }});
    // The frame is 12 px larger in each direction than the 200 by 24 horizontal track.
    list.push_back(
        {QStringLiteral("QualityIndicatorFrameH"), QSize(212, 36), [](QPainter& p, const QRectF& r) {
             p.setPen(QPen(QColor(0x4A, 0x52, 0x61), 1));
             p.setBrush(QColor(0x12, 0x15, 0x1B));
             // The half-pixel inset puts the 1 px pen on pixel centres, so the outline is neither
             // blurred across two pixels nor clipped at the image edge.
             p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
         }});
    // The boolean picks up (true) or down (false); both arrows share one colour.
    list.push_back({QStringLiteral("Arrow1_UP"), QSize(20, 20),
                    [](QPainter& p, const QRectF& r) { drawArrow(p, r, kWarningLight, true); }});
    list.push_back({QStringLiteral("Arrow1_Down"), QSize(20, 20),
                    [](QPainter& p, const QRectF& r) { drawArrow(p, r, kWarningLight, false); }});
    // Drawn the same way as GreenCheck, at 20 px and with a 13 % stroke.
    list.push_back({QStringLiteral("OK2"), QSize(20, 20), [](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kSuccess, [&] { drawTick(p, r, Qt::white, r.width() * 0.13); });
                    }});
    list.push_back(
        {QStringLiteral("RGB"), QSize(36, 36), [](QPainter& p, const QRectF& r) { drawRgb(p, r); }});
    list.push_back({QStringLiteral("Contrast1"), QSize(32, 32),
                    [](QPainter& p, const QRectF& r) { drawContrast(p, r, true); }});
    list.push_back({QStringLiteral("Contrast2"), QSize(32, 32),
                    [](QPainter& p, const QRectF& r) { drawContrast(p, r, false); }});
    list.push_back({QStringLiteral("Brightness1"), QSize(32, 32),
                    [](QPainter& p, const QRectF& r) { drawBrightness(p, r, true); }});
    list.push_back({QStringLiteral("Brightness2"), QSize(32, 32),
                    [](QPainter& p, const QRectF& r) { drawBrightness(p, r, false); }});

    // Three names share one triangle drawing at different sizes. Only the base size differs, so
    // the stroke scales with each.
    list.push_back({QStringLiteral("warning"), QSize(28, 26),
                    [](QPainter& p, const QRectF& r) { drawWarningTriangle(p, r, kWarning); }});
    list.push_back({QStringLiteral("PatchCaution"), QSize(16, 15),
                    [](QPainter& p, const QRectF& r) { drawWarningTriangle(p, r, kWarning); }});
    list.push_back({QStringLiteral("PatchOK"), QSize(16, 16), [](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kSuccess, [&] { drawTick(p, r, Qt::white, r.width() * 0.13); });
                    }});

    // The empty suffix gives the plain name "Btn_MovieHelp" to the normal look. The others become
    // "Btn_MovieHelpDis", "Btn_MovieHelpPr" and "Btn_MovieHelpHov".
    const struct
    {
        const char* suffix;
        Look look;
    } movieLooks[] = {
        {"", Look::Normal}, {"Dis", Look::Disabled}, {"Pr", Look::Pressed}, {"Hov", Look::Hover}};
    for (const auto& state : movieLooks) {
        const Look look = state.look;
        list.push_back({QStringLiteral("Btn_MovieHelp") + QLatin1String(state.suffix), QSize(32, 32),
                        [look](QPainter& p, const QRectF& r) { drawPlayButton(p, r, look); }});
    }

    // The maker's mark in the footer: three overlapping primaries and the name.
    list.push_back(
        {QStringLiteral("FooterLogo"), QSize(132, 28), [](QPainter& p, const QRectF& r) {
             // At a height of 28 px, d is 14 and each circle's radius is 7. The centres fall at
             // (10.5, 10.92), (18.9, 10.92) and (14.7, 17.92). Those are 8.4 px apart, less than
             // the 14 px diameter, so the circles overlap. Their alpha of 200 lets the overlaps
             // blend.
             const qreal d = r.height() * 0.5;
             const QColor primaries[3] = {QColor(0xE0, 0x3E, 0x4A, 200), QColor(0x2D, 0xA4, 0x4E, 200),
                                          QColor(0x1F, 0x6F, 0xEB, 200)};
             const QPointF centres[3] = {{d * 0.75, d * 0.78}, {d * 1.35, d * 0.78}, {d * 1.05, d * 1.28}};
             p.setPen(Qt::NoPen);
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(primaries[i]);
                 p.drawEllipse(centres[i], d * 0.5, d * 0.5);
             }
             QFont name(QStringLiteral("Arial"));
             // int() truncates the size, which here is exactly 14 at a height of 28.
             name.setPixelSize(int(r.height() * 0.5));
             name.setBold(true);
             name.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
             p.setFont(name);
             p.setPen(kText);
             // The text starts at d * 2.1 = 29.4 px, just past the rightmost circle's edge at 18.9
             // + 7 = 25.9 px.
             p.drawText(r.adjusted(d * 2.1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("VARNHOLT"));
         }});

    list.push_back({QStringLiteral("AboutBox"), QSize(536, 279),
                    [](QPainter& p, const QRectF& r) { drawAboutBox(p, r); }});
    // The chart page's arrow from the chart to the printer.
    list.push_back(
        {QStringLiteral("ArrowSendTo"), QSize(56, 32), [](QPainter& p, const QRectF& r) {
             // At 56 by 32, the shaft runs from x 4.48 to 39.2 with a 5.12 px pen. The head spans
             // x 35.84 to 53.2 and y 4.8 to 27.2. It overlaps the shaft's end, so the round cap is
             // hidden under the triangle.
             const qreal mid = r.center().y();
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(kAccent, r.height() * 0.16, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(r.left() + r.width() * 0.08, mid), QPointF(r.right() - r.width() * 0.3, mid));
             p.setPen(Qt::NoPen);
             p.setBrush(kAccent);
             p.drawPolygon(
                 QPolygonF({QPointF(r.right() - r.width() * 0.36, r.top() + r.height() * 0.15),
                            QPointF(r.right() - r.width() * 0.05, mid),
                            QPointF(r.right() - r.width() * 0.36, r.bottom() - r.height() * 0.15)}));
         }});

    // Names must not repeat any other set's names: main stops with an error on the first duplicate
    // it meets.
    return list;
}

} // namespace pictures
