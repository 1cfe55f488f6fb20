#include "CupsPrintChoices.h"

#include "CupsConnection.h"
#include "DriverGreyRule.h"

#include <QFile>
#include <QList>
#include <QPageSize>
#include <QTemporaryDir>

#include <cups/ppd.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace {

// Offered by the print settings themselves, not as driver options.
const QList<QByteArray> SETTINGS_OWN_OPTIONS = {"PageSize", "PageRegion", "Duplex",
                                                "EFDuplex", "KD03Duplex", "JCLDuplex"};

// libcups reads driver files (PPD) with its deprecated PPD interface, the one that reads them whole: options,
// choices, defaults, translations and every size's printable area.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct PpdFileClose
{
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PpdFile = std::unique_ptr<ppd_file_t, PpdFileClose>;

// A PPD text: its own, else the keyword.
QString ppdText(const char* text, const char* keyword)
{
    const QString own = QString::fromUtf8(text).trimmed();
    return own.isEmpty() ? QString::fromUtf8(keyword) : own;
}

void addOptions(const ppd_group_t& group, QList<CupsPrintChoices::Option>& options)
{
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t& option = group.options[i];
        CupsPrintChoices::Option entry{QByteArray(option.keyword),
                                       ppdText(option.text, option.keyword),
                                       {},
                                       QByteArray(option.defchoice),
                                       option.ui == PPD_UI_BOOLEAN};
        for (int c = 0; c < option.num_choices; ++c) {
            const ppd_choice_t& choice = option.choices[c];
            entry.choices << CupsPrintChoices::Choice{
                QByteArray(choice.choice), ppdText(choice.text, choice.choice), QByteArray(choice.code)};
        }
        if (entry.defaultChoice.isEmpty() && !entry.choices.isEmpty())
            entry.defaultChoice = entry.choices.first().keyword;
        options << entry;
    }
    for (int i = 0; i < group.num_subgroups; ++i)
        addOptions(group.subgroups[i], options);
}

// Every option of the driver file with its choices and default, in the file's order.
QList<CupsPrintChoices::Option> driverOptions(ppd_file_t* ppd)
{
    QList<CupsPrintChoices::Option> options;
    for (int i = 0; i < ppd->num_groups; ++i)
        addOptions(ppd->groups[i], options);
    return options;
}

// The driver's default colour space is CMYK, or its colour model offers a CMYK choice.
bool driverPrintsCmyk(ppd_file_t* ppd)
{
    if (ppd->colorspace == PPD_CS_CMYK)
        return true;
    const ppd_option_t* model = ppdFindOption(ppd, CupsPrintChoices::COLOUR_MODEL);
    for (int i = 0; model && i < model->num_choices; ++i) {
        if (QByteArray(model->choices[i].choice).toUpper().contains("CMYK"))
            return true;
    }
    return false;
}

// A size of the driver file: its keyword and text, its sheet and where the printer prints on it (points,
// portrait, origin bottom left); a null area where the file tells none.
struct DriverSize
{
    CupsPrintChoices::Choice choice;
    QSizeF points;
    QRectF printable;
    bool taken = false;
};

QList<DriverSize> driverSizes(ppd_file_t* ppd)
{
    QList<DriverSize> sizes;
    ppd_option_t* pageSize = ppdFindOption(ppd, "PageSize");
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        // The variable size has no sheet of its own.
        if (size.width <= 0 || size.length <= 0)
            continue;
        const ppd_choice_t* choice = pageSize ? ppdFindChoice(pageSize, size.name) : nullptr;
        const QRectF area(QPointF(size.left, size.bottom), QPointF(size.right, size.top));
        sizes << DriverSize{{QByteArray(size.name), ppdText(choice ? choice->text : "", size.name), {}},
                            QSizeF(size.width, size.length),
                            area.isValid() ? area : QRectF()};
    }
    return sizes;
}

#pragma GCC diagnostic pop

// Sizes within that many points of each other, the print system's rounding to hundredths of millimetres
// being well within 0.05.
bool sameSize(QSizeF a, QSizeF b, double within)
{
    return qAbs(a.width() - b.width()) < within && qAbs(a.height() - b.height()) < within;
}

// The letters and digits of a word, in lower case: "A4.Borderless" and "a-4-borderless" give the same.
QByteArray spelling(const QByteArray& word)
{
    QByteArray letters;
    for (char c : word) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters;
}

// The name part of a print-system paper name ("a-4-borderless" of "om_a-4-borderless_209.9x297.04mm").
QByteArray namePart(const QByteArray& media)
{
    const int first = int(media.indexOf('_'));
    const int last = int(media.lastIndexOf('_'));
    return first >= 0 && last > first ? media.mid(first + 1, last - first - 1) : media;
}

