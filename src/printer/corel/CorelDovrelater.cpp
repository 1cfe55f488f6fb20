/*
 * Points the colour settings of up to three Corel applications at a new printer profile, working
 * below the user's Corel folder. updateCorelINIFiles runs the three checkAndUpdate steps in a
 * fixed order, and each step first sets mApplication so that any failed write is recorded against
 * the application being edited. Painter settings are edited through IniTextFile: the group whose
 * key holds the current style's value gets the new profile. CorelDRAW settings are edited through
 * Utf16TextFile: a workspace file names a style, and lines inside that style's section of
 * Color.ini are rewritten. Results collect in the member lists across calls, and nothing here
 * clears them.
 */
#include "CorelDovrelater.h"

#include "IniTextFile.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "Utf16TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString KODAK_OP_INI = QStringLiteral("KodakOP.ini");
const QString KODAK_OP_GROUP = QStringLiteral("Kodak OP");
const QString CURRENT_STYLE_KEY = QStringLiteral("Kodak OP/CurrentStyle");
const QString STYLE_MARK = QStringLiteral("CMStyle");
const QString PAINTER_9 = QStringLiteral("Corel Painter 9");
const QString PAINTER_X = QStringLiteral("Corel Painter X");
const QString DRAW_X4 = QStringLiteral("CorelDRAW Graphics Suite X4");

// Puts one '/' between parts unless the text so far already ends in one, e.g. {"/d/Corel/",
// "Painter 9", "KodakOP.ini"} gives "/d/Corel/Painter 9/KodakOP.ini".
QString joined(std::initializer_list<QString> parts)
{
    QString path;
    for (const QString& part : parts) {
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += part;
    }
    return path;
}

} // namespace

CorelDovrelater::CorelDovrelater(Logger* logger) : mLogger(logger) {}

void CorelDovrelater::logError(const QString& location, const QString& text)
{
    if (mLogger)
        mLogger->error(location, text);
}

// Keeps the two lists the same length and order, so failure n belongs to application n;
// mApplication is whatever the running checkAndUpdate step set.
void CorelDovrelater::addWriteFailure(const AtomicFile::Result& failure)
{
    mWriteFailures.append(failure);
    mFailedApplications.append(mApplication);
}

QString CorelDovrelater::getCorelFolderPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt returns an empty string when the location cannot be determined; the empty result then
    // stops updateCorelINIFiles before any path is built.
    if (data.isEmpty())
        return QString();
    return data + QStringLiteral("/Corel/");
}

bool CorelDovrelater::updateCorelINIFiles(QString profileFileName, QString profilePath)
{
    const QString folder = getCorelFolderPath();
    // Without the Corel folder no application is tried and nothing is recorded.
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to find Corel folder => Corel is not installed."));
        return false;
    }
    // Each result is stored before the final test, so every application is tried even when an
    // earlier one is missing or fails.
    const bool painter9 = checkAndUpdatePainter9(folder, profileFileName);
    if (painter9)
        mUpdatedApplications << PAINTER_9;
    const bool painterX = checkAndUpdatePainter10(folder, profileFileName);
    if (painterX)
        mUpdatedApplications << PAINTER_X;
    const bool drawX4 = checkAndUpdateDrawX4(folder, profilePath);
    if (drawX4)
        mUpdatedApplications << DRAW_X4;
    return painter9 || painterX || drawX4;
}

bool CorelDovrelater::checkAndUpdatePainter9(QString corelFolder, QString profileFileName)
{
    // Set before any file is touched, so a write failure in this step is paired with this
    // application.
    mApplication = PAINTER_9;
    const QString path = joined({corelFolder, QStringLiteral("Painter 9"), KODAK_OP_INI});
    if (!QFileInfo::exists(path)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to find Corel Painter 9 folder => Painter 9 is not installed."));
        return false;
    }
    return updateKodakOPIniFile(path, profileFileName);
}

