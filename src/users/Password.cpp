/*
 * Checks the start-up password and handles setting or removing it. An entry is accepted as typed,
 * or after convertLayout maps it between the paired Russian and US key tables, so a password typed
 * in the wrong layout still opens the program. StartPasswordOption keeps the settings' option flag
 * and stored password in step with the check box. Checking the box asks for the new password
 * twice; unchecking it clears the password.
 */
#include "users/Password.h"

#include "book/Settings.h"
#include "book/Ui.h"

#include <iterator>

namespace velmora {

namespace {

// The arrays end in a terminating null, so the 66 usable characters are one fewer than their size.
// Both arrays must be the same length so that index i in one matches index i in the other.
constexpr qsizetype KeyCount = qsizetype(std::size(RussianKeys) - 1);
static_assert(std::size(RussianKeys) == std::size(LatinKeys), "the keys come in pairs");
static_assert(KeyCount == 66);

QStringView russianKeys() {
    return QStringView(RussianKeys, KeyCount);
}
QStringView latinKeys() {
    return QStringView(LatinKeys, KeyCount);
}

// Each character found in `from` becomes the one at the same index in `to`; any other character
// stays. For example, Russian to Latin turns "й1" into "q1".
QString replaceKeys(const QString& text, QStringView from, QStringView to) {
    QString out = text;
    for (QChar& c : out)
        if (const qsizetype i = from.indexOf(c); i >= 0)
            c = to[i];
    return out;
}

} // namespace

// A single Russian key character anywhere makes the whole entry convert Russian to US; otherwise
// US characters convert to Russian, so a mixed entry is only converted one way.
QString convertLayout(const QString& entry) {
    for (const QChar c : entry)
        if (russianKeys().contains(c))
            return replaceKeys(entry, russianKeys(), latinKeys());
    return replaceKeys(entry, latinKeys(), russianKeys());
}

bool passwordAccepted(const QString& entry, const QString& startPassword) {
    return entry == startPassword || convertLayout(entry) == startPassword;
}

bool askStartPassword(Ui& ui, bool optionOn, const QString& startPassword) {
    if (!optionOn || startPassword.isEmpty())
        return true;
    // A cancelled dialog counts as an empty entry, which never equals the non-empty stored
    // password, either as typed or converted.
    const QString entry = ui.askPassword(QStringLiteral("Введите пароль:")).value_or(QString());
    return passwordAccepted(entry, startPassword);
}

bool checkStartPassword(Ui& ui, bool optionOn, const QString& startPassword) {
    if (askStartPassword(ui, optionOn, startPassword))
        return true;
    ui.message(QStringLiteral("Пароль не верен!"), QStringLiteral("Ошибка"));
    return false;
}

StartPasswordOption::StartPasswordOption(Settings& settings, Ui& ui)
    : settings_(settings), ui_(ui) {}

void StartPasswordOption::userClicked(bool checked) {
    settings_.options.ScbInPWD = checked;
    cbInPWDClick();
}

// The flag is cleared before the handler may rerun, so the rerun sees the option off. showChecked
// may be unset.
void StartPasswordOption::uncheck(bool runHandler) {
    settings_.options.ScbInPWD = false;
    if (showChecked)
        showChecked(false);
    if (runHandler)
        cbInPWDClick();
}

void StartPasswordOption::cbInPWDClick() {
    // While the settings are loading, the handler does nothing, so restoring the flag neither asks
    // for a password nor clears one.
    if (settings_.loading)
        return;
    AppOptions& o = settings_.options;
    if (!o.ScbInPWD) {
        o.startPassword.clear();
        RunMsg(ui_, QStringLiteral("Пароль удален!"));
        return;
    }
    const QString first =
        ui_.askPassword(QStringLiteral("Введите новый пароль:")).value_or(QString());
    // An empty or cancelled first or second entry unchecks the box and reruns the handler. With
    // the flag now off, the rerun clears the password and shows "Пароль удален!".
    if (first.isEmpty()) {
        uncheck(true);
        return;
    }
    const QString second = ui_.askPassword(QStringLiteral("Повторите пароль:")).value_or(QString());
    if (second.isEmpty()) {
        uncheck(true);
        return;
    }
    // On a mismatch the handler is not rerun, so only the mismatch message shows; the password is
    // cleared here instead.
    if (first != second) {
        RunMsg(ui_, QStringLiteral("Пароли не совпадают!"));
        uncheck(false);
        o.startPassword.clear();
        return;
    }
    RunMsg(ui_, QStringLiteral("Пароль установлен!"));
    o.startPassword = first;
}

} // namespace velmora
