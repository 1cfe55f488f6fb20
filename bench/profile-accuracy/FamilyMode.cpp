/*
 * Parses the mode's arguments into Options, then profiles each chosen member of a seeded display
 * or printer family through the display or printer accuracy evaluation and prints the worst and
 * median of every figure over the members. Member k of a family is built from seed * 100000 + k,
 * while its readings' noise and its evaluation are seeded from k alone, so a member gives the same
 * figures whether it is run with the others or alone under --only. Each figure goes through note()
 * into one Figures table, which is printed after the per-member lines. The first member that fails
 * ends the run with exit code 1; bad arguments give 2.
 */
#include "FamilyMode.h"

#include "DisplayAccuracy.h"
#include "FamilyDisplay.h"
#include "FamilyPrinter.h"
#include "PrinterAccuracy.h"

#include <QTextStream>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Defaults for options that are not given; only 0 means every member from 1 to members, and worst
// is passed on only when each is set.
struct Options
{
    bool display = true;
    int members = 20;
    quint64 seed = 1;
    int samples = 10000;
    int dark = 5000;
    bool each = false;
    int worst = 0;
    int only = 0;
    double crosstalk = 0.08;
};

// Takes the list by value so takeFirst can remove the kind word from its own copy. Every option
// except --each consumes the next argument as its value, and a repeated option overwrites the
// earlier one.
bool parse(QStringList arguments, Options& options, QString& error)
{
    const QString kind = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (kind != QLatin1String("display") && kind != QLatin1String("printer")) {
        error = QStringLiteral("family display or family printer");
        return false;
    }
    options.display = kind == QLatin1String("display");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (name == QLatin1String("--each")) {
            options.each = true;
            continue;
        }
        // Checked before ++i so a valued option at the end of the list is an error instead of
        // reading past the list.
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        const QString value = arguments[++i];
        bool ok = true;
        if (name == QLatin1String("--members")) {
            options.members = value.toInt(&ok);
            ok = ok && options.members > 0 && options.members <= 10000;
        } else if (name == QLatin1String("--seed")) {
            // The seed is accepted without a range check, as any unsigned 64-bit number.
            options.seed = value.toULongLong(&ok);
        } else if (name == QLatin1String("--samples")) {
            options.samples = value.toInt(&ok);
            ok = ok && options.samples > 0 && options.samples <= 10000000;
        } else if (name == QLatin1String("--crosstalk")) {
            options.crosstalk = value.toDouble(&ok);
            ok = ok && options.crosstalk >= 0.0 && options.crosstalk <= 0.5;
        } else if (name == QLatin1String("--only")) {
            options.only = value.toInt(&ok);
            // Any positive K is accepted, even one above --members; the loops then profile member
            // K alone.
            ok = ok && options.only > 0;
        } else if (name == QLatin1String("--worst")) {
            options.worst = value.toInt(&ok);
            ok = ok && options.worst >= 0;
        } else if (name == QLatin1String("--dark")) {
            options.dark = value.toInt(&ok);
            ok = ok && options.dark >= 0 && options.dark <= 10000000;
        } else {
            error = QStringLiteral("unknown option %1").arg(name);
            return false;
        }
        if (!ok) {
            error = QStringLiteral("bad value for %1: %2").arg(name, value);
            return false;
        }
    }
    return true;
}

// Figures of every member by name, in the order they were first given.
class Figures
{
public:
    // m_names keeps the order names were first added, because the map alone would print them
    // sorted; each value carries its member so the worst can be named.
    void add(int member, const QString& name, double value)
    {
        if (!m_values.count(name)) {
            m_names.push_back(name);
        }
        m_values[name].push_back({value, member});
    }

    // Sorts a copy of each name's pairs ascending, so the worst is the largest value and, on a
    // tie, the higher member number. Median: with 4 values it is the mean of the 2nd and 3rd, with
    // 5 the 3rd. Each name has at least one value, since it exists only after add().
    void print(QTextStream& out) const
    {
        for (const QString& name : m_names) {
            std::vector<std::pair<double, int>> values = m_values.at(name);
            std::sort(values.begin(), values.end());
            const std::size_t n = values.size();
            const double median =
                n % 2 ? values[n / 2].first : 0.5 * (values[n / 2 - 1].first + values[n / 2].first);
            out << "worst_" << name << ' ' << QString::number(values.back().first, 'f', 3) << '\n'
                << "worst_" << name << "_member " << values.back().second << '\n'
                << "median_" << name << ' ' << QString::number(median, 'f', 3) << '\n';
        }
    }

private:
    std::vector<QString> m_names;
    std::map<QString, std::vector<std::pair<double, int>>> m_values;
};

// Every figure is kept for the summary; with --each it is also printed at once as member_K_name.
void note(QTextStream& out, bool each, int member, const QString& name, double value, Figures& figures)
{
    figures.add(member, name, value);
    if (each) {
        out << "member_" << member << '_' << name << ' ' << QString::number(value, 'f', 3) << '\n';
    }
}