bool CorelDovrelater::checkAndUpdatePainter10(QString corelFolder, QString profileFileName)
{
    mApplication = PAINTER_X;
    const QString base = joined({corelFolder, QStringLiteral("Painter X")});
    if (!QFileInfo::exists(base)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to find Corel Painter X folder => Painter X is not installed."));
        return false;
    }
    bool updated = false;
    // The default listing holds "." and "..": a settings file directly in "Painter X" or in the Corel
    // folder is edited too.
    for (const QString& entry : QDir(base).entryList()) {
        const QString path = joined({base, entry, KODAK_OP_INI});
        // One file that fails does not stop the rest; the step counts as done when any file was
        // updated.
        if (QFileInfo::exists(path) && updateKodakOPIniFile(path, profileFileName))
            updated = true;
    }
    return updated;
}

bool CorelDovrelater::checkAndUpdateDrawX4(QString corelFolder, QString profilePath)
{
    mApplication = DRAW_X4;
    const QString base = joined({corelFolder, QStringLiteral("CorelDRAW Graphics Suite X4")});
    // A single Color.ini shared by every workspace; each workspace that names a style edits that
    // style's section of it, so the file may be loaded and saved once per workspace.
    const QString colorIni = joined({base, QStringLiteral("User Config"), QStringLiteral("Color.ini")});
    if (!QFileInfo::exists(base)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to find Corel Draw X4 folder => Draw X4 is not installed."));
        return false;
    }
    const QString workspaces = joined({base, QStringLiteral("User Workspace"), QStringLiteral("CorelDRAW")});
    bool updated = false;
    // Each listed folder entry is a candidate workspace; entries without a CorelDraw.ini are
    // skipped.
    for (const QString& entry : QDir(workspaces).entryList(QDir::AllDirs)) {
        const QString workspaceIni = joined({workspaces, entry, QStringLiteral("CorelDraw.ini")});
        if (QFileInfo::exists(workspaceIni) && updateCorelDrawIniFile(workspaceIni, colorIni, profilePath))
            updated = true;
    }
    return updated;
}

// The style group is found by value, not by name: CurrentStyle's value is looked up among the
// other keys, and the group of the first match is edited. With CurrentStyle=Proof and
// "Style3/Name=Proof", the group is "Style3".
bool CorelDovrelater::updateKodakOPIniFile(QString iniPath, QString profileFileName)
{
    IniTextFile ini;
    QString refusal;
    if (!ini.load(iniPath, &refusal)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to read Corel Painter settings %1: %2").arg(iniPath, refusal));
        return false;
    }
    const QString style = ini.value(CURRENT_STYLE_KEY);
    if (style.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Corel Painter 9 Kodak OP/CurrentStyle is empty."));
        return false;
    }
    QString styleKey;
    // allKeys is sorted, so when several keys hold the style's value, the first in sorted order
    // decides.
    for (const QString& key : ini.allKeys()) {
        if (key != CURRENT_STYLE_KEY && ini.value(key) == style) {
            styleKey = key;
            break;
        }
    }
    if (styleKey.isEmpty()) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Corel Painter 9 Kodak OP/CurrentStyle key value not found."));
        return false;
    }
    const QString group = styleKey.section(QLatin1Char('/'), 0, 0);
    // setValue adds the key to the group when it is missing.
    ini.setValue(group, QStringLiteral("CompPrinterProf"), profileFileName);
    ini.setValue(group, QStringLiteral("RGBRenderIntent"), QStringLiteral("2"));
    // The fourth character becomes 'T': "FFFF" gives "FFFT", and "FFF" becomes "FFFT" by
    // appending. A shorter or missing value is written back unchanged, which adds an empty
    // ArrowStates key when there was none.
    QString arrows = ini.value(group + QStringLiteral("/ArrowStates"));
    if (arrows.size() >= 4)
        arrows[3] = QLatin1Char('T');
    else if (arrows.size() == 3)
        arrows += QLatin1Char('T');
    ini.setValue(group, QStringLiteral("ArrowStates"), arrows);
    // The three edits are written together in one save; nothing reaches the disk before all are
    // made.
    const AtomicFile::Result written = ini.save(iniPath);
    if (!written.ok()) {
        addWriteFailure(written);
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("Failed to write Corel Painter settings %1: %2").arg(iniPath, written.reason));
        return false;
    }
    return true;
}

