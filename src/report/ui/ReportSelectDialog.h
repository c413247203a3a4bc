#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QButtonGroup;
class QRadioButton;

namespace velmora {

// "Выбор отчета...": the reports as radio buttons in four groups. A click
// on a button chooses it at once; Enter chooses the selected one, Esc
// leaves without a choice.
class ReportSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportSelectDialog(QWidget* parent = nullptr);

    std::optional<QString> result() const { return result_; }
    QRadioButton* button(const QString& reportName) const;
    void choose();

private:
    QButtonGroup* group_ = nullptr;
    std::optional<QString> result_;
};

} // namespace velmora
