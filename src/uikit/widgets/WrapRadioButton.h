#pragma once

#include <QRadioButton>

class WideWrapLabel;

// A radio button whose text wraps over several lines. The outer button draws nothing itself: an inner
// button shows the dot and a wrapping label the text; clicks on either toggle the outer button.
class WrapRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit WrapRadioButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    WideWrapLabel* textLabel = nullptr;
    QRadioButton* innerButton = nullptr;

protected:
    void nextCheckState() override;
    void checkStateSet() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The mark a user sees is the inner button: it is read by the text beside it.
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
