#pragma once

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QString>

// A push button drawn entirely from pictures: a background and an icon per state, a title and a
// word-wrapped description at fixed places. Subclasses load the pictures and fix the geometry.
class FancyButtonWidget : public QPushButton
{
    Q_OBJECT

public:
    enum PictureState
    {
        StateNormal = 0,
        StateHover = 1,
        StatePressed = 2,
        StateDisabled = 3,
        StateCount = 4
    };

    explicit FancyButtonWidget(QWidget* parent = nullptr);
    ~FancyButtonWidget() override;

    // The state whose pictures are drawn now, and the offset the texts and the icon move by.
    PictureState currentState() const;
    QPoint currentOffset() const;

    const QPixmap& backgroundPixmap(int state) const { return backgroundPixmaps[state]; }
    const QPixmap& iconPixmap(int state) const { return iconPixmaps[state]; }
    QString titleText() const { return title; }
    QString descriptionText() const { return description; }
    QPoint iconCentrePoint() const { return iconCentre; }
    QRect titleRectangle() const { return titleRect; }
    bool isTitleCentred() const { return titleCentred; }
    QRect descriptionRectangle() const { return descriptionRect; }
    QPoint pressedOffsetPoint() const { return pressedOffset; }

    // Where the icon's top left corner goes for a picture of this size, before the offset.
    static QPoint iconTopLeft(const QPoint& centre, const QSize& pictureSize);
    // The title's point size for a locale name.
    static qreal titlePointSize(const QString& locale);

protected:
    // The point size that draws as many pixels as the given size does at 72 dpi.
    qreal onScreenPointSize(qreal designPoints) const;
    void paintEvent(QPaintEvent* event) override;
    // The description as drawn: whole when it fits its place, else the lines that fit, ending in "…".
    QString fittedDescription(const QFont& font) const;

    QPixmap backgroundPixmaps[StateCount];
    QPixmap iconPixmaps[StateCount];
    QString title;
    QString description;
    QPoint iconCentre;
    QRect titleRect;
    bool titleCentred = false;
    QRect descriptionRect;
    QPoint pressedOffset;
};