// A paper the queue's driver does not name: the usual name of a standard size, else its own name and size.
QString usualName(const CupsPrintChoices::Paper& paper)
{
    const pwg_media_t* media = pwgMediaForPWG(paper.name.constData());
    const pwg_media_t* standard = media && media->ppd ? pwgMediaForPPD(media->ppd) : nullptr;
    if (standard && standard->pwg && paper.name == standard->pwg) {
        const QPageSize size(paper.points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
        if (size.id() != QPageSize::Custom && CupsPrintQueue::mediaName(paper.points) == paper.name)
            return size.name();
        return QString::fromLatin1(standard->ppd);
    }
    const QByteArray size = paper.name.mid(paper.name.lastIndexOf('_') + 1);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(namePart(paper.name)), QString::fromUtf8(size));
}

CupsPrintChoices::QueueChoices queueFrom(ipp_t* response, ipp_attribute_t*& attribute)
{
    CupsPrintChoices::QueueChoices queue;
    for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
         attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (!name)
            break;
        const int count = ippGetCount(attribute);
        if (!std::strcmp(name, "printer-name") && count > 0) {
            queue.name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        } else if (!std::strcmp(name, "media-supported")) {
            for (int i = 0; i < count; ++i) {
                const char* media = ippGetString(attribute, i, nullptr);
                const QSizeF points = CupsPrintQueue::paperSize(media);
                if (!points.isEmpty())
                    queue.papers << CupsPrintChoices::Paper{QByteArray(media), points, QString(), {}};
            }
        } else if (!std::strcmp(name, "media-default") && count > 0) {
            queue.defaultPaper = QByteArray(ippGetString(attribute, 0, nullptr));
        } else if (!std::strcmp(name, "sides-supported")) {
            for (int i = 0; i < count; ++i) {
                const char* sides = ippGetString(attribute, i, nullptr);
                if (sides && !std::strncmp(sides, "two-sided", 9))
                    queue.twoSided = true;
            }
        } else if (!std::strcmp(name, "pwg-raster-document-type-supported")) {
            for (int i = 0; i < count; ++i) {
                const char* type = ippGetString(attribute, i, nullptr);
                if (type && !std::strncmp(type, "cmyk", 4))
                    queue.cmyk = true;
            }
        } else if (!std::strcmp(name, "print-color-mode-supported")) {
            queue.colour = false;
            for (int i = 0; i < count; ++i) {
                const char* mode = ippGetString(attribute, i, nullptr);
                if (mode && !std::strcmp(mode, "color"))
                    queue.colour = true;
            }
        } else if (!std::strcmp(name, "copies-supported") && count > 0) {
            int upper = 1;
            ippGetRange(attribute, 0, &upper);
            queue.maxCopies = qMax(1, upper);
        }
    }
    return queue;
}

// Gives each paper the text its queue's driver file has for it (the PageSize choice of that name, or of that
// size and variant), else the usual name of its size; papers of one size stay apart. A paper of the file gets
// its sheet and printable area there too.
void namePapers(QList<CupsPrintChoices::Paper>& papers, QList<DriverSize> sizes)
{
    QList<int> named(papers.size(), -1);
    auto name = [&](int paper, int size) {
        named[paper] = size;
        sizes[size].taken = true;
    };
    // The print system's standard name of a PPD size goes to the first size of the file that has it.
    for (int s = 0; s < sizes.size(); ++s) {
        const pwg_media_t* media = pwgMediaForPPD(sizes.at(s).choice.keyword.constData());
        for (int p = 0; media && media->pwg && p < papers.size(); ++p) {
            if (named.at(p) < 0 && papers.at(p).name == media->pwg) {
                name(p, s);
                break;
            }
        }
    }
    // Any other size's name spells its keyword ("A4.Borderless" as "om_a-4-borderless_209.9x297.04mm").
    for (int p = 0; p < papers.size(); ++p) {
        for (int s = 0; named.at(p) < 0 && s < sizes.size(); ++s) {
            if (!sizes.at(s).taken &&
                spelling(namePart(papers.at(p).name)) == spelling(sizes.at(s).choice.keyword))
                name(p, s);
        }
    }
    // Else the one size left of just that size, then of about that size.
    for (const double within : {0.05, 1.5}) {
        for (int p = 0; p < papers.size(); ++p) {
            int only = -1;
            int count = 0;
            for (int s = 0; named.at(p) < 0 && s < sizes.size(); ++s) {
                if (!sizes.at(s).taken && sameSize(sizes.at(s).points, papers.at(p).points, within)) {
                    only = s;
                    ++count;
                }
            }
            if (count == 1)
                name(p, only);
        }
    }
    for (int p = 0; p < papers.size(); ++p) {
        const int size = named.at(p);
        if (size < 0) {
            papers[p].text = usualName(papers.at(p));
            papers[p].printable = QRectF();
            continue;
        }
        // The driver's own size: the print system's name of it is rounded to hundredths of millimetres.
        papers[p].text = sizes.at(size).choice.text;
        papers[p].points = sizes.at(size).points;
        papers[p].printable = sizes.at(size).printable;
    }
}

