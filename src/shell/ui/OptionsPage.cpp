/*
 * Builds the options page and keeps its controls and the settings' options in step. The
 * constructor creates each control, wires user changes to write straight into settings_.options
 * and emit optionChanged with the row name, lays the controls out and ends with showOptions.
 * showOptions copies the options into the controls with signals blocked, so showing never counts
 * as a change. Only the start-password box goes through StartPasswordOption, which can in turn
 * uncheck the box through showChecked. The destructor clears that callback.
 */
#include "shell/ui/OptionsPage.h"

#include "users/Password.h"
#include "book/Settings.h"
#include "book/ui/Hints.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

OptionsPage::OptionsPage(Settings& settings, StartPasswordOption& password, QWidget* parent)
    : QWidget(parent), settings_(settings), password_(password) {
    setObjectName(QStringLiteral("pOptions"));
    setAccessibleName(QStringLiteral("Опции"));
    // o aliases the live settings, so bind below ties each box to the real field, not to a copy.
    AppOptions& o = settings_.options;

    cbSaveFilters_ = checkBox("cbSaveFilters", QStringLiteral("Помнить фильтры"),
                              QStringLiteral("Запомнить значение всех фильтров"));
    bind(cbSaveFilters_, o.cbSaveFilters);
    cbShowTrue_ = checkBox("cbShowTrue", QStringLiteral("Разрешить напоминания"), QString());
    bind(cbShowTrue_, o.cbShowTrue);
    cbRCopy_ = checkBox("cbRCopy", QStringLiteral("Резервная копия каждые: "), QString());
    bind(cbRCopy_, o.cbRCopy);
    seRCopy_ = new QSpinBox(this);
    seRCopy_->setObjectName(QStringLiteral("seRCopy"));
    // The spin box accepts only 1 to 100; a stored value outside that range is clamped by setValue
    // in showOptions.
    seRCopy_->setRange(1, 100);
    seRCopy_->setAccessibleName(QStringLiteral("Резервная копия каждые: дней"));
    auto* days = new QLabel(QStringLiteral("дней"), this);
    days->setBuddy(seRCopy_);
    // Every value step, typed or arrowed, writes through at once and reports the row "seRCopy".
    connect(seRCopy_, &QSpinBox::valueChanged, this, [this](int v) {
        settings_.options.seRCopy = v;
        emit optionChanged(QStringLiteral("seRCopy"));
    });
    cbRepSave_ = checkBox("cbRepSave", QStringLiteral("Помнить параметры отчета"), QString());
    bind(cbRepSave_, o.cbRepSave);
    cbCheckUpdate_ =
        checkBox("cbCheckUpdate", QStringLiteral("Проверять обновление 1 раз в месяц"), QString());
    bind(cbCheckUpdate_, o.cbCheckUpdate);

    cbInPWD_ = checkBox("cbInPWD", QStringLiteral("Пароль при запуске программы"),
                        QStringLiteral("Назначить пароль|Пароль при запуске программы"));
    // Toggled, not clicked: a keyboard or a screen reader's "Toggle" changes
    // the option as a click does; the program's own setting is blocked.
    connect(cbInPWD_, &QCheckBox::toggled, this, [this](bool checked) {
        password_.userClicked(checked);
        emit optionChanged(QStringLiteral("ScbInPWD"));
    });
    // The program itself unchecks the box when no password was set.
    password_.showChecked = [this](bool checked) {
        // Blocked, so the program's own uncheck does not reach userClicked again or emit
        // optionChanged.
        const QSignalBlocker quiet(cbInPWD_);
        cbInPWD_->setChecked(checked);
    };

    eValName_ = new QLineEdit(this);
    eValName_->setObjectName(QStringLiteral("eValName"));
    setHint(eValName_, QStringLiteral("Наименование базовой валюты"));
    eVal_ = new QLineEdit(this);
    eVal_->setObjectName(QStringLiteral("eVal"));
    // textEdited fires only on user typing, not on setText, so showOptions filling the fields
    // writes nothing back.
    connect(eValName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        settings_.options.eValName = text;
        emit optionChanged(QStringLiteral("eValName"));
    });
    connect(eVal_, &QLineEdit::textEdited, this, [this](const QString& text) {
        settings_.options.eVal = text;
        emit optionChanged(QStringLiteral("eVal"));
    });

    cbNoTableColor_ =
        checkBox("cbNoTableColor", QStringLiteral("Не показывать цвета в таблицах"), QString());
    bind(cbNoTableColor_, o.cbNoTableColor);

    auto* backup = new QHBoxLayout;
    backup->addWidget(cbRCopy_);
    backup->addWidget(seRCopy_);
    backup->addWidget(days);
    backup->addStretch();

    auto* currency = new QGroupBox(QStringLiteral("Базовая валюта"), this);
    currency->setAccessibleName(currency->title());
    auto* form = new QFormLayout(currency);
    auto* nameLabel = new QLabel(QStringLiteral("Наименование:"), currency);
    auto* shortLabel = new QLabel(QStringLiteral("Сокращение:"), currency);
    nameLabel->setBuddy(eValName_);
    shortLabel->setBuddy(eVal_);
    eValName_->setAccessibleName(nameLabel->text());
    eVal_->setAccessibleName(shortLabel->text());
    form->addRow(nameLabel, eValName_);
    form->addRow(shortLabel, eVal_);
    // The group box is capped at 360 pixels wide; the other rows take the page's width.
    currency->setMaximumWidth(360);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbSaveFilters_);
    layout->addWidget(cbShowTrue_);
    layout->addLayout(backup);
    layout->addWidget(cbRepSave_);
    layout->addWidget(cbCheckUpdate_);
    layout->addWidget(cbInPWD_);
    layout->addWidget(currency);
    layout->addWidget(cbNoTableColor_);
    layout->addStretch();

    // Called last, once every control exists, so no pointer in the table it fills is still null.
    showOptions();
}

