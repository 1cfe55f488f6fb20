#include "ChartLayout.h"
#include "ChartPrintSettingsView.h"
#include "CupsPrintQueue.h"
#include "LabPrinterSource.h"
#include "ModalAnswer.h"
#include "PrintPatchesUtility.h"
#include "PrivateCupsServer.h"
#include "PrivateTempFolder.h"
#include "SilentServer.h"
#include "TestChartPrint.h"
#include "TiffConverter.h"
#include "VirtualLab.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>
#include <zlib.h>

#include <future>
#include <memory>

namespace {

// A CMYK TIFF in 16 x 16 tiles, at the given bits per sample.
bool writeTiledCmyk(const QString& path, uint16_t bits)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(40));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(24));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(16));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(16));
    QByteArray tile(int(TIFFTileSize(tiff)), '\x40');
    bool ok = true;
    for (uint32_t y = 0; y < 24 && ok; y += 16) {
        for (uint32_t x = 0; x < 40 && ok; x += 16)
            ok = TIFFWriteTile(tiff, tile.data(), x, y, 0, 0) >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

QList<PatchInfo> cmykPatches(int count)
{
    QList<PatchInfo> patches;
    for (int i = 0; i < count; ++i)
        patches << PatchInfo(
            QColor::fromCmyk((i * 5) % 256, (i * 37) % 256, (255 - i * 3) % 256, (i * 11) % 256));
    return patches;
}

// The chart's device values as a PDF reader must get them: RGB over white paper (3 bytes a pixel) or CMYK
// as it is (4 bytes a pixel), rows from the top.
QByteArray deviceValues(const ChartRaster& raster)
{
    QByteArray values;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const auto p = raster.pixel(x, y);
            if (raster.model() == ChartRaster::Cmyk) {
                values.append(reinterpret_cast<const char*>(p.data()), 4);
            } else {
                for (int c = 0; c < 3; ++c)
                    values.append(char(p[c] + 255 - p[3]));
            }
        }
    }
    return values;
}

// The value after a name in a PDF dictionary ("/Width 12" gives "12").
QByteArray dictionaryValue(const QByteArray& dictionary, const QByteArray& name)
{
    const int at = int(dictionary.indexOf(name + ' '));
    if (at < 0)
        return QByteArray();
    const int start = at + int(name.size()) + 1;
    int end = start;
    while (end < dictionary.size() && !QByteArray(" >/\n").contains(dictionary.at(end)))
        ++end;
    if (end == start && dictionary.at(start) == '/') {
        end = start + 1;
        while (end < dictionary.size() && !QByteArray(" >/\n[").contains(dictionary.at(end)))
            ++end;
    }
    return dictionary.mid(start, end - start);
}

struct PdfImage
{
    QByteArray dictionary;
    // The samples as decoded from the stream (inflated where Flate-compressed).
    QByteArray samples;
};

// The first image of a PDF document as written by the print path, its stream decoded; empty samples when
// the document holds none or its data cannot be decoded losslessly.
PdfImage firstImage(const QByteArray& document)
{
    PdfImage image;
    const int subtype = int(document.indexOf("/Subtype /Image"));
    if (subtype < 0)
        return image;
    const int start = int(document.lastIndexOf("<<", subtype));
    const int streamAt = int(document.indexOf("stream", subtype));
    if (start < 0 || streamAt < 0)
        return image;
    image.dictionary = document.mid(start, streamAt - start);
    int data = streamAt + 6;
    if (document.mid(data, 2) == "\r\n")
        data += 2;
    else
        data += 1;
    const QByteArray stream = document.mid(data, dictionaryValue(image.dictionary, "/Length").toInt());
    const QByteArray filter = dictionaryValue(image.dictionary, "/Filter");
    if (filter.isEmpty())
        image.samples = stream;
    if (filter != "/FlateDecode")
        return image;
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return image;
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    inflater.avail_in = uInt(stream.size());
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        inflater.next_out = reinterpret_cast<Bytef*>(chunk);
        inflater.avail_out = sizeof(chunk);
        status = inflate(&inflater, Z_NO_FLUSH);
        image.samples.append(chunk, int(sizeof(chunk) - inflater.avail_out));
    }
    inflateEnd(&inflater);
    if (status != Z_STREAM_END)
        image.samples.clear();
    return image;
}

