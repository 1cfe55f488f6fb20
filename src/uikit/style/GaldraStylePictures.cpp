/*
 * Loads and caches the skin's pictures and paints nine-part borders from them. Pictures are read
 * lazily from the images folder, by default Images beside the executable. imageAt loads a
 * component's whole row-by-part table on first request, and singlePicture caches loose files by
 * name. getImageFor maps a widget state to a row, the edge-size helpers measure row 0, and
 * drawBorder combines them. The constructor also starts the repeating glow timer.
 */
#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleFactory>
#include <QTimer>

using namespace GaldraDrawing;

GaldraStyle::GaldraStyle()
    : GaldraStyle(QCoreApplication::applicationDirPath() + QStringLiteral("/") + QStringLiteral("Images") +
                  QStringLiteral("/"))
{
}

// Fusion is the base style, which QProxyStyle takes ownership of. The glow timer is a child of
// this style, so Qt deletes it. m_commonStyle has no parent and is deleted in the destructor.
GaldraStyle::GaldraStyle(const QString& imagesFolder)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_imagesFolder(imagesFolder),
      m_glowTimer(new QTimer(this)), m_commonStyle(new QCommonStyle)
{
    // Pictures are read on first use: the first screen needs few of them.
    m_config.readFile(m_imagesFolder + QString::fromLatin1(SkinCatalog::ConfigFileName));

    m_glowLevel = 0.0;
    m_glowPhase = 0.0;
    m_glowStep = GLOW_STEP;
    connect(m_glowTimer, &QTimer::timeout, this, &GaldraStyle::onGlowTimerUpdate);
    m_glowTimer->setInterval(GLOW_INTERVAL_MS);
    m_glowTimer->start();
}

GaldraStyle::~GaldraStyle()
{
    delete m_commonStyle;
}

// Fills the rows-by-parts table in one pass and marks the component loaded, so imageAt loads each
// component once. Unreadable files stay as null pixmaps. The method is const, so it writes through
// mutable caches.
void GaldraStyle::loadImageSet(int component) const
{
    const int rows = SkinCatalog::rowCount(component);
    const int parts = SkinCatalog::partCount(component);
    auto& table = m_images[size_t(component)];
    table.assign(size_t(rows), std::vector<QPixmap>(size_t(parts)));
    for (int row = 0; row < rows; ++row) {
        for (int part = 0; part < parts; ++part)
            table[size_t(row)][size_t(part)] = loadPicture(SkinCatalog::fileName(component, row, part));
    }
    m_imageSetLoaded[size_t(component)] = true;
}

// The first request for a name loads and stores the picture, null if unreadable; later requests
// return the cached one.
const QPixmap& GaldraStyle::singlePicture(const char* fileName) const
{
    auto found = m_singlePictures.find(fileName);
    if (found == m_singlePictures.end())
        found = m_singlePictures.emplace(fileName, loadPicture(QString::fromLatin1(fileName))).first;
    return found->second;
}

QPixmap GaldraStyle::loadPicture(const QString& fileName) const
{
    const QString path = m_imagesFolder + fileName;
    // On high-density screens the double-size picture, where there is one, keeps edges sharp.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && fileName.endsWith(QLatin1String(".png"))) {
        QString doubleSize = path;
        doubleSize.insert(doubleSize.size() - 4, QLatin1String("@2x"));
        QPixmap picture(doubleSize);
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(path);
}

// Out-of-range components, rows or parts return the shared empty picture instead of indexing past
// the table. A valid component's table is loaded on first access.
const QPixmap& GaldraStyle::imageAt(int component, int row, int part) const
{
    if (component < 0 || component >= SkinCatalog::ComponentCount)
        return m_emptyPicture;
    if (!m_imageSetLoaded[size_t(component)])
        loadImageSet(component);
    const auto& table = m_images[size_t(component)];
    if (row < 0 || size_t(row) >= table.size() || part < 0 || size_t(part) >= table[size_t(row)].size())
        return m_emptyPicture;
    return table[size_t(row)][size_t(part)];
}