bool CorelDovrelater::updateCorelDrawIniFile(QString workspaceIniPath, QString colorIniPath,
                                             QString profilePath)
{
    const QString groupMissing =
        QStringLiteral("Failed to find Corel Draw X4 - Color Management Settings group.");
    Utf16TextFile workspace;
    QString held;
    QString refusal;
    // A workspace file that cannot be read is logged here, leaves held empty, and so also ends in
    // the missing-group error below.
    if (!workspace.load(workspaceIniPath, &refusal)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to read Corel Draw X4 %1: %2").arg(workspaceIniPath, refusal));
    } else {
        // The bound keeps index + 1 valid; the line after the first line mentioning "Color
        // Management Settings" is taken as the style line.
        for (int index = 0; index + 1 < workspace.lines.size(); ++index) {
            if (workspace.lines.at(index).contains(QLatin1String("Color Management Settings"))) {
                held = workspace.lines.at(index + 1);
                break;
            }
        }
    }
    // A line without "=" names no style.
    if (held.isEmpty() || !held.contains(QLatin1Char('='))) {
        logError(TANDREL_SOURCE_LOCATION, groupMissing);
        return false;
    }
    // The text between the first and second '=' names the style, e.g. "Style=Proof" gives the
    // marker "CMStyleProof".
    const QString marker = STYLE_MARK + held.section(QLatin1Char('='), 1, 1);

    // A colour file that cannot be read is never written (nor created when missing).
    Utf16TextFile colour;
    if (!colour.load(colorIniPath, &refusal)) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to read Corel Draw X4 %1: %2").arg(colorIniPath, refusal));
        return false;
    }
    bool sectionFound = false;
    QStringList& lines = colour.lines;
    // After the inner loop stops on a closing "CMStyle" line, the outer ++index steps past it, so
    // that line is never tested as a new header. Every line holding the marker starts a section to
    // edit.
    for (int index = 0; index < lines.size(); ++index) {
        if (!lines.at(index).contains(marker))
            continue;
        sectionFound = true;
        // The section runs to the next "CMStyle" line, which ends it and is not itself a header.
        for (++index; index < lines.size(); ++index) {
            QString& line = lines[index];
            // Tested on the original text, before the line may be replaced below.
            const bool ends = line.contains(STYLE_MARK);
            // The whole line is replaced, so any text before the key name is dropped.
            if (line.contains(QLatin1String("CompPrnProfileFileName")))
                line = QStringLiteral("CompPrnProfileFileName=") + profilePath;
            else if (line.contains(QLatin1String("RenderingIntent")))
                line = QStringLiteral("RenderingIntent=2");
            else if (line.contains(QLatin1String("CompPrnCalibrated")))
                line = QStringLiteral("CompPrnCalibrated=1");
            if (ends)
                break;
        }
    }
    // Without the style's section, Color.ini is left as it was.
    if (!sectionFound) {
        logError(
            TANDREL_SOURCE_LOCATION,
            QStringLiteral("Failed to find Corel Draw X4 color style %1 in %2.").arg(marker, colorIniPath));
        return false;
    }
    // All edits of every matching section go out in a single save.
    const AtomicFile::Result written = colour.save(colorIniPath);
    if (!written.ok()) {
        addWriteFailure(written);
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("Failed to write Corel Draw X4 %1: %2").arg(colorIniPath, written.reason));
        return false;
    }
    return true;
}