// The driver's colour model has choices, every one of them grey.
bool driverPrintsOnlyGrey(const QList<CupsPrintChoices::Option>& options)
{
    for (const CupsPrintChoices::Option& option : options) {
        if (option.keyword != CupsPrintChoices::COLOUR_MODEL || option.choices.isEmpty())
            continue;
        for (int i = 0; i < option.choices.size(); ++i) {
            if (!DriverGreyRule::printsGrey(option, i))
                return false;
        }
        return true;
    }
    return false;
}

} // namespace

CupsPrintChoices::Answer CupsPrintChoices::fetch(const QString& queue, int timeoutMs)
{
    Answer result;
    {
        cupsconnection::Connection http = cupsconnection::connectToServer(timeoutMs);
        if (!http)
            return result;
        static const char* const requested[] = {"printer-name",
                                                "media-supported",
                                                "media-default",
                                                "sides-supported",
                                                "copies-supported",
                                                "pwg-raster-document-type-supported",
                                                "print-color-mode-supported"};
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
        // doRequest frees the request.
        cupsconnection::Response response = cupsconnection::doRequest(http, request, "/");
        if (!response)
            return result;
        result.answer = CupsPrintQueue::Found;
        // A server without queues answers "not found" to the listing.
        if (!cupsconnection::succeeded(response.get()))
            return result;
        ipp_attribute_t* attribute = ippFirstAttribute(response.get());
        while (attribute) {
            while (attribute && ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
                attribute = ippNextAttribute(response.get());
            if (!attribute)
                break;
            QueueChoices entry = queueFrom(response.get(), attribute);
            if (!entry.name.isEmpty())
                result.queues << entry;
            if (attribute)
                attribute = ippNextAttribute(response.get());
        }
    }
    for (QueueChoices& entry : result.queues) {
        if (!queue.isEmpty() && entry.name.compare(queue, Qt::CaseInsensitive) == 0) {
            // The server went silent before the queue's driver came: its choices would be wrong.
            if (readDriver(entry, timeoutMs) == CupsPrintQueue::NoAnswer)
                result.answer = CupsPrintQueue::NoAnswer;
            break;
        }
    }
    return result;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

CupsPrintQueue::Answer CupsPrintChoices::readDriver(QueueChoices& queue, int timeoutMs)
{
    // A folder of the user's own (0700) for the server's file, gone with this call.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("driver.ppd"));
    {
        cupsconnection::Connection http = cupsconnection::connectToServer(timeoutMs);
        if (!http)
            return CupsPrintQueue::NoAnswer;
        QFile file(path);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly)) {
            queue.detailed = true;
            return CupsPrintQueue::Found;
        }
        const cupsconnection::Download status = cupsconnection::downloadDriver(http.get(), queue.name, file);
        // A file cut short when the connection's time ran out is no answer.
        if (status == cupsconnection::Download::NoAnswer || cupsconnection::wentSilent(http))
            return CupsPrintQueue::NoAnswer;
        queue.detailed = true;
        // A queue without a driver file, or with one too large to be one, keeps what the listing told.
        if (status != cupsconnection::Download::Done)
            return CupsPrintQueue::Found;
    }
    const PpdFile ppd(ppdOpenFile(QFile::encodeName(path).constData()));
    if (!ppd)
        return CupsPrintQueue::Found;
    const QList<Option> options = driverOptions(ppd.get());
    queue.options.clear();
    for (const Option& option : options) {
        if (!option.choices.isEmpty() && !SETTINGS_OWN_OPTIONS.contains(option.keyword))
            queue.options << option;
    }
    namePapers(queue.papers, driverSizes(ppd.get()));
    queue.cmyk = driverPrintsCmyk(ppd.get());
    if (driverPrintsOnlyGrey(options))
        queue.colour = false;
    if (ppdFindOption(ppd.get(), "Duplex"))
        queue.twoSided = true;
    return CupsPrintQueue::Found;
}

#pragma GCC diagnostic pop
