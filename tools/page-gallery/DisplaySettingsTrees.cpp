// The display settings page ("Verify Display Type") in each of its states: the Easy target, the Advanced
// target with its white point and luminance choices, a projector, and the refusal of a display whose
// resolution is too low (the message box is saved beside the pages as DisplaySettingsRefusal.png).

#include "GalleryTrees.h"

#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "DisplayCalibrationSettingsPage.h"
#include "DisplayCalibrationSettingsPageView.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

namespace {

// A record store that answers one prepared record and writes nothing, so that the gallery never
// touches the settings of whoever runs it.
class GalleryRecords : public DeviceProfileRecordManager
{
public:
    DeviceProfileRecord record;
    DeviceProfileRecord getDeviceProfileRecord(DeviceType, QString, QString) override { return record; }
    void updateDisplaySpecificSetting(const QString&, const QVariant&, const QString&) override {}
};

enum class State
{
    Easy,
    Advanced,
    Projector,
    Refusal
};

WizardPageLauncher* buildSettingsTree(GalleryContext& context, State state)
{
    auto* data = new DisplayBranchData(nullptr, Utilities::getInstance());
    data->branchName = QStringLiteral("Profile My Display");
    data->deviceName = QStringLiteral("Studio Display 27");
    data->selected = true;
    data->firstBranch = true;
    data->lastBranch = true;
    auto* records = new GalleryRecords;
    if (state == State::Advanced || state == State::Projector) {
        DeviceProfileRecord& record = records->record;
        record.deviceType = DEVICE_TYPE_DISPLAY;
        record.monitorType = MONITOR_TYPE_LCD;
        record.advancedCalibration = true;
        record.presetKeyName = QString::fromLatin1(DisplayBranchData::PRESET_KEYNAME_ADVANCED);
        record.ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
        record.whitePoint = WHITE_POINT_D65;
        record.targetLuminance = 120.0;
        record.preCal = true;
    }
    if (state == State::Projector)
        data->monitorType = MONITOR_TYPE_PROJECTOR;

    WizardPageLauncher* root = makeBranchRoot(context.areas, *data);
    DisplayCalibrationSettingsPage page = DisplayCalibrationSettingsPage::build(
        context.areas, *data, nullptr, Utilities::getInstance(), *records, nullptr);
    root->addChildAfter(page.node);
    // Released after the pages that use them.
    root->keepWithPage(records);
    root->keepWithPage(data);
    return root;
}

QString outFolder()
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// Once, on the settings page: the view reports a screen of 800 x 600; the refusal is saved and answered.
void showRefusal(WizardTestDriver& driver)
{
    static bool done = false;
    auto* view = qobject_cast<DisplayCalibrationSettingsPageView*>(driver.pageOnScreen());
    if (done || !view)
        return;
    done = true;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        const QString folder = outFolder();
        if (!folder.isEmpty())
            box->grab().save(QDir(folder).filePath(QStringLiteral("DisplaySettingsRefusal.png")));
        box->done(QMessageBox::Ok);
    });
    poll.start();
    emit view->sgShownResolution(800, 600);
}

} // namespace

void addDisplaySettingsTrees(QList<GalleryTree>& trees)
{
    const struct
    {
        const char* name;
        State state;
    } states[] = {{"display-settings-easy", State::Easy},
                  {"display-settings-advanced", State::Advanced},
                  {"display-settings-projector", State::Projector},
                  {"display-settings-refusal", State::Refusal}};
    for (const auto& entry : states) {
        GalleryTree tree;
        tree.name = QString::fromLatin1(entry.name);
        tree.branch = DisplayBranch;
        const State state = entry.state;
        tree.build = [state](GalleryContext& context) { return buildSettingsTree(context, state); };
        if (state == State::Refusal)
            tree.onPage = showRefusal;
        trees.append(tree);
    }
}
