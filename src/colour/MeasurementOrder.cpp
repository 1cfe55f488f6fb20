/*
 * Compares target colours with the colours read back from a strip and decides whether the readings
 * match in order, reversed, or either way with one extra reading at the start. Each candidate
 * alignment gets a sum of per-patch RGB distances. A patch that is far from its target in both
 * candidate directions ends the check early, and otherwise the alignment with the smallest sum
 * wins. Every failure is written to the application log, and a per-patch failure also logs the
 * patch pair at debug level.
 */
#include "MeasurementOrder.h"

#include "Customization.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <cmath>

namespace {

// The tolerance is per patch and scaled to 8-bit levels.
constexpr double kToleranceScale = 384.0;

// Builds the log name from the customised application name on every call and asks Logger for that
// instance.
Logger* applicationLog()
{
    return Logger::getInstance(Customization::instance()->applicationName + QStringLiteral("Logger.txt"));
}

// Six significant digits keep logged deltas short, e.g. 360.624 for pure red against pure blue.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Alpha is ignored; for example (255,0,0) against (250,3,0) gives sqrt(25 + 9) = 5.83.
double MeasurementOrder::getDelta(QColor const& first, QColor const& second)
{
    const double dr = first.red() - second.red();
    const double dg = first.green() - second.green();
    const double db = first.blue() - second.blue();
    return std::sqrt(dr * dr + dg * dg + db * db);
}

void MeasurementOrder::logPatches(QColor const& target, QColor const& measured)
{
    applicationLog()->debug(TANDREL_SOURCE_LOCATION,
                            QStringLiteral("Target : R[%1]\tG[%2]\tB[%3] --- Measured : R[%4]\tG[%5]\tB[%6]")
                                .arg(target.red())
                                .arg(target.green())
                                .arg(target.blue())
                                .arg(measured.red())
                                .arg(measured.green())
                                .arg(measured.blue()));
}

int MeasurementOrder::checkMeasurementOrder(QList<QColor> const& targets, QList<QColor> const& measured,
                                            double tolerance)
{
    const qsizetype n = targets.size();
    const qsizetype m = measured.size();
    // Only an equal count or exactly one extra reading can be aligned; any other count fails
    // before a single delta is computed.
    if (m != n && m != n + 1) {
        applicationLog()->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Data set does not match."));
        return 4;
    }
    // With zero or one target there is no order to tell apart, so the strip counts as read in
    // order.
    if (n <= 1) {
        return 0;
    }
    const bool extra = m == n + 1;
    // For example, tolerance 0.05 gives a per-patch limit of 19.2.
    const double limit = tolerance * kToleranceScale;
    double forwardSum = 0.0;
    double backwardSum = 0.0;
    double forwardShiftedSum = 0.0;
    double backwardShiftedSum = 0.0;
    double overLimitSum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double forward = getDelta(targets[i], measured[i]);
        forwardSum += forward;
        double forwardShifted = 0.0;
        if (extra) {
            // The shifted forward pairing skips the first reading: target i pairs with reading i +
            // 1.
            forwardShifted = getDelta(targets[i], measured[i + 1]);
            forwardShiftedSum += forwardShifted;
        }
        // Reversed pairing over the first n readings: target 0 with reading n - 1, target n - 1
        // with reading 0.
        const double backward = getDelta(targets[i], measured[n - 1 - i]);
        backwardSum += backward;
        if (extra) {
            // Reversed pairing that skips reading 0: target 0 takes the last reading n, and target
            // n - 1 takes reading 1.
            const double backwardShifted = getDelta(targets[i], measured[n - i]);
            backwardShiftedSum += backwardShifted;
            // With an extra reading only the shifted pairings decide a per-patch failure, though
            // the unshifted deltas still count in their sums.
            if (forwardShifted > limit && backwardShifted > limit) {
                applicationLog()->error(
                    TANDREL_SOURCE_LOCATION,
                    QStringLiteral("MeasureOrder_Invalid at PatchIndex[%1]: "
                                   "deltaForward_shifted:[%2] - deltaBackward_shifted[%3] - "
                                   "magicNumber[%4]")
                        .arg(i)
                        .arg(number(forwardShifted), number(backwardShifted), number(limit)));
                logPatches(targets[i], measured[i + 1]);
                return 4;
            }
        } else if (forward > limit && backward > limit) {
            applicationLog()->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral(
                    "MeasureOrder_Invalid at PatchIndex[%1]: deltaForward:[%2] - deltaBackward[%3] - "
                    "magicNumber[%4]")
                    .arg(i)
                    .arg(number(forward), number(backward), number(limit)));
            logPatches(targets[i], measured[i]);
            return 4;
        }
        // Grows by one limit per patch, so after the loop it equals n × limit.
        overLimitSum += limit;
    }
    // The check fails only when every candidate sum exceeds n × limit; a single alignment within
    // that total is enough to continue.
    if (forwardSum > overLimitSum && backwardSum > overLimitSum) {
        if (!extra) {
            applicationLog()->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral("MeasureOrder_Invalid: deltaForward_sum:[%1] - deltaBackward_sum[%2] - "
                               "list_overLimit_sum[%3]")
                    .arg(number(forwardSum), number(backwardSum), number(overLimitSum)));
            return 4;
        }
        if (forwardShiftedSum > overLimitSum && backwardShiftedSum > overLimitSum) {
            applicationLog()->error(
                TANDREL_SOURCE_LOCATION,
                QStringLiteral(
                    "MeasureOrder_Invalid: deltaForwardShift_sum:[%1] - deltaBackwardShift_sum[%2] - "
                    "list_overLimit_sum[%3]")
                    .arg(number(forwardShiftedSum), number(backwardShiftedSum), number(overLimitSum)));
            return 4;
        }
    }
    if (!extra) {
        // Ties go to in order. For example, targets red, green, blue read as blue, green, red give
        // a forward sum of 721.2 against a backward sum of 0, so the result is 1.
        return forwardSum > backwardSum ? 1 : 0;
    }
    // The smallest of the four sums wins, and the order of these checks settles ties as 0, then 1,
    // 2, 3.
    if (forwardSum <= backwardSum && forwardSum <= forwardShiftedSum && forwardSum <= backwardShiftedSum) {
        return 0;
    }
    if (backwardSum <= forwardSum && backwardSum <= backwardShiftedSum && backwardSum <= forwardShiftedSum) {
        return 1;
    }
    if (forwardShiftedSum <= backwardSum && forwardShiftedSum <= forwardSum &&
        forwardShiftedSum <= backwardShiftedSum) {
        return 2;
    }
    return 3;
}
