#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace velmora {

class Settings;
class StartPasswordOption;

// The page "Опции": the options that the settings rows keep. The controls
// show the settings' options and write every change back into them at once.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(Settings& settings, StartPasswordOption& password, QWidget* parent = nullptr);
    ~OptionsPage() override;

    // Places a module's group of controls below the page's own options.
    void addGroup(QWidget* group);

    // Shows the options as they stand (after the rows were applied at start).
    void showOptions();

    QCheckBox* cbSaveFilters() const { return cbSaveFilters_; }
    QCheckBox* cbShowTrue() const { return cbShowTrue_; }
    QCheckBox* cbRCopy() const { return cbRCopy_; }
    QSpinBox* seRCopy() const { return seRCopy_; }
    QCheckBox* cbRepSave() const { return cbRepSave_; }
    QCheckBox* cbCheckUpdate() const { return cbCheckUpdate_; }
    QCheckBox* cbInPWD() const { return cbInPWD_; }
    QLineEdit* eValName() const { return eValName_; }
    QLineEdit* eVal() const { return eVal_; }
    QCheckBox* cbNoTableColor() const { return cbNoTableColor_; }

signals:
    // An option was changed by the user; `name` is its settings row.
    void optionChanged(const QString& name);

private:
    QCheckBox* checkBox(const char* name, const QString& caption, const QString& hint);
    void bind(QCheckBox* box, bool& option);

    Settings& settings_;
    StartPasswordOption& password_;
    QCheckBox* cbSaveFilters_ = nullptr;
    QCheckBox* cbShowTrue_ = nullptr;
    QCheckBox* cbRCopy_ = nullptr;
    QSpinBox* seRCopy_ = nullptr;
    QCheckBox* cbRepSave_ = nullptr;
    QCheckBox* cbCheckUpdate_ = nullptr;
    QCheckBox* cbInPWD_ = nullptr;
    QLineEdit* eValName_ = nullptr;
    QLineEdit* eVal_ = nullptr;
    QCheckBox* cbNoTableColor_ = nullptr;
};

} // namespace velmora
