#pragma once

#include <QString>
#include <optional>

namespace velmora {

class MonthPickerModel;

// The modal dialogs of the report page. The Qt implementation shows the
// windows; tests script the user's answers.
class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // The month picker; true when "Выбор" was pressed (the model holds the
    // month and year texts then).
    virtual bool runMonthPicker(MonthPickerModel& model) = 0;
    // "Выбор отчета...": the chosen report's name, nothing on "Отказ".
    virtual std::optional<QString> runReportSelect() = 0;
};

} // namespace velmora