// Ghostscript's rendering of a document's first page at the chart's resolution, as portable anymap
// samples (no header); empty when it fails.
QByteArray renderedPage(const QString& document, bool cmyk, const QString& output)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    QProcess process;
    process.start(gs, {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dNOPAUSE"),
                       cmyk ? QStringLiteral("-sDEVICE=pamcmyk32") : QStringLiteral("-sDEVICE=ppmraw"),
                       QStringLiteral("-r216"), QStringLiteral("-sOutputFile=%1").arg(output), document});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << "gs failed:" << process.readAllStandardOutput() << process.readAllStandardError();
        return QByteArray();
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray content = file.readAll();
    // The header ends with "ENDHDR\n" (P7) or with the line of the maximum value (P6).
    const int end = cmyk ? int(content.indexOf("ENDHDR\n")) + 7 : int(content.indexOf("\n255\n")) + 5;
    return end > 6 ? content.mid(end) : QByteArray();
}

} // namespace

// The print path on a real print system: a CUPS server of the test's own with a PostScript queue, a raw
// queue and a raster queue; and the virtual lab's printer.
class tst_TestChartPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cmykChartOnPostScriptQueue();
    void chartsOnOtherQueuesArriveAsPdf_data();
    void chartsOnOtherQueuesArriveAsPdf();
    void pdfChartKeepsItsDeviceValues_data();
    void pdfChartKeepsItsDeviceValues();
    void tiledChartOnPostScriptQueue();
    void chartPagesOnPostScriptQueueAreOneJob();
    void chartWithoutPageIsNotPrinted();
    void queueTakingNeitherIsAFailure();
    void queuesTakeTheSameFormatsOnEveryMachine_data();
    void queuesTakeTheSameFormatsOnEveryMachine();
    void jobCarriesTheChosenOptions_data();
    void jobCarriesTheChosenOptions();
    void printerNamesIgnoreCase_data();
    void printerNamesIgnoreCase();
    void silentServerIsGivenUp();
    void refusedArguments();
    void labPrinterReceivesTheRaster_data();
    void labPrinterReceivesTheRaster();
    void labPrinterReadsThePagesAsRendered_data();
    void labPrinterReadsThePagesAsRendered();
    void labDeletedWhileTheChartWorkerRuns();
    void printOnAWorkerNeverReachesTheLab();

private:
    QString writeChart(PrinterType type, int patches);
    // Every page of the chart, one TIFF each.
    QStringList writeChartPages(PrinterType type, int patches);
    // Waits for the next job's document in the server's spool and returns its content.
    QByteArray nextJobDocument();
    // The attributes of the last job the server took, as it received them.
    QMap<QByteArray, QByteArray> lastJobAttributes() const;

    std::unique_ptr<PrivateCupsServer> mServer;
    std::unique_ptr<CupsServerEnvironment> mEnvironment;
    QTemporaryDir mFolder;
    int mJobs = 0;
};

void tst_TestChartPrint::initTestCase()
{
    mServer = std::make_unique<PrivateCupsServer>();
    if (!mServer->start())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: %1").arg(mServer->error())));
    mEnvironment = std::make_unique<CupsServerEnvironment>(mServer->socketPath());
    QVERIFY(mFolder.isValid());
}

void tst_TestChartPrint::cleanupTestCase()
{
    mEnvironment.reset();
    mServer.reset();
}

QString tst_TestChartPrint::writeChart(PrinterType type, int patches)
{
    const QList<ChartRaster> pages = PrintPatchesUtility::renderChart(
        cmykPatches(patches), type, QSizeF(595, 842), QStringLiteral("test chart"), false);
    const QString path = mFolder.filePath(QStringLiteral("chart-%1.tif").arg(int(type)));
    return !pages.isEmpty() && TiffConverter::saveImageFromCGImage(pages.first(), 3, path) ? path : QString();
}

QStringList tst_TestChartPrint::writeChartPages(PrinterType type, int patches)
{
    const QList<ChartRaster> pages = PrintPatchesUtility::renderChart(
        cmykPatches(patches), type, QSizeF(595, 842), QStringLiteral("test chart"), false);
    QStringList paths;
    for (int page = 0; page < pages.size(); ++page) {
        const QString path = mFolder.filePath(QStringLiteral("page-%1.tif").arg(page + 1));
        if (!TiffConverter::saveImageFromCGImage(pages.at(page), 3, path))
            return {};
        paths << path;
    }
    return paths;
}

