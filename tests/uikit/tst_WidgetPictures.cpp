#include <QCoreApplication>
#include <QImage>
#include <QTest>

// Every picture a shared widget asks for by name is in the Images folder beside the executable, with
// its double-size version for high-density screens; none falls back to nothing.
class tst_WidgetPictures : public QObject
{
    Q_OBJECT

private:
    // Ends with a slash so a file name and extension can be appended directly.
    static QString imagesFolder()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/Images/");
    }

private slots:
    void pictureExists_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList names = {
            // Menu buttons.
            QStringLiteral("PhotoButtonNormal"), QStringLiteral("PhotoButtonHover"),
            QStringLiteral("PhotoButtonPressed"), QStringLiteral("PhotoButtonSmallNormal"),
            QStringLiteral("PhotoButtonSmallHover"), QStringLiteral("PhotoButtonSmallPressed"),
            QStringLiteral("ProfiledButton"), QStringLiteral("GreenCheck"), QStringLiteral("RedX"), QStringLiteral("PendingMark"),
            QStringLiteral("FooterLogo"),
            // Indicator window.
            QStringLiteral("IconNextEnabled"), QStringLiteral("IconNextDisabled"),
            QStringLiteral("IconBackEnabled"), QStringLiteral("IconBackDisabled"),
            // Footer of the wizard pages.
            QStringLiteral("IconHomeEnabled"), QStringLiteral("IconHomeDisabled"),
            QStringLiteral("IconHelpEnabled"), QStringLiteral("IconHelpDisabled"),
            // Quality meters, and the pictures the display pages hand the meter.
            QStringLiteral("QualityIndicatorBckgrndV"), QStringLiteral("QualityIndicatorThumbV"),
            QStringLiteral("QualityIndicatorBckgrndH"), QStringLiteral("QualityIndicatorThumbH"),
            QStringLiteral("QualityIndicatorFrameH"), QStringLiteral("Arrow1_UP"),
            QStringLiteral("Arrow1_Down"), QStringLiteral("OK2"), QStringLiteral("RGB"),
            QStringLiteral("Contrast1"), QStringLiteral("Contrast2"), QStringLiteral("Brightness1"),
            QStringLiteral("Brightness2"),
            // Palette and patches.
            QStringLiteral("warning"), QStringLiteral("PatchCaution"), QStringLiteral("PatchOK"),
            // Video link.
            QStringLiteral("Btn_MovieHelp"), QStringLiteral("Btn_MovieHelpDis"),
            QStringLiteral("Btn_MovieHelpPr"), QStringLiteral("Btn_MovieHelpHov"),
            // Display selection: the tiles' pictures and the display kinds of the header.
            QStringLiteral("LCD_MonitorLarge"), QStringLiteral("LaptopLarge"), QStringLiteral("LCD_Monitor"),
            QStringLiteral("Laptop"), QStringLiteral("Projector")};
        // Each row is named after its file, so a failure names the picture concerned.
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
        // The photo menu's icons, one set per choice.
        for (const char* kind : {"Display", "Printer", "DisplayPrinter", "Projector"})
            for (const char* state : {"Normal", "Hover", "Pressed"}) {
                const QString name =
                    QStringLiteral("PhotoButton%1%2").arg(QLatin1String(kind), QLatin1String(state));
                QTest::newRow(qPrintable(name)) << name;
            }
    }

    void pictureExists()
    {
        QFETCH(QString, file);
        // QImage stays null when the file is missing or can't be decoded, which the message
        // reports.
        const QImage picture(imagesFolder() + file + QStringLiteral(".png"));
        QVERIFY2(!picture.isNull(), qPrintable(file + QStringLiteral(".png is missing or unreadable")));
        QVERIFY(picture.width() > 0 && picture.height() > 0);
        const QImage doubled(imagesFolder() + file + QStringLiteral("@2x.png"));
        QVERIFY2(!doubled.isNull(), qPrintable(file + QStringLiteral("@2x.png is missing")));
        // Multiplying a QSize by 2 doubles both sides: a 40 × 30 picture needs an 80 × 60 @2x
        // file.
        QCOMPARE(doubled.size(), picture.size() * 2);
    }

    void statesDifferVisibly_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("large button")
            << QStringList{QStringLiteral("PhotoButtonNormal"), QStringLiteral("PhotoButtonHover"),
                           QStringLiteral("PhotoButtonPressed")};
        QTest::newRow("small button")
            << QStringList{QStringLiteral("PhotoButtonSmallNormal"), QStringLiteral("PhotoButtonSmallHover"),
                           QStringLiteral("PhotoButtonSmallPressed")};
        QTest::newRow("video") << QStringList{
            QStringLiteral("Btn_MovieHelp"), QStringLiteral("Btn_MovieHelpDis"),
            QStringLiteral("Btn_MovieHelpPr"), QStringLiteral("Btn_MovieHelpHov")};
        QTest::newRow("next") << QStringList{QStringLiteral("IconNextEnabled"),
                                             QStringLiteral("IconNextDisabled")};
        QTest::newRow("back") << QStringList{QStringLiteral("IconBackEnabled"),
                                             QStringLiteral("IconBackDisabled")};
        QTest::newRow("home") << QStringList{QStringLiteral("IconHomeEnabled"),
                                             QStringLiteral("IconHomeDisabled")};
        QTest::newRow("help") << QStringList{QStringLiteral("IconHelpEnabled"),
                                             QStringLiteral("IconHelpDisabled")};
    }

    void statesDifferVisibly()
    {
        QFETCH(QStringList, files);
        QList<QImage> images;
        // Converted to ARGB32 so equal pixels compare equal whatever format each file was stored
        // in.
        for (const QString& file : files)
            images << QImage(imagesFolder() + file + QStringLiteral(".png"))
                          .convertToFormat(QImage::Format_ARGB32);
        // Each unordered pair is compared once: the four video pictures give 6 comparisons, a
        // two-picture row just 1.
        for (int a = 0; a < images.size(); ++a)
            for (int b = a + 1; b < images.size(); ++b) {
                QCOMPARE(images.at(a).size(), images.at(b).size());
                // The message names the two files that came out identical.
                QVERIFY2(images.at(a) != images.at(b),
                         qPrintable(files.at(a) + QStringLiteral(" = ") + files.at(b)));
            }
    }
};

QTEST_MAIN(tst_WidgetPictures)
#include "tst_WidgetPictures.moc"