int runDisplays(const Options& options, QTextStream& out, QTextStream& err)
{
    Figures figures;
    // Counts the members whose profile used lookup tables, printed as lut_members.
    int lookupTables = 0;
    for (int member = options.only > 0 ? options.only : 1;
         member <= (options.only > 0 ? options.only : options.members); ++member) {
        // With seed 1, member 3 is drawn from 100003; members stay below 100000, so each seed's
        // members come from separate display seeds.
        FamilyDisplay truth(options.seed * 100000u + static_cast<quint64>(member),
                            static_cast<quint64>(member), options.crosstalk);
        DisplayRun run;
        run.samples = options.samples;
        run.darkSamples = options.dark;
        run.seed = member;
        run.worst = options.each ? options.worst : 0;
        const DisplayAccuracyResults r = evaluateDisplay(truth, run);
        if (!r.ok) {
            err << "profile-accuracy: display " << member << ": " << r.error << '\n';
            return 1;
        }
        lookupTables += r.lookupTables ? 1 : 0;
        // Ramp lines are printed for every member, with or without --each.
        for (const QString& line : r.ramp) {
            out << "member_" << member << '_' << line << '\n';
        }
        if (options.each) {
            out << "member_" << member << ' ' << truth.description() << " model "
                << (r.lookupTables ? "lut" : "matrix") << '\n';
        }
        // Index 0 holds the lookup-table path's errors and index 1 the matrix path's.
        const auto& lut = r.paths[0];
        const auto& matrix = r.paths[1];
        note(out, options.each, member, QStringLiteral("mean_de2000"), lut.mean, figures);
        note(out, options.each, member, QStringLiteral("p95_de2000"), lut.p95, figures);
        note(out, options.each, member, QStringLiteral("max_de2000"), lut.max, figures);
        note(out, options.each, member, QStringLiteral("dark_mean_de2000"), lut.darkMean, figures);
        note(out, options.each, member, QStringLiteral("dark_max_de2000"), lut.darkMax, figures);
        note(out, options.each, member, QStringLiteral("matrix_mean_de2000"), matrix.mean, figures);
        note(out, options.each, member, QStringLiteral("matrix_p95_de2000"), matrix.p95, figures);
        note(out, options.each, member, QStringLiteral("matrix_max_de2000"), matrix.max, figures);
        note(out, options.each, member, QStringLiteral("matrix_dark_mean_de2000"), matrix.darkMean, figures);
        note(out, options.each, member, QStringLiteral("white_de2000"), r.whiteError, figures);
        note(out, options.each, member, QStringLiteral("gamma_error"), r.gammaError, figures);
        note(out, options.each, member, QStringLiteral("build_ms"), r.buildMs, figures);
        // Flushed after each member so progress shows during a long run.
        out.flush();
    }
    // members is the --members value, also when --only profiled one member.
    out << "members " << options.members << '\n'
        << "lut_members " << lookupTables << '\n'
        << "samples " << options.samples << '\n'
        << "dark_samples " << options.dark << '\n';
    figures.print(out);
    return 0;
}

int runPrinters(const Options& options, QTextStream& out, QTextStream& err)
{
    Figures figures;
    for (int member = options.only > 0 ? options.only : 1;
         member <= (options.only > 0 ? options.only : options.members); ++member) {
        FamilyPrinter truth(options.seed * 100000u + static_cast<quint64>(member),
                            static_cast<quint64>(member));
        PrinterAccuracyOptions run;
        run.samples = options.samples;
        run.seed = static_cast<quint64>(member);
        // Only CMYK printers get their ink limit; RGB printers get 0, their own driver applying
        // its hidden limit.
        run.inkLimit = truth.space() == kZqColorSpace_CMYK ? truth.inkLimit() : 0;
        const PrinterAccuracyResults r = runPrinterAccuracy(run, truth);
        if (!r.ok) {
            err << "profile-accuracy: printer " << member << ": " << r.error << '\n';
            return 1;
        }
        if (options.each) {
            out << "member_" << member << ' ' << truth.description() << " patches " << r.patches << '\n';
        }
        note(out, options.each, member, QStringLiteral("mean_de2000"), r.meanDe2000, figures);
        note(out, options.each, member, QStringLiteral("p95_de2000"), r.p95De2000, figures);
        note(out, options.each, member, QStringLiteral("max_de2000"), r.maxDe2000, figures);
        note(out, options.each, member, QStringLiteral("roundtrip_mean_de2000"), r.roundTripMeanDe2000,
             figures);
        note(out, options.each, member, QStringLiteral("roundtrip_p95_de2000"), r.roundTripP95De2000,
             figures);
        // Stored as 0 or 1, so its worst is 1 if any member exceeded the limit and its median
        // shows whether most did.
        note(out, options.each, member, QStringLiteral("ink_limit_exceeded"), r.inkLimitExceeded ? 1 : 0,
             figures);
        note(out, options.each, member, QStringLiteral("build_ms"), r.buildMs, figures);
        note(out, options.each, member, QStringLiteral("build_cpu_ms"), r.buildCpuMs, figures);
        note(out, options.each, member, QStringLiteral("patches"), r.patches, figures);
        out.flush();
    }
    out << "members " << options.members << '\n' << "samples " << options.samples << '\n';
    figures.print(out);
    return 0;
}

} // namespace

int runFamilyMode(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Options options;
    QString error;
    if (!parse(arguments, options, error)) {
        err << "profile-accuracy: " << error << '\n';
        return 2;
    }
    return options.display ? runDisplays(options, out, err) : runPrinters(options, out, err);
}