QByteArray tst_TestChartPrint::nextJobDocument()
{
    ++mJobs;
    const QString document =
        QDir(mServer->spoolFolder()).filePath(QStringLiteral("d%1-001").arg(mJobs, 5, 10, QLatin1Char('0')));
    QFile file(document);
    // The server has written the whole document when it answered the job's last request.
    if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 20000))
        return QByteArray();
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A CMYK chart on a PostScript printer: one job holding the PostScript document with the CMYK image.
void tst_TestChartPrint::cmykChartOnPostScriptQueue()
{
    const QString chart = writeChart(PRINTER_CMYK, 50);
    QVERIFY(!chart.isEmpty());
    TestChartPrint print;
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::Printed));
    const QByteArray document = nextJobDocument();
    QVERIFY2(document.startsWith("%!PS-Adobe-3.0\n"), document.left(40).constData());
    QVERIFY(!document.startsWith("%!PS-Adobe-3.0 EPSF"));
    QVERIFY(document.contains("/DeviceCMYK setcolorspace\n"));
    QVERIFY(document.contains("  /Width 1785\n"));
    QVERIFY(document.contains("%%Pages: 1\n%%EOF\n"));
    // The PostScript temporary file is gone from the private folder.
    QCOMPARE(QDir(PrivateTempFolder::path()).entryList({QStringLiteral("chart-*")}, QDir::Files).size(), 0);
}

void tst_TestChartPrint::chartsOnOtherQueuesArriveAsPdf_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("CMYK chart on a raw queue") << int(PRINTER_CMYK);
    QTest::newRow("RGB chart on a raw queue") << int(PRINTER_RGB);
}

// A queue that is no PostScript printer gets the chart as PDF.
void tst_TestChartPrint::chartsOnOtherQueuesArriveAsPdf()
{
    QFETCH(int, type);
    const QString chart = writeChart(PrinterType(type), 20);
    QVERIFY(!chart.isEmpty());
    TestChartPrint print;
    QCOMPARE(print.print({chart}, type == PRINTER_RGB ? TestChartRgb : TestChartCmyk, PaperPortrait,
                         QStringLiteral("Raw_Queue")),
             int(TestChartPrint::Printed));
    const QByteArray document = nextJobDocument();
    QVERIFY2(document.startsWith("%PDF-"), document.left(20).constData());
    QVERIFY(document.contains("/Image"));
    // Untagged device colours: no profile, no output intent, nothing for a filter to convert from.
    QVERIFY(document.contains(type == PRINTER_RGB ? "/DeviceRGB" : "/DeviceCMYK"));
    QVERIFY(!document.contains("/ICCBased"));
    QVERIFY(!document.contains("/OutputIntent"));
    QCOMPARE(lastJobAttributes().value("cm-calibration"), QByteArray("true"));
}

void tst_TestChartPrint::pdfChartKeepsItsDeviceValues_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("RGB") << int(PRINTER_RGB);
    QTest::newRow("CMYK") << int(PRINTER_CMYK);
}

