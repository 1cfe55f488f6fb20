#pragma once

#include <QLabel>

// A word-wrapping label that asks for its whole single-line width and whose height follows the width
// it is given. A layout that keeps squeezing it below its wrapped height is asked again at most ten
// times in a row, so two labels cannot bounce the layout forever.
class WideWrapLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WideWrapLabel(QWidget* parent = nullptr);
    explicit WideWrapLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int getWrappedHeight() const { return wrappedHeight; }
    int getRelayoutCount() const { return relayoutCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The label's hints as they are without word wrap.
    QLabel* unwrappedTwin() const;

    int wrappedHeight = 0;
    int relayoutCount = 0;
    mutable QLabel* twin = nullptr;
};
