#include "CupsPrintChoices.h"

#include "CupsConnection.h"

#include <QList>
#include <QPageSize>
#include <QTemporaryFile>

#include <cctype>
#include <cstring>

namespace {

// PPD files are small text files; anything larger is not read.
constexpr qint64 MAX_PPD_BYTES = 16 * 1024 * 1024;

// Offered by the print settings themselves, not as driver options.
const QList<QByteArray> SETTINGS_OWN_OPTIONS = {"PageSize", "PageRegion", "Duplex",
                                                "EFDuplex", "KD03Duplex", "JCLDuplex"};

// The PPD text of the queue, empty when it has none or it cannot be read; false when the server did not
// answer, or not all of it in time.
bool readPpd(const cupsconnection::Connection& http, const QString& queue, QByteArray& text)
{
    QTemporaryFile file;
    if (!file.open())
        return true;
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(queue) + ".ppd";
    const http_status_t status = cupsGetFd(http.get(), resource.constData(), file.handle());
    // A file cut short when the connection's time ran out is no answer.
    if (status == HTTP_STATUS_ERROR || cupsconnection::wentSilent(http))
        return false;
    if (status == HTTP_STATUS_OK && file.seek(0) && file.size() <= MAX_PPD_BYTES)
        text = file.readAll();
    return true;
}

// The PPD's default colour space is CMYK, or its colour model offers a CMYK choice.
bool ppdPrintsCmyk(const QByteArray& ppdText)
{
    for (QByteArray line : ppdText.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("*DefaultColorSpace:") && line.mid(19).trimmed().toUpper() == "CMYK")
            return true;
        if (line.startsWith("*ColorModel ") && line.mid(12).split('/').first().toUpper().contains("CMYK"))
            return true;
    }
    return false;
}

// "Keyword/Text" split into its keyword and its text (the keyword where there is none).
CupsPrintChoices::Choice splitTranslation(const QByteArray& word)
{
    const int slash = int(word.indexOf('/'));
    CupsPrintChoices::Choice choice;
    choice.keyword = slash < 0 ? word : word.left(slash);
    choice.text = QString::fromLatin1(slash < 0 ? word : word.mid(slash + 1)).trimmed();
    if (choice.text.isEmpty())
        choice.text = QString::fromLatin1(choice.keyword);
    return choice;
}

// "PaperDimension A4: "595 842"" for the keyword: its size in points; empty when the file does not tell.
QSizeF paperDimension(const QList<QByteArray>& lines, const QByteArray& keyword)
{
    const QByteArray head = "*PaperDimension " + keyword + ':';
    for (const QByteArray& line : lines) {
        if (!line.startsWith(head))
            continue;
        const QList<QByteArray> numbers = line.mid(head.size()).replace('"', ' ').simplified().split(' ');
        if (numbers.size() == 2)
            return QSizeF(numbers.at(0).toDouble(), numbers.at(1).toDouble());
    }
    return QSizeF();
}

// "ImageableArea A4: "18 18 577 824"" for the keyword: the corners in points; null when the file does not
// tell or the area is empty.
QRectF imageableArea(const QList<QByteArray>& lines, const QByteArray& keyword)
{
    const QByteArray head = "*ImageableArea " + keyword + ':';
    for (const QByteArray& line : lines) {
        if (!line.startsWith(head))
            continue;
        const QList<QByteArray> numbers = line.mid(head.size()).replace('"', ' ').simplified().split(' ');
        if (numbers.size() != 4)
            return QRectF();
        const QRectF area(QPointF(numbers.at(0).toDouble(), numbers.at(1).toDouble()),
                          QPointF(numbers.at(2).toDouble(), numbers.at(3).toDouble()));
        return area.isValid() ? area : QRectF();
    }
    return QRectF();
}

bool sameSize(QSizeF a, QSizeF b)
{
    return qAbs(a.width() - b.width()) < 1.5 && qAbs(a.height() - b.height()) < 1.5;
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
        } else if (!std::strcmp(name, "copies-supported") && count > 0) {
            int upper = 1;
            ippGetRange(attribute, 0, &upper);
            queue.maxCopies = qMax(1, upper);
        }
    }
    return queue;
}

} // namespace