// The PDF the server spools holds the chart's own device values, lossless and in the chart's colour
// space: its image, decoded, and Ghostscript's rendering of the page are the chart's pixels exactly.
void tst_TestChartPrint::pdfChartKeepsItsDeviceValues()
{
    QFETCH(int, type);
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QFAIL("Ghostscript (gs) is not installed; scripts/install-deps.sh installs it");
    const bool cmyk = type == PRINTER_CMYK;
    const QString chart = writeChart(PrinterType(type), 60);
    QVERIFY(!chart.isEmpty());
    const ChartRaster raster = TiffConverter::loadImage(chart);
    QCOMPARE(raster.model(), cmyk ? ChartRaster::Cmyk : ChartRaster::Rgb);
    const QByteArray expected = deviceValues(raster);

    // Paper of the chart's size, so that the rendered page is the chart pixel for pixel.
    TestChartPrint::JobSettings settings;
    settings.pageSize = QPageSize(QSizeF(595, 842), QPageSize::Point);
    TestChartPrint print;
    print.setJobSettings(settings);
    QCOMPARE(
        print.print({chart}, cmyk ? TestChartCmyk : TestChartRgb, PaperPortrait, QStringLiteral("Raw_Queue")),
        int(TestChartPrint::Printed));
    const QByteArray document = nextJobDocument();
    QVERIFY2(document.startsWith("%PDF-"), document.left(20).constData());
    QVERIFY(!document.contains("/DCTDecode"));
    QVERIFY(!document.contains("/ICCBased"));

    const PdfImage image = firstImage(document);
    QCOMPARE(dictionaryValue(image.dictionary, "/ColorSpace"),
             cmyk ? QByteArray("/DeviceCMYK") : QByteArray("/DeviceRGB"));
    QCOMPARE(dictionaryValue(image.dictionary, "/BitsPerComponent"), QByteArray("8"));
    QCOMPARE(dictionaryValue(image.dictionary, "/Width").toInt(), raster.width());
    QCOMPARE(dictionaryValue(image.dictionary, "/Height").toInt(), raster.height());
    QCOMPARE(image.samples.size(), expected.size());
    QVERIFY(image.samples == expected);

    const QString spooled = mFolder.filePath(QStringLiteral("spooled-%1.pdf").arg(type));
    {
        QFile file(spooled);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(document), document.size());
    }
    const QByteArray page =
        renderedPage(spooled, cmyk, mFolder.filePath(QStringLiteral("page-%1.pnm").arg(type)));
    QCOMPARE(page.size(), expected.size());
    int differing = 0;
    for (int i = 0; i < expected.size(); ++i) {
        if (page.at(i) != expected.at(i))
            ++differing;
    }
    QCOMPARE(differing, 0);
}

QMap<QByteArray, QByteArray> tst_TestChartPrint::lastJobAttributes() const
{
    const QList<int> jobs = mServer->jobIds();
    return jobs.isEmpty() ? QMap<QByteArray, QByteArray>() : mServer->jobAttributes(jobs.last());
}

void tst_TestChartPrint::jobCarriesTheChosenOptions_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("calibrationFromDialog");
    QTest::newRow("CMYK chart as PostScript")
        << QStringLiteral("Proof_CMYK") << int(PRINTER_CMYK) << QString();
    QTest::newRow("RGB chart as PDF") << QStringLiteral("Raw_Queue") << int(PRINTER_RGB) << QString();
    // A dialog that asked for colour management does not get it for a chart.
    QTest::newRow("dialog's own colour setting")
        << QStringLiteral("Raw_Queue") << int(PRINTER_RGB) << QStringLiteral("false");
}

// What the user chose in the print dialog reaches the server with the job, and every chart job asks for
// no colour management.
void tst_TestChartPrint::jobCarriesTheChosenOptions()
{
    QFETCH(QString, printer);
    QFETCH(int, type);
    QFETCH(QString, calibrationFromDialog);
    const QString chart = writeChart(PrinterType(type), 20);
    QVERIFY(!chart.isEmpty());
    TestChartPrint::JobSettings settings;
    settings.pageSize = QPageSize(QPageSize::A4);
    settings.copies = 2;
    settings.options << qMakePair(QByteArrayLiteral("job-priority"), QByteArrayLiteral("60"));
    if (!calibrationFromDialog.isEmpty())
        settings.options << qMakePair(TestChartPrint::CALIBRATION_OPTION, calibrationFromDialog.toUtf8());
    TestChartPrint print;
    print.setJobSettings(settings);
    QCOMPARE(print.print({chart}, type == PRINTER_RGB ? TestChartRgb : TestChartCmyk, PaperPortrait, printer),
             int(TestChartPrint::Printed));
    QVERIFY(!nextJobDocument().isEmpty());
    const QMap<QByteArray, QByteArray> job = lastJobAttributes();
    QVERIFY2(job.value("job-printer-uri").endsWith("/printers/" + printer.toUtf8()),
             job.value("job-printer-uri").constData());
    QCOMPARE(job.value("cm-calibration"), QByteArray("true"));
    QCOMPARE(job.value("media"), QByteArray("iso_a4_210x297mm"));
    QCOMPARE(job.value("copies"), QByteArray("2"));
    QCOMPARE(job.value("job-priority"), QByteArray("60"));
}

