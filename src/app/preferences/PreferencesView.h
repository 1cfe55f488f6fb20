#pragma once

#include "CalibrationMatrixList.h"

#include <QWidget>

#include <memory>

namespace Ui {
class PreferencesClass;
}

class PreferencesModel;

// The preferences window: non-modal, filled from the settings and the display list each time it is
// shown, written only on OK.
class PreferencesView : public QWidget
{
    Q_OBJECT

public:
    static constexpr char MONITOR_INDEX_PROPERTY[] = "MonitorIndex";

    PreferencesView(PreferencesModel* model, QWidget* parent = nullptr);
    ~PreferencesView() override;

    void showPage();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_btnOK_clicked();
    void on_QueryMatrices();
    void on_btnCancel_clicked();
    void on_btnHelpPreferences_clicked();
    void populateGammaComboBox();
    void populateDisplayProfileVersionComboBox();
    void populatePrinterProfileVersionComboBox();
    void onUpdateTechnologyType(const CalibrationMatrixList& calibrationMatrices);

private:
    void initDisplayTypes();
    void nameControlsByTheirLabels();

    std::unique_ptr<Ui::PreferencesClass> ui;
    PreferencesModel* model;
};
