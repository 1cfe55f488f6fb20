#pragma once

#include <QTimer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class VirtualLab;

// The small tool window that stands in for the physical instrument when the program runs on the
// virtual lab: choose the instrument, turn its dial, plug and unplug it, place it on a screen,
// scan a strip of the printed chart, set the room light, and turn the controls of the display the
// instrument is placed on (brightness, contrast, RGB gains) as a user turns a monitor's buttons.
class VirtualInstrumentWindow : public QWidget
{
    Q_OBJECT

public:
    explicit VirtualInstrumentWindow(VirtualLab& lab, QWidget* parent = nullptr);

    // Folded, the window shows only its dial and the button that unfolds it: small enough to stand beside
    // the main window on a small screen.
    void setFolded(bool folded);
    bool isFolded() const;
    QToolButton* foldButton() const { return mFold; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onInstrumentChosen();
    void onDialChosen(int position);
    void onPluggedToggled(bool plugged);
    void onPlaceClicked();
    void onScanClicked();
    void onRoomLightChanged();
    void onAimChanged();
    void onGainChanged();
    void onRefresh();

private:
    QString instrument() const;
    void showDisplayControls();

    VirtualLab& mLab;
    QLabel* mRefusal = nullptr;
    QToolButton* mFold = nullptr;
    QWidget* mDetails = nullptr;
    bool mQuitting = false;
    QComboBox* mInstrument = nullptr;
    QButtonGroup* mDial = nullptr;
    QCheckBox* mPlugged = nullptr;
    QComboBox* mScreen = nullptr;
    QSpinBox* mX = nullptr;
    QSpinBox* mY = nullptr;
    QPushButton* mPlace = nullptr;
    QSpinBox* mColumn = nullptr;
    QPushButton* mScan = nullptr;
    QLabel* mChart = nullptr;
    QSpinBox* mAimRight = nullptr;
    QSpinBox* mAimUp = nullptr;
    QDoubleSpinBox* mLux = nullptr;
    QDoubleSpinBox* mKelvin = nullptr;
    // The display controls; contrast in tenths of a step.
    QSlider* mBrightness = nullptr;
    QSlider* mContrast = nullptr;
    QSlider* mGains[3] = {nullptr, nullptr, nullptr};
    QLabel* mDisplayValues = nullptr;
    QLabel* mStatus = nullptr;
    QTimer mRefresh;
};