CupsPrintChoices::Answer CupsPrintChoices::fetch(int timeoutMs)
{
    Answer result;
    cupsconnection::Connection http = cupsconnection::connectToServer(timeoutMs);
    if (!http)
        return result;
    static const char* const requested[] = {"printer-name",     "media-supported",
                                            "media-default",    "sides-supported",
                                            "copies-supported", "pwg-raster-document-type-supported"};
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    // cupsDoRequest frees the request.
    cupsconnection::Response response(cupsDoRequest(http.get(), request, "/"));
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
        QueueChoices queue = queueFrom(response.get(), attribute);
        if (!queue.name.isEmpty())
            result.queues << queue;
        if (attribute)
            attribute = ippNextAttribute(response.get());
    }
    for (QueueChoices& queue : result.queues) {
        QByteArray ppd;
        if (!readPpd(http, queue.name, ppd)) {
            // The server went silent part-way: the choices would be incomplete.
            result.answer = CupsPrintQueue::NoAnswer;
            return result;
        }
        queue.options = ppdOptions(ppd);
        namePapers(queue.papers, ppd);
        if (!ppd.isEmpty())
            queue.cmyk = ppdPrintsCmyk(ppd);
        if (ppd.contains("*OpenUI *Duplex"))
            queue.twoSided = true;
    }
    return result;
}

QList<CupsPrintChoices::Option> CupsPrintChoices::ppdOptions(const QByteArray& ppdText)
{
    QList<Option> options;
    for (const Option& option : allPpdOptions(ppdText)) {
        if (!option.choices.isEmpty() && !SETTINGS_OWN_OPTIONS.contains(option.keyword))
            options << option;
    }
    return options;
}

void CupsPrintChoices::namePapers(QList<Paper>& papers, const QByteArray& ppdText)
{
    struct PageSize
    {
        Choice choice;
        QSizeF points;
        bool taken = false;
    };
    QList<PageSize> sizes;
    const QList<QByteArray> lines = ppdText.split('\n');
    for (const Option& option : allPpdOptions(ppdText)) {
        if (option.keyword != "PageSize")
            continue;
        for (const Choice& choice : option.choices)
            sizes << PageSize{choice, paperDimension(lines, choice.keyword)};
    }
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
    // Else the one size left of that size.
    for (int p = 0; p < papers.size(); ++p) {
        int only = -1;
        int count = 0;
        for (int s = 0; named.at(p) < 0 && s < sizes.size(); ++s) {
            if (!sizes.at(s).taken && sameSize(sizes.at(s).points, papers.at(p).points)) {
                only = s;
                ++count;
            }
        }
        if (count == 1)
            name(p, only);
    }
    for (int p = 0; p < papers.size(); ++p) {
        const int size = named.at(p);
        papers[p].text = size >= 0 ? sizes.at(size).choice.text : usualName(papers.at(p));
        papers[p].printable = size >= 0 ? imageableArea(lines, sizes.at(size).choice.keyword) : QRectF();
    }
}

QList<CupsPrintChoices::Option> CupsPrintChoices::allPpdOptions(const QByteArray& ppdText)
{
    qsizetype open = -1;
    QList<Option> all;
    const QList<QByteArray> lines = ppdText.split('\n');
    // First the options and their choices, then the defaults, which may stand before or after them.
    QList<QPair<QByteArray, QByteArray>> defaults;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.size() < 2 || line[0] != '*' || line[1] == '%' || line[1] == '?')
            continue;
        const int colon = int(line.indexOf(':'));
        const QByteArray head = (colon < 0 ? line.mid(1) : line.mid(1, colon - 1)).trimmed();
        const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed();
        if (head.startsWith("OpenUI")) {
            // "*OpenUI *MediaType/Paper Type: PickOne"
            QByteArray word = head.mid(6).trimmed();
            if (word.startsWith('*'))
                word = word.mid(1);
            const Choice name = splitTranslation(word);
            all << Option{name.keyword, name.text, {}, {}};
            open = all.size() - 1;
            continue;
        }
        if (head.startsWith("CloseUI")) {
            open = -1;
            continue;
        }
        if (head.startsWith("Default")) {
            defaults << qMakePair(head.mid(7), value);
            continue;
        }
        if (open >= 0) {
            // "*MediaType Glossy/Glossy Photo Paper: ..."
            const int space = int(head.indexOf(' '));
            if (space > 0 && head.left(space) == all[open].keyword)
                all[open].choices << splitTranslation(head.mid(space + 1).trimmed());
        }
    }
    for (Option& option : all) {
        for (const auto& entry : std::as_const(defaults)) {
            if (entry.first == option.keyword)
                option.defaultChoice = entry.second;
        }
        if (option.defaultChoice.isEmpty() && !option.choices.isEmpty())
            option.defaultChoice = option.choices.first().keyword;
    }
    return all;
}