void tst_TestChartPrint::printerNamesIgnoreCase_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("queue");
    // The queue's default paper, where its driver tells one.
    QTest::addColumn<QSize>("paper");
    QTest::newRow("lower case") << QStringLiteral("proof_cmyk") << QStringLiteral("Proof_CMYK")
                                << QSize(595, 842);
    QTest::newRow("upper case") << QStringLiteral("RAW_QUEUE") << QStringLiteral("Raw_Queue") << QSize();
}

// A printer name that matches a queue only in letter case prints on that queue.
void tst_TestChartPrint::printerNamesIgnoreCase()
{
    QFETCH(QString, asked);
    QFETCH(QString, queue);
    QFETCH(QSize, paper);
    const CupsPrintQueue::Queue found = CupsPrintQueue::lookUp(asked);
    QCOMPARE(found.answer, CupsPrintQueue::Found);
    QCOMPARE(found.name, queue);
    if (paper.isValid())
        QCOMPARE(found.defaultPaper.toSize(), paper);
    const QString chart = writeChart(PRINTER_CMYK, 10);
    TestChartPrint print;
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, asked), int(TestChartPrint::Printed));
    QVERIFY(!nextJobDocument().isEmpty());
    QVERIFY(lastJobAttributes().value("job-printer-uri").endsWith("/printers/" + queue.toUtf8()));
}

// A server that takes the connection and never answers is given up after the query limit: the print path
// says so instead of hanging.
void tst_TestChartPrint::silentServerIsGivenUp()
{
    SilentServer silent;
    QVERIFY(silent.port() > 0);
    CupsServerEnvironment server(silent.address());
    const QString chart = writeChart(PRINTER_CMYK, 10);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(CupsPrintQueue::lookUp(QStringLiteral("Proof_CMYK")).answer, CupsPrintQueue::NoAnswer);
    TestChartPrint print;
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::ServerNotAnswering));
    // Two queries, each bounded; far from the minutes a blocking client waits.
    QVERIFY2(clock.elapsed() < 2 * CupsPrintQueue::QUERY_TIMEOUT_MS + 10000,
             qPrintable(QString::number(clock.elapsed())));
}

// A chart of several pages on a PostScript printer, with copies and two-sided printing, is one job: one
// document of all its pages in order, so that the copies and the sides take the pages together.
void tst_TestChartPrint::chartPagesOnPostScriptQueueAreOneJob()
{
    const QStringList pages = writeChartPages(PRINTER_CMYK, 2 * ChartLayout::patchesPerPage(595) + 1);
    QCOMPARE(pages.size(), 3);
    TestChartPrint::JobSettings settings;
    settings.pageSize = QPageSize(QPageSize::A4);
    settings.copies = 2;
    settings.options << qMakePair(QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-long-edge"));
    const int jobsBefore = int(mServer->jobIds().size());
    TestChartPrint print;
    print.setJobSettings(settings);
    QCOMPARE(print.print(pages, TestChartCmyk, PaperPortrait, QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::Printed));
    const QList<int> jobs = mServer->jobIds();
    QCOMPARE(int(jobs.size()), jobsBefore + 1);
    const QByteArray document = nextJobDocument();
    QVERIFY2(document.startsWith("%!PS-Adobe-3.0\n"), document.left(40).constData());
    QCOMPARE(int(document.count("\n%%Page: ")), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY(document.contains(QStringLiteral("\n%%Page: %1 %1\n").arg(page).toLatin1()));
    QVERIFY(document.contains("%%Pages: 3\n%%EOF\n"));
    // No second document in the job.
    QVERIFY(
        !QFile::exists(QDir(mServer->spoolFolder())
                           .filePath(QStringLiteral("d%1-002").arg(jobs.last(), 5, 10, QLatin1Char('0')))));
    const QMap<QByteArray, QByteArray> job = lastJobAttributes();
    QCOMPARE(job.value("copies"), QByteArray("2"));
    QCOMPARE(job.value("sides"), QByteArray("two-sided-long-edge"));
}

// A tiled CMYK TIFF is printed like a chart in strips, tile by tile.
void tst_TestChartPrint::tiledChartOnPostScriptQueue()
{
    const QString chart = mFolder.filePath(QStringLiteral("tiled.tif"));
    QVERIFY(writeTiledCmyk(chart, 8));
    TestChartPrint print;
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::Printed));
    const QByteArray document = nextJobDocument();
    QVERIFY2(document.startsWith("%!PS-Adobe-3.0\n"), document.left(40).constData());
    QVERIFY(document.contains("0 0 1 1 rectclip\n/im_x 0 def\n/im_y 0 def\n{ % exec\n6 { % repeat\n"));
    QVERIFY(document.contains("%%Pages: 1\n%%EOF\n"));
}

