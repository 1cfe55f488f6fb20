#include "ChartPrintSettingsView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

ChartPrintSettingsView::ChartPrintSettingsView(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("chartPrintSettings"));
    mPrint = ui.buttonBox->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
    mPrint->setAccessibleName(tr("Print"));
    mPrint->setDefault(true);
    ui.buttonBox->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui.cbPrinter, &QComboBox::activated, this, &ChartPrintSettingsView::sgPrinterChosen);
    setWindowModality(Qt::WindowModal);
    ui.sbCopies->setMaximum(1);
}

ChartPrintSettingsView::~ChartPrintSettingsView() = default;

void ChartPrintSettingsView::setPrinters(const QStringList& names, int current)
{
    ui.cbPrinter->clear();
    ui.cbPrinter->addItems(names);
    ui.cbPrinter->setCurrentIndex(current);
}

void ChartPrintSettingsView::setPapers(const QStringList& names, int current)
{
    ui.cbPaper->clear();
    ui.cbPaper->addItems(names);
    ui.cbPaper->setCurrentIndex(current);
    ui.cbPaper->setEnabled(!names.isEmpty());
}

void ChartPrintSettingsView::setCopiesMaximum(int maximum)
{
    ui.sbCopies->setMaximum(qMax(1, maximum));
}

void ChartPrintSettingsView::setTwoSidedAvailable(bool available)
{
    if (!available)
        ui.cbTwoSided->setCurrentIndex(0);
    ui.cbTwoSided->setEnabled(available);
}

void ChartPrintSettingsView::setOptions(const QList<OptionRow>& options)
{
    while (ui.optionsLayout->rowCount() > 0)
        ui.optionsLayout->removeRow(0);
    mOptionBoxes.clear();
    for (const OptionRow& option : options) {
        auto* box = new QComboBox(ui.grpOptions);
        box->addItems(option.choices);
        box->setCurrentIndex(option.current);
        box->setAccessibleName(option.text);
        auto* label = new QLabel(option.text + QLatin1Char(':'), ui.grpOptions);
        // Texts from the driver are shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(box);
        ui.optionsLayout->addRow(label, box);
        mOptionBoxes << box;
    }
    ui.grpOptions->setVisible(!options.isEmpty());
    ui.lblNoOptions->setVisible(options.isEmpty());
    adjustSize();
}

QList<int> ChartPrintSettingsView::options() const
{
    QList<int> chosen;
    for (const QComboBox* box : mOptionBoxes)
        chosen << box->currentIndex();
    return chosen;
}