// Relies on the constructor's layout: a QVBoxLayout whose last item is the stretch.
void OptionsPage::addGroup(QWidget* group) {
    auto* box = static_cast<QVBoxLayout*>(layout());
    group->setParent(this);
    // With n items the stretch is at n-1, so the group goes just above it and below all earlier
    // groups.
    box->insertWidget(box->count() - 1, group); // above the closing stretch
}

OptionsPage::~OptionsPage() {
    // Stops the password option from calling into this page's lambda after the checkbox is gone.
    password_.showChecked = nullptr;
}

QCheckBox* OptionsPage::checkBox(const char* name, const QString& caption, const QString& hint) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    // Trimmed so the backup caption "…каждые: " is read without its trailing space.
    box->setAccessibleName(caption.trimmed());
    if (!hint.isEmpty())
        setHint(box, hint);
    return box;
}

void OptionsPage::bind(QCheckBox* box, bool& option) {
    const QString name = box->objectName();
    // option is held by reference for the page's lifetime; name is the box's object name, which
    // doubles as the settings row.
    connect(box, &QCheckBox::toggled, this, [this, &option, name](bool checked) {
        option = checked;
        emit optionChanged(name);
    });
}

void OptionsPage::showOptions() {
    const AppOptions& o = settings_.options;
    // Each pair holds a copy of the option's current value, read once here.
    const std::pair<QCheckBox*, bool> boxes[] = {{cbSaveFilters_, o.cbSaveFilters},
                                                 {cbShowTrue_, o.cbShowTrue},
                                                 {cbRCopy_, o.cbRCopy},
                                                 {cbRepSave_, o.cbRepSave},
                                                 {cbCheckUpdate_, o.cbCheckUpdate},
                                                 {cbInPWD_, o.ScbInPWD},
                                                 {cbNoTableColor_, o.cbNoTableColor}};
    for (const auto& [box, on] : boxes) {
        // The blocker keeps setChecked from firing toggled, so bind's write-back and optionChanged
        // stay silent.
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    {
        const QSignalBlocker quiet(seRCopy_);
        seRCopy_->setValue(o.seRCopy);
    }
    // setText emits textChanged but not textEdited, so these two lines trigger no write-back.
    eValName_->setText(o.eValName);
    eVal_->setText(o.eVal);
}

} // namespace velmora
