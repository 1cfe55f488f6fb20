#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QRect;
class QVBoxLayout;
class QWidget;

// A page of labelled examples, rendered to a PNG: one section a row, one cell a widget in one state.
//
//   WidgetSheet sheet("Style");
//   sheet.addSection("Push buttons", {{"normal", new QPushButton("OK")}, {"disabled", disabledButton}});
//   sheet.addPainted("Frames", {{"selector", QSize(120, 60), [](QPainter& p, const QRect& r) { ... }}});
//   sheet.save(folder + "/style.png");
class WidgetSheet
{
public:
    struct Cell
    {
        QString caption;
        QWidget* widget; // the sheet takes it over
    };

    struct PaintedCell
    {
        QString caption;
        QSize size;
        std::function<void(QPainter&, const QRect&)> paint;
    };

    explicit WidgetSheet(const QString& title);
    ~WidgetSheet();
    WidgetSheet(const WidgetSheet&) = delete;
    WidgetSheet& operator=(const WidgetSheet&) = delete;

    void addSection(const QString& title, const QList<Cell>& cells);
    // Cells drawn straight through the style, for elements that no stock widget shows.
    void addPainted(const QString& title, const QList<PaintedCell>& cells);
    // Lays the page out, lets pending paints and polish happen, and writes it; false when it cannot be
    // written.
    bool save(const QString& path);

    QWidget* page() const { return m_page; }

private:
    QWidget* m_page;
    QVBoxLayout* m_layout;
};
