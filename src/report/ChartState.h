#pragma once

#include "report/ReportOutput.h"

#include <QString>

namespace velmora {

// How the report chart is viewed: the checks of its menu (value marks,
// percentages, legend), the ordering of the pie, its tilt and turn. Kept
// for the whole run, not stored.
class ChartState {
public:
    enum class Marks { LabelAndValue, LabelAndPercent, Label };

    bool mnSum = true;     // "Показывать сумму"
    bool mnProc = false;   // "Показывать проценты"
    bool mnLegend = false; // "Показывать легенду"
    bool sortDescending = false;
    int elevation = DefaultElevation;
    int rotation = DefaultRotation;

    static constexpr int DefaultElevation = 315;
    static constexpr int DefaultRotation = 360;
    static constexpr int TiltStep = 10;
    static constexpr int TurnStep = 10;

    Marks marks() const;
    // Each menu item flips its own check; at most one of the first two is on.
    void toggleSum();
    void toggleProc();
    void toggleLegend() { mnLegend = !mnLegend; }
    // "Сортировать по возрастанию": the pie's largest value first from now on.
    void sortNow(std::vector<ChartPoint>& points);
    // The tilt buttons: only elevations strictly between 280 and 380 apply.
    void tiltDown() { tiltTo(elevation - TiltStep); }
    void tiltUp() { tiltTo(elevation + TiltStep); }
    void turn() { rotation = (rotation + TurnStep) % 360; }
    // A left click on the chart: no turn, the first tilt, no ordering from
    // now on (slices already sorted keep their order).
    void reset();

    // The caption beside a point: on the pie the label with its value or
    // share, on the bars the value or share alone (the label sits on the axis).
    QString markText(const ChartPoint& point, double seriesTotal, ReportChart::Series series) const;

private:
    void tiltTo(int value);
};

} // namespace velmora
