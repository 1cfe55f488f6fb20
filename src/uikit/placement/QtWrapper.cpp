/*
 * Answers the IQtWrapper calls straight from the toolkit: the screens' available geometries and
 * the primary screen from QGuiApplication, the active window from QApplication, and a modal
 * message box and an open-file dialog.
 */
#include "QtWrapper.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

QtWrapper::QtWrapper(QObject* parent) : QObject(parent) {}

QList<QRect> QtWrapper::getAvailableGeometries()
{
    QList<QRect> geometries;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        geometries.append(screen->availableGeometry());
    return geometries;
}

int QtWrapper::getPrimaryScreenIndex()
{
    // indexOf answers -1 when there is no primary screen in the list, which is the -1 the
    // interface promises.
    return int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

QWidget* QtWrapper::getActiveWindow()
{
    return QApplication::activeWindow();
}

int QtWrapper::showMessageBox(const QString& text)
{
    QMessageBox box;
    box.setText(text);
    // Blocks in a local event loop and answers the code of the button pressed.
    return box.exec();
}

QString QtWrapper::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    Q_UNUSED(parent)
    Q_UNUSED(caption)
    Q_UNUSED(folder)
    Q_UNUSED(filter)
    return QFileDialog::getOpenFileName(nullptr, tr("Import CXF2 File"), QStringLiteral("/home"),
                                        QCoreApplication::translate("QObject", "CXF2 (*.cxf2)"));
}