// Buttons choose among five rows, with pressed outranking hover. Text fields and scroll bars use
// row 0. Any other component uses row 0 when enabled or when the state is exactly State_None, and
// row 1 otherwise.
const QPixmap& GaldraStyle::getImageFor(int component, QStyle::State state, int part) const
{
    int row = 0;
    switch (component) {
    case Button:
    case ButtonSmall: {
        const bool down = state & (State_Sunken | State_On);
        if (state & State_Enabled)
            row = down ? SkinCatalog::EnabledPressed
                       : (state & State_MouseOver ? SkinCatalog::EnabledHover : SkinCatalog::Enabled);
        else
            row = down ? SkinCatalog::DisabledPressed : SkinCatalog::Disabled;
        break;
    }
    case TextField:
    case ScrollBar:
        row = 0;
        break;
    default:
        row = (state & State_Enabled) || state == State_None ? 0 : 1;
        break;
    }
    return imageAt(component, row, part);
}

// Edge sizes come from row 0's corner pictures, in device-independent pixels, whatever state is
// drawn later.
int GaldraStyle::topHeight(int component) const
{
    return heightOf(imageAt(component, 0, SkinCatalog::TL));
}

int GaldraStyle::bottomHeight(int component) const
{
    return heightOf(imageAt(component, 0, SkinCatalog::BL));
}

int GaldraStyle::leftWidth(int component) const
{
    return widthOf(imageAt(component, 0, SkinCatalog::TL));
}

int GaldraStyle::rightWidth(int component) const
{
    return widthOf(imageAt(component, 0, SkinCatalog::TR));
}

// Corners are drawn at natural size, edges are stretched between them, and the fill covers the
// centre. Each picture is looked up for the option's state.
void GaldraStyle::drawBorder(QPainter* painter, DrawnComponent component, const QStyleOption* option) const
{
    if (!painter || !option)
        return;
    const QRect rect = option->rect;
    const int W = rect.width();
    const int H = rect.height();
    if (W <= 0 || H <= 0)
        return;
    const int x = rect.left();
    const int y = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int tH = topHeight(component);
    const int bH = bottomHeight(component);
    const int lW = leftWidth(component);
    const int rW = rightWidth(component);
    const int mW = W - lW - rW;
    const int mH = H - tH - bH;

    const auto image = [&](int part) -> const QPixmap& {
        return getImageFor(component, option->state, part);
    };
    // Smaller than its corners: every piece keeps to its share of the rectangle, split at the centre.
    const bool cut = mW < 0 || mH < 0;
    const int leftHalf = W / 2;
    const int topHalf = H / 2;
    const QRect upper(x, y, W, topHalf);
    const QRect lower(x, y + topHalf, W, H - topHalf);
    const QRect left(x, y, leftHalf, H);
    const QRect right(x + leftHalf, y, W - leftHalf, H);
    // save and restore undo each clip, and IntersectClip keeps any clip the caller already set.
    const auto piece = [&](const QRect& share, const auto& draw) {
        painter->save();
        if (cut)
            painter->setClipRect(share, Qt::IntersectClip);
        draw();
        painter->restore();
    };

    piece(upper & left, [&] { drawAt(painter, x, y, image(SkinCatalog::TL)); });
    // right() is left + W - 1, so r + 1 - rW puts the picture flush with the right edge.
    piece(upper & right, [&] { drawAt(painter, r + 1 - rW, y, image(SkinCatalog::TR)); });
    piece(lower & left, [&] { drawAt(painter, x, b + 1 - bH, image(SkinCatalog::BL)); });
    piece(lower & right, [&] { drawAt(painter, r + 1 - rW, b + 1 - bH, image(SkinCatalog::BR)); });
    if (mW > 0) {
        piece(upper, [&] { drawStretched(painter, QRect(x + lW, y, mW, tH), image(SkinCatalog::T)); });
        piece(lower,
              [&] { drawStretched(painter, QRect(x + lW, b + 1 - bH, mW, bH), image(SkinCatalog::B)); });
    }
    if (mH > 0) {
        piece(left, [&] { drawStretched(painter, QRect(x, y + tH, lW, mH), image(SkinCatalog::L)); });
        piece(right,
              [&] { drawStretched(painter, QRect(r + 1 - rW, y + tH, rW, mH), image(SkinCatalog::R)); });
    }
    if (mW >= 1 && mH >= 1)
        drawStretched(painter, QRect(x + lW, y + tH, mW, mH), image(SkinCatalog::Fill));
}
