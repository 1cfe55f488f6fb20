#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class VideoLinkWidget;
}

// A link that plays a tutorial video: an icon button and a link text, both playing `videoName`.
class VideoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoWidget(QWidget* parent = nullptr);
    ~VideoWidget() override;

    // The video the next click plays; pages set it after building their form.
    QString videoName;

    QPushButton* iconButton() const;
    QLabel* linkLabel() const;

public slots:
    void onActivateLink();

protected:
    // Offered only while its movie can be played (ControlResourceHelper::offerVideo).
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::VideoLinkWidget> ui;
};