// A TIFF the converter cannot make a page of is a failure of the print, and no job reaches the printer.
void tst_TestChartPrint::chartWithoutPageIsNotPrinted()
{
    const QString chart = mFolder.filePath(QStringLiteral("sixteen-bit.tif"));
    QVERIFY(writeTiledCmyk(chart, 16));
    const QDir spool(mServer->spoolFolder());
    const QStringList before = spool.entryList({QStringLiteral("d*")}, QDir::Files);
    TestChartPrint print;
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::ConversionFailed));
    // Nothing was submitted: the print returned without a job.
    QCOMPARE(spool.entryList({QStringLiteral("d*")}, QDir::Files), before);
}

// A queue that takes neither PostScript nor PDF: nothing is printed, and that is reported, not success.
void tst_TestChartPrint::queueTakingNeitherIsAFailure()
{
    const QStringList formats = CupsPrintQueue::acceptedFormats(QStringLiteral("Photo_RGB"));
    QVERIFY(!formats.isEmpty());
    QVERIFY(!formats.contains(QStringLiteral("application/pdf")));
    const QString chart = writeChart(PRINTER_CMYK, 10);
    TestChartPrint print;
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, QStringLiteral("Photo_RGB")),
             int(TestChartPrint::NoAcceptedFormat));
    // A printer the server does not know is reported as such, not as one that takes nothing.
    QCOMPARE(print.print({chart}, TestChartCmyk, PaperPortrait, QStringLiteral("No_Such_Queue")),
             int(TestChartPrint::PrinterNotFound));
}

void tst_TestChartPrint::queuesTakeTheSameFormatsOnEveryMachine_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QStringList>("formats");
    // The queue takes the type that only the server's own copy of the file types has.
    QTest::addColumn<bool>("takesOwnType");
    const QString any = QStringLiteral("application/octet-stream");
    const QString raw = QStringLiteral("application/vnd.cups-raw");
    QTest::newRow("PostScript driver")
        << QStringLiteral("Proof_CMYK")
        << QStringList({any, QStringLiteral("application/vnd.cups-command"),
                        QStringLiteral("application/vnd.cups-postscript"), raw})
        << false;
    QTest::newRow("raster driver") << QStringLiteral("Photo_RGB")
                                   << QStringList({any, QStringLiteral("application/vnd.cups-raster"), raw})
                                   << false;
    // Every type the server knows goes to a raw queue as it is.
    QTest::newRow("raw queue") << QStringLiteral("Raw_Queue") << mServer->fileTypes() << true;
}

// The test's server knows only cupsd's own file types and runs no filter of the machine's, so that its queues
// take the same formats on every machine, whichever filter packages it has (with cups-filters' types and
// filters the drivers' queues would take PDF, images and text, and the raw queue further types): a driver's
// queue takes only what goes to its printer unconverted. A server given the machine's data folder instead of
// its own misses the type only its own copy has, on a machine without cups-filters too.
void tst_TestChartPrint::queuesTakeTheSameFormatsOnEveryMachine()
{
    QFETCH(QString, queue);
    QFETCH(QStringList, formats);
    QFETCH(bool, takesOwnType);
    QVERIFY(!formats.isEmpty());
    QStringList taken = CupsPrintQueue::acceptedFormats(queue);
    const QString ownType = QString::fromLatin1(PrivateCupsServer::OWN_FILE_TYPE);
    QCOMPARE(formats.contains(ownType), takesOwnType);
    QVERIFY2(taken.contains(ownType) == takesOwnType, qPrintable(taken.join(QLatin1Char(' '))));
    taken.sort();
    formats.sort();
    QCOMPARE(taken, formats);
}

