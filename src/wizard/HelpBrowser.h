#pragma once

#include <QPointer>
#include <QTextBrowser>

class QPushButton;

// The help window: a browser of the help pages with Back and Forward above the page, titled after the
// page it shows. It opens centred over its anchor window the first time (unless it was given a place),
// keeps its place afterwards and closes with Escape. A page that cannot be found shows a short page
// saying so in place of an empty window.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // The window it opens over the first time it is shown.
    void setAnchorWindow(QWidget* anchor);
    // Whether the window already has a place of its own (a restored geometry, or a first showing).
    void setPlaced(bool placed) { mPlaced = placed; }
    bool isPlaced() const { return mPlaced; }

    QPushButton* backButton() const { return mBack; }
    QPushButton* forwardButton() const { return mForward; }

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onSourceChanged();

private:
    void placeBar();

    QWidget* mBar = nullptr;
    QPushButton* mBack = nullptr;
    QPushButton* mForward = nullptr;
    QPointer<QWidget> mAnchor;
    bool mPlaced = false;
};
