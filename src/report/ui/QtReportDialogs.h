#pragma once

#include "report/ReportDialogs.h"

class QWidget;

namespace velmora {

class EntryDialogs;

// The report dialogs as windows: the journals' month picker (the shared
// one when the journals provide it) and the report choice.
class QtReportDialogs : public ReportDialogs {
public:
    QtReportDialogs(EntryDialogs* entryDialogs, QWidget* parent)
        : entryDialogs_(entryDialogs), parent_(parent) {}
    bool runMonthPicker(MonthPickerModel& model) override;
    std::optional<QString> runReportSelect() override;

private:
    EntryDialogs* entryDialogs_;
    QWidget* parent_;
};

} // namespace velmora