void tst_TestChartPrint::refusedArguments()
{
    TestChartPrint print;
    QCOMPARE(print.print({}, TestChartCmyk, PaperPortrait, QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::NoImages));
    QCOMPARE(print.print({QStringLiteral("x.tif")}, TestChartColorSpace(2), PaperPortrait,
                         QStringLiteral("Proof_CMYK")),
             int(TestChartPrint::UnsupportedColorSpace));
}

void tst_TestChartPrint::labPrinterReceivesTheRaster_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::newRow("CMYK, 37 patches") << int(PRINTER_CMYK) << 37;
    QTest::newRow("CMYK, 60 patches on two pages") << int(PRINTER_CMYK) << 60;
    QTest::newRow("RGB, 50 patches") << int(PRINTER_RGB) << 50;
}

// The lab's printer receives the rendered raster: the chart it keeps holds every patch's device colour.
void tst_TestChartPrint::labPrinterReceivesTheRaster()
{
    QFETCH(int, type);
    QFETCH(int, count);
    VirtualLab lab;
    const QString name = lab.description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    QVERIFY(TestChartPrint::isLabPrinter(name));
    QList<PatchInfo> patches = cmykPatches(count);
    if (type == PRINTER_RGB) {
        for (int i = 0; i < count; ++i)
            patches[i].color = QColor((i * 3) % 256, (i * 7) % 256, (i * 13) % 256);
    }
    const int before = lab.printer().chartCount();
    PrintPatchesUtility utility(nullptr);
    QSignalSpy finished(&utility, &PrintPatchesUtility::sgPrintFinished);
    QVERIFY(utility.printPatchTargetColors(patches, 10, name.toUtf8(), PrinterType(type),
                                           QStringLiteral("slug"), false));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(finished.first().at(1).toString(), QString());
    QCOMPARE(lab.printer().chartCount(), before + 1);
    const VirtualPrinter::Chart chart = lab.printer().chart(lab.currentChart());
    QCOMPARE(chart.patches.size(), count);
    QCOMPARE(chart.patchesPerColumn, 10);
    for (int i = 0; i < count; ++i) {
        const QColor& expected = patches.at(i).color;
        const QColor& got = chart.patches.at(i);
        if (type == PRINTER_RGB) {
            QCOMPARE(got.rgb(), expected.rgb());
        } else {
            QCOMPARE(got.spec(), QColor::Cmyk);
            QCOMPARE(got.cyan(), expected.cyan());
            QCOMPARE(got.magenta(), expected.magenta());
            QCOMPARE(got.yellow(), expected.yellow());
            QCOMPARE(got.black(), expected.black());
        }
    }
    // The chart files are deleted after printing.
    QVERIFY(!QFile::exists(PrivateTempFolder::filePath(PrintPatchesUtility::CHART_FILE_NAME)));
    QVERIFY(!QFile::exists(QDir::temp().filePath(PrintPatchesUtility::CHART_FILE_NAME)));
}

void tst_TestChartPrint::labPrinterReadsThePagesAsRendered_data()
{
    QTest::addColumn<QSizeF>("paper");
    // The printable area the printer tells, null where it tells none.
    QTest::addColumn<QRectF>("told");
    QTest::addColumn<int>("count");
    QTest::newRow("A4, 60 patches") << QSizeF(595.3, 841.9) << QRectF() << 60;
    QTest::newRow("letter, 51 patches") << QSizeF(612, 792) << QRectF() << 51;
    // Six columns across the sheet, five inside the margin kept where the printer tells none.
    QTest::newRow("620 pt wide, 60 patches") << QSizeF(620, 842) << QRectF() << 60;
    QTest::newRow("one column, 25 patches") << QSizeF(165, 700) << QRectF() << 25;
    // Four columns inside a wide margin at the right.
    QTest::newRow("letter, 90 pt margin at the right, 51 patches")
        << QSizeF(612, 792) << QRectF(QPointF(18, 18), QPointF(522, 774)) << 51;
    // The page moved right by more than half a patch, out of a wide margin at the left.
    QTest::newRow("A4, 100 pt margin at the left, 60 patches")
        << QSizeF(595, 842) << QRectF(QPointF(100, 40), QPointF(577, 824)) << 60;
}

