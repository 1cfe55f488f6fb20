/*
 * Declares the calibration page view, a wizard widget that also implements the page's view
 * interface. Its state is the pair mDial and mTarget: the icon setters change it, and redraw turns
 * it into checklist rows, a composed dial picture and an accessible description. Read-only
 * accessors expose that state, the form and a redraw count.
 */
#pragma once

#include "IDeviceCalibrationPageView.h"
#include "WizardViewWidget.h"
#include "ui_DeviceCalibrationPage.h"

#include <QPixmap>
#include <QString>

#include <map>

class QHideEvent;
class QLabel;

// The view of the instrument-calibration page: the status message, the checklist (connected,
// calibrated, positioned), the instrument's dial with the wanted position and an arrow painted over
// it, the Calibrate button and the video link.
class DeviceCalibrationPageView : public WizardViewWidget, public IDeviceCalibrationPageView
{
    Q_OBJECT

public:
    // Which picture the dial area shows: a connection state, one of four dial positions, or None,
    // for which redraw only resets the rows.
    enum class DialPicture
    {
        None,
        Connected,
        NotConnected,
        Calibrate,
        Emissive,
        Projector,
        Ambient
    };
    // The wanted dial position painted over the dial; None means no target and no positioned
    // check.
    enum class TargetPicture
    {
        None,
        Calibrate,
        Emissive,
        Projector,
        Ambient
    };

    explicit DeviceCalibrationPageView(BaseWizardPageComponentAreas& areas);
    ~DeviceCalibrationPageView() override;

    void showPage(PageAction pageAction) override;
    void setDeviceName(const QString& deviceName) override;
    void setStepNumberText(const QString& stepNumberText) override;
    void hidePage() override;
    void pageShowSetup() override;
    void pageHideTeardown() override;

    // These expose the form and the drawing state for reading, without changing them.
    const Ui_DeviceCalibrationPage& form() const { return ui; }
    DialPicture dialPicture() const { return mDial; }
    TargetPicture targetPicture() const { return mTarget; }
    // The arrow painted over the dial at the last redraw; empty for none.
    QString arrowName() const { return mArrowName; }
    int redrawCount() const { return mRedraws; }

public slots:
    void setBranchName(const QString& branchName) override;
    void setCalibrateButtonEnabled(bool enabled) override;
    void setCalibrationMsg(const QString& message) override;
    void setDeviceConnectedIcon(bool connected) override;
    void setNextButtonEnabled(bool enabled) override;
    void setq9CalibrationSetting(const QString& calibrationMessage, bool isNextEnabled,
                                 bool isConnected) override;
    void setq9ProCalibrationSetting(const QString& calibrationMessage, bool isConnected, bool isCalibrated,
                                    bool isNextEnabled) override;
    void setDeviceIconCalibrate() override;
    void setDeviceIconReflective() override;
    void setDeviceIconEmissive() override;
    void setDeviceIconProjector() override;
    void setDeviceIconAmbient() override;
    void setTargetIconCalibrate() override;
    void setTargetIconReflective() override;
    void setTargetIconEmissive() override;
    void setTargetIconProjector() override;
    void setTargetIconAmbient() override;
    void onDeviceDisabled() override;

signals:
    void sgPageShown(PageAction pageAction);
    void sgPageHiding();
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgCalibrateButtonClicked();
    void sgEnableDevice(bool enable);

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    // Connected by name through the automatic slot connection that setupUi performs, not by an
    // explicit connect call.
    void on_btnVideoInstructions_clicked();

private:
    static QPixmap load(const QString& name);
    bool isPhotoEdition() const;
    void loadPictures();
    QString dialPictureName(const QString& name) const;
    const QPixmap& picture(const QString& name) const;
    void setUpVideoButton();
    void describeDial();
    static QString dialPositionName(DialPicture dial);
    QString instructionsVideo() const;
    void setDialPicture(DialPicture dial);
    void setTargetPicture(TargetPicture target);
    void redraw();
    void setRow(QLabel* icon, QLabel* text, bool done, const QString& caption);
    const QPixmap& dialPixmap(DialPicture dial) const;
    const QPixmap& targetPixmap(TargetPicture target) const;

    Ui_DeviceCalibrationPage ui;

    // Loaded once in the constructor and shown for the two connection states, both by redraw and
    // by the q9 setters.
    QPixmap mConnectedPicture;
    QPixmap mNotConnectedPicture;
    // Read on first use, by file name.
    mutable std::map<QString, QPixmap> mPictures;
    // Check mark for a finished checklist step.
    QPixmap mGreenCheck;
    // A step not yet done; red is kept for what failed.
    QPixmap mPending;

    // Captions for each checklist row, pending and done, translated once in the constructor.
    QString mConnectText;
    QString mConnectedText;
    QString mCalibrateText;
    QString mCalibratedText;
    QString mPositionText;
    QString mPositionedText;

    // These start at NotConnected and None, matching the picture and rows the constructor sets up.
    DialPicture mDial = DialPicture::NotConnected;
    TargetPicture mTarget = TargetPicture::None;
    QString mArrowName;
    int mRedraws = 0;
};
