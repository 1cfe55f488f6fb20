#pragma once

#include <QCheckBox>

class QHBoxLayout;
class WideWrapLabel;

// A check box whose text wraps over several lines. The outer box draws nothing itself: an inner box
// shows the mark and a wrapping label the text; clicks on either toggle the outer box.
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrapCheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    WideWrapLabel* textLabel = nullptr;
    QCheckBox* innerButton = nullptr;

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
