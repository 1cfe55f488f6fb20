#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

#include <memory>

namespace Ui {
class DisplayMonitorName;
}

// A monitor tile of the display selection: the monitor's picture over a radio button with its name.
// A click on the radio button clicks the tile, so a button group of tiles reports it.
class DisplayMonitorNameWidget : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DisplayMonitorNameWidget(QWidget* parent = nullptr);
    ~DisplayMonitorNameWidget() override;

    void setMonitorPixmap(const QPixmap& pixmap);
    void setMonitorName(const QString& name);
    void setCheckedRadio(bool checked);
    void registerListeners();

    QString getMonitorName() const { return monitorName; }
    bool isRadioChecked() const { return radioChecked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onClicked(bool isChecked);

private:
    std::unique_ptr<Ui::DisplayMonitorName> ui;
    bool radioChecked = false;
    QString monitorName;
    QPixmap monitorPicture;
};
