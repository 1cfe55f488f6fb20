#pragma once

#include "ui_ChartPrintSettingsView.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QComboBox;
class QPushButton;

// The print settings of a test chart: printer, paper, orientation, copies, two-sided printing and the
// options of the printer's driver, as its presenter fills them in. Opens window-modal over its parent and
// fits its screen: many driver options scroll. A choice the chart cannot be printed with is refused with its
// reason, and Print stays off.
class ChartPrintSettingsView : public QDialog
{
    Q_OBJECT

public:
    // A driver option as shown: its text, its choices' texts and the one chosen first.
    struct OptionRow
    {
        QString text;
        QStringList choices;
        int current = 0;
    };

    explicit ChartPrintSettingsView(QWidget* parent = nullptr);
    ~ChartPrintSettingsView() override;

    void setPrinters(const QStringList& names, int current);
    void setPapers(const QStringList& names, int current);
    void setCopiesMaximum(int maximum);
    void setTwoSidedAvailable(bool available);
    void setOptions(const QList<OptionRow>& options);
    // Why the chosen printer or paper cannot take the chart; empty for a choice that can.
    void setRefusal(const QString& reason);

    int printer() const { return ui.cbPrinter->currentIndex(); }
    int paper() const { return ui.cbPaper->currentIndex(); }
    QString paperName() const { return ui.cbPaper->currentText(); }
    bool landscape() const { return ui.cbOrientation->currentIndex() == 1; }
    int copies() const { return ui.sbCopies->value(); }
    // 0 one-sided, 1 long-edge binding, 2 short-edge binding.
    int twoSided() const { return ui.cbTwoSided->isEnabled() ? ui.cbTwoSided->currentIndex() : 0; }
    // The chosen choice of each driver option, in the order they were set.
    QList<int> options() const;

    QPushButton* printButton() const { return mPrint; }
    const Ui_ChartPrintSettings& form() const { return ui; }

signals:
    void sgPrinterChosen(int index);
    void sgPaperChosen(int index);
    // A driver option's box now shows another choice.
    void sgOptionChosen();

private:
    // The dialog's size for its content, no taller than the available height of its screen.
    void fitToScreen();

    Ui_ChartPrintSettings ui;
    QPushButton* mPrint = nullptr;
    QList<QComboBox*> mOptionBoxes;
};
