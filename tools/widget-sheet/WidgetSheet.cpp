/*
 * Builds a single offscreen page of labelled samples and saves it as a PNG. Each section adds a
 * bold title and a two-row grid: widgets on top, captions beneath. Painted cells become
 * PaintedElement widgets that run their lambda on every paint. save adds a final stretch, shows
 * the page without putting it on screen, lets pending events run and grabs it.
 */
#include "WidgetSheet.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Paints one element through the application style.
class PaintedElement : public QWidget
{
public:
    // Fixed to the cell's size, so the grid gives the lambda exactly that rect.
    PaintedElement(const QSize& size, std::function<void(QPainter&, const QRect&)> paint)
        : m_paint(std::move(paint))
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x5B, 0x64, 0x74));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(9.0);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

WidgetSheet::WidgetSheet(const QString& title) : m_page(new QWidget), m_layout(new QVBoxLayout(m_page))
{
    // Lets show() run polish and layout, so that grab works, without a window ever appearing.
    m_page->setAttribute(Qt::WA_DontShowOnScreen);
    m_page->setAutoFillBackground(true);
    m_layout->setContentsMargins(24, 20, 24, 24);
    m_layout->setSpacing(14);
    auto* heading = new QLabel(title);
    heading->setFrameShadow(QFrame::Sunken);
    m_layout->addWidget(heading);
}

WidgetSheet::~WidgetSheet()
{
    // Every section, widget and caption is parented under the page through its layouts, so
    // deleting the page frees them all.
    delete m_page;
}

void WidgetSheet::addSection(const QString& title, const QList<Cell>& cells)
{
    auto* section = new QLabel(title);
    QFont font = section->font();
    font.setBold(true);
    section->setFont(font);
    m_layout->addSpacing(6);
    m_layout->addWidget(section);

    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    for (int column = 0; column < cells.size(); ++column) {
        grid->addWidget(cells.at(column).widget, 0, column, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(caption(cells.at(column).caption), 1, column, Qt::AlignLeft | Qt::AlignTop);
    }
    // The stretch goes in the empty column after the last cell, pushing all cells to the left.
    grid->setColumnStretch(int(cells.size()), 1);
    m_layout->addWidget(row);
}

void WidgetSheet::addPainted(const QString& title, const QList<PaintedCell>& cells)
{
    QList<Cell> widgets;
    for (const PaintedCell& cell : cells)
        widgets.append({cell.caption, new PaintedElement(cell.size, cell.paint)});
    addSection(title, widgets);
}

bool WidgetSheet::save(const QString& path)
{
    // The stretch is added only here, so save belongs after the last section; a section added
    // later would land below the stretch.
    m_layout->addStretch(1);
    m_page->adjustSize();
    m_page->show();
    // Handles pending polish and layout events, so the grab shows the page's final geometry and
    // style.
    QApplication::processEvents();
    const QPixmap picture = m_page->grab();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return picture.save(path, "PNG");
}
