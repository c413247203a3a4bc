/*
 * Keeps the chart menu checks, ordering and angles, and turns them into caption text; the toggles
 * keep the value and percent checks apart, and marks gives the value first if both are set.
 */
#include "report/ChartState.h"

#include "report/ReportText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace velmora {

ChartState::Marks ChartState::marks() const {
    if (mnSum)
        return Marks::LabelAndValue;
    if (mnProc)
        return Marks::LabelAndPercent;
    return Marks::Label;
}

void ChartState::toggleSum() {
    mnSum = !mnSum;
    if (mnSum)
        mnProc = false;
}

void ChartState::toggleProc() {
    mnProc = !mnProc;
    if (mnProc)
        mnSum = false;
}

void ChartState::sortNow(std::vector<ChartPoint>& points) {
    sortDescending = true;
    // stable_sort keeps points of equal value in their previous order.
    std::stable_sort(points.begin(), points.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.value > b.value; });
}

void ChartState::tiltTo(int value) {
    // From the default 315, three steps down reach 285 and the next, 275, is ignored; going up
    // stops at 375.
    if (value > 280 && value < 380)
        elevation = value;
}

void ChartState::reset() {
    rotation = 0;
    elevation = DefaultElevation;
    sortDescending = false;
}

QString ChartState::markText(const ChartPoint& point, double seriesTotal,
                             ReportChart::Series series) const {
    const bool pie = series == ReportChart::Series::Pie;
    switch (marks()) {
    case Marks::LabelAndValue: {
        const QString value = reporttext::general(point.value);
        return pie ? point.label + QLatin1Char(' ') + value : value;
    }
    case Marks::LabelAndPercent: {
        // For example 25 of 80 is 31.25, shown as 31%; a zero total gives 0%.
        const double share = seriesTotal == 0 ? 0 : point.value * 100.0 / seriesTotal;
        const QString percent = QLocale().toString(std::round(share), 'f', 0) + QLatin1Char('%');
        return pie ? point.label + QLatin1Char(' ') + percent : percent;
    }
    case Marks::Label:
        break;
    }
    return point.label;
}

} // namespace velmora
