#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora {

// One point of a report chart: a pie slice or a month bar.
struct ChartPoint {
    double value = 0;
    QString label;
    // Stored colour 0x00BBGGRR; nothing for the chart's own palette colour.
    std::optional<uint32_t> color;
    bool operator==(const ChartPoint&) const = default;
};

// What a report draws: the pie for most reports, the twelve month bars for
// the year reports, and the title lines above it.
struct ReportChart {
    enum class Series { Pie, Bar };
    Series series = Series::Pie;
    QStringList title;
    std::vector<ChartPoint> points;
    void clear() {
        title.clear();
        points.clear();
    }
};

// A built report: its text lines and its chart.
struct ReportOutput {
    QStringList lines;
    ReportChart chart;
    void clear() {
        lines.clear();
        chart.clear();
    }
};

// The stored form of an RGB colour.
constexpr uint32_t storedRgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}
inline constexpr uint32_t ReportRed = storedRgb(255, 0, 0);
inline constexpr uint32_t ReportGreen = storedRgb(0, 128, 0);

} // namespace velmora
