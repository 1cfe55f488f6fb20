#include "DisplayMonitorNameWidget.h"

#include "ui_DisplayMonitorName.h"

DisplayMonitorNameWidget::DisplayMonitorNameWidget(QWidget* parent)
    : QAbstractButton(parent), ui(std::make_unique<Ui::DisplayMonitorName>())
{
    ui->setupUi(this);
    connect(ui->rdMonitorName, &QRadioButton::clicked, this, &DisplayMonitorNameWidget::onClicked);
}

DisplayMonitorNameWidget::~DisplayMonitorNameWidget() = default;

void DisplayMonitorNameWidget::onClicked(bool)
{
    click();
}

void DisplayMonitorNameWidget::setMonitorPixmap(const QPixmap& pixmap)
{
    monitorPicture = pixmap.copy();
    // The children take the picture and the name at once, so that the tile is laid out for them before
    // its first paint (a layout sized for the form's placeholder clips a longer name).
    ui->lblDisplay->setPixmap(monitorPicture);
    ui->lblDisplay->setVisible(!monitorPicture.isNull());
    updateGeometry();
}

void DisplayMonitorNameWidget::setMonitorName(const QString& name)
{
    monitorName = name;
    ui->rdMonitorName->setText(monitorName);
    // The tile is the button a user clicks: it is read by the display's name.
    setAccessibleName(QString(monitorName).replace(QLatin1String("\r\n"), QLatin1String(", ")));
    updateGeometry();
}

void DisplayMonitorNameWidget::setCheckedRadio(bool checked)
{
    radioChecked = checked;
    update();
}

void DisplayMonitorNameWidget::registerListeners()
{
    connect(ui->rdMonitorName, &QRadioButton::clicked, this, &DisplayMonitorNameWidget::onClicked);
}

void DisplayMonitorNameWidget::paintEvent(QPaintEvent*)
{
    // The tile draws nothing itself; it brings its children up to date.
    ui->rdMonitorName->setText(monitorName);
    ui->rdMonitorName->setChecked(radioChecked);
    if (monitorPicture.isNull()) {
        ui->lblDisplay->hide();
    } else {
        ui->lblDisplay->setPixmap(monitorPicture);
        ui->lblDisplay->show();
    }
}