// The lab's printer counts the patches of each page as the renderer laid them out: a sheet wider than the
// columns inside its printable area holds no more patches for the lab than for the renderer, and a page moved
// out of the printer's margins is read where it was printed.
void tst_TestChartPrint::labPrinterReadsThePagesAsRendered()
{
    QFETCH(QSizeF, paper);
    QFETCH(QRectF, told);
    QFETCH(int, count);
    VirtualLab lab;
    const QString name = lab.description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    const QList<PatchInfo> patches = cmykPatches(count);
    QStringList paths;
    const QList<ChartRaster> pages =
        PrintPatchesUtility::renderChart(patches, PRINTER_CMYK, paper, QStringLiteral("slug"), false, told);
    for (int page = 0; page < pages.size(); ++page) {
        paths << mFolder.filePath(QStringLiteral("lab-%1.tif").arg(page + 1));
        QVERIFY(TiffConverter::saveImageFromCGImage(pages.at(page), 3, paths.last()));
    }
    TestChartPrint print;
    print.setPatchCount(count);
    // The layout the renderer used for the area the printer tells, as the print path hands it on; without
    // one the lab lays out a page of the bitmap's size.
    if (!told.isNull())
        print.setChartPage(ChartLayout::page(paper, told));
    print.setLab(&lab);
    QCOMPARE(print.print(paths, TestChartCmyk, PaperPortrait, name), int(TestChartPrint::Printed));
    const VirtualPrinter::Chart chart = lab.printer().chart(lab.currentChart());
    QCOMPARE(chart.patches.size(), count);
    for (int i = 0; i < count; ++i) {
        const QColor& expected = patches.at(i).color;
        const QColor& got = chart.patches.at(i);
        QVERIFY2(got.cyan() == expected.cyan() && got.magenta() == expected.magenta() &&
                     got.yellow() == expected.yellow() && got.black() == expected.black(),
                 qPrintable(QStringLiteral("patch %1").arg(i + 1)));
    }
}

// Quit deletes the lab while a chart job is being sent on a worker: the worker never reaches the lab, and
// the chart still arrives on its queue.
void tst_TestChartPrint::labDeletedWhileTheChartWorkerRuns()
{
    QWidget window;
    window.show();
    for (int round = 0; round < 5; ++round) {
        auto lab = std::make_shared<std::unique_ptr<VirtualLab>>(std::make_unique<VirtualLab>());
        PrintPatchesUtility utility(nullptr);
        utility.setDialogParent(&window);
        QSignalSpy finished(&utility, &PrintPatchesUtility::sgPrintFinished);
        auto accepted = std::make_shared<bool>(false);
        answerNextModal([lab, accepted](QWidget* modal) {
            auto* dialog = qobject_cast<ChartPrintSettingsView*>(modal);
            if (!dialog)
                return;
            // Accepting starts the worker that sends the job; the lab goes while it runs.
            dialog->accept();
            lab->reset();
            *accepted = true;
        });
        QList<PatchInfo> patches = cmykPatches(20);
        QVERIFY(utility.printPatchTargetColors(patches, 10, "Raw_Queue", PRINTER_RGB, QStringLiteral("slug"),
                                               false));
        QTRY_VERIFY_WITH_TIMEOUT(*accepted, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(finished.first().at(1).toString(), QString());
        QCOMPARE(finished.first().at(0).toBool(), true);
        QVERIFY(nextJobDocument().startsWith("%PDF-"));
    }
}

// A print on a worker is given no lab: even the lab's printer name does not reach the lab from there.
void tst_TestChartPrint::printOnAWorkerNeverReachesTheLab()
{
    VirtualLab lab;
    const QString name = lab.description().printer.name + QLatin1String(LabPrinterSource::NAME_SUFFIX);
    const QString chart = writeChart(PRINTER_CMYK, 10);
    QVERIFY(!chart.isEmpty());
    const int before = lab.printer().chartCount();
    auto status = std::async(std::launch::async, [chart, name] {
        TestChartPrint print;
        return print.print({chart}, TestChartCmyk, PaperPortrait, name);
    });
    QCOMPARE(status.get(), int(TestChartPrint::PrinterNotFound));
    QCOMPARE(lab.printer().chartCount(), before);
}

QTEST_MAIN(tst_TestChartPrint)
#include "tst_TestChartPrint.moc"
