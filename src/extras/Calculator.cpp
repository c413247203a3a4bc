/*
 * Keeps the calculator's display as text. Each button press becomes a change of the display, and
 * every change passes through setDisplay and normalise, which rewrite it according to the flags
 * isOper_ and fromB_ left by earlier presses. An operation stores the display and the operator;
 * equals reads them back with readNumber and writes the result with numberText. Ok or Cancel
 * closes the model, and later presses are ignored.
 */
#include "extras/Calculator.h"

#include <Qt>
#include <cmath>

namespace velmora {

namespace {

QLocale plainLocale(const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

} // namespace

CalculatorModel::CalculatorModel(double value, const QLocale& locale)
    : locale_(plainLocale(locale)), value_(value) {
    // The decimal point is the second character of 0.1 written with one decimal, so "0.1" gives
    // '.' and "0,1" gives ','.
    separator_ = locale_.toString(0.1, 'f', 1).at(1);
    setDisplay(numberText(value, locale_));
}

QString CalculatorModel::numberText(double value, const QLocale& locale) {
    return plainLocale(locale).toString(value, 'g', 15);
}

std::optional<double> CalculatorModel::readNumber(const QString& text, const QLocale& locale) {
    const QLocale l = plainLocale(locale);
    QString t = text.trimmed();
    // "3," is a number being typed: read it as 3.
    if (t.endsWith(l.decimalPoint()))
        t.chop(l.decimalPoint().size());
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = l.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void CalculatorModel::setDisplay(const QString& text) {
    display_ = text;
    normalise();
}

// Every change of the display passes here; a rewrite is itself a change.
void CalculatorModel::normalise() {
    if (fromB_) {
        fromB_ = false;
        return;
    }
    // Right after an operation or equals, the typed character starts a new number. For example,
    // "12", "+", "3" gives "123", which is cut to "3". A separator gives "1,5,", which is cut to
    // "," and then becomes "0,". The recursive call normalises the cut text.
    if (isOper_) {
        isOper_ = false;
        setDisplay(display_.right(1));
        return;
    }
    // A leading zero gives way to a digit: "0" then "7" is "07", which is rewritten to "7". The
    // zero is dropped at once, so the text never grows past two characters this way.
    if (display_.size() == 2 && display_[0] == QLatin1Char('0') && display_[1].isDigit()) {
        setDisplay(display_.right(1));
        return;
    }
    if (display_.size() == 1 && display_[0] == separator_)
        setDisplay(QStringLiteral("0") + separator_);
}

void CalculatorModel::operation(QChar op) {
    // The display is taken as the first operand as it stands, and a pending operation is replaced,
    // not evaluated, so 1 + 2 + 3 = gives 5.
    f1_ = display_;
    lastOper_ = op;
    isOper_ = true;
}

void CalculatorModel::equals() {
    if (lastOper_.isNull())
        return;
    f2_ = display_;
    const auto second = readNumber(f2_, locale_);
    if (!second)
        return;
    // Only a division waits for a second operand other than 0; 5 + 0 is 5.
    if (*second == 0 && lastOper_ == QLatin1Char('/'))
        return;
    // After a result lastOper_ is '=', so a second = changes only the state set below.
    if (lastOper_ != QLatin1Char('=')) {
        const auto first = readNumber(f1_, locale_);
        if (!first)
            return;
        double r = 0;
        switch (lastOper_.unicode()) {
        case '/':
            r = *first / *second;
            break;
        case '*':
            r = *first * *second;
            break;
        case '-':
            r = *first - *second;
            break;
        default:
            r = *first + *second;
            break;
        }
        // An overflowing result, such as 1e308 * 10, leaves the display and the pending operation
        // as they were.
        if (!std::isfinite(r))
            return;
        setDisplay(numberText(r, locale_));
    }
    lastOper_ = QLatin1Char('=');
    isOper_ = true;
}

void CalculatorModel::press(Button button) {
    if (closed_)
        return;
    switch (button) {
    case Button::D0:
    case Button::D1:
    case Button::D2:
    case Button::D3:
    case Button::D4:
    case Button::D5:
    case Button::D6:
    case Button::D7:
    case Button::D8:
    case Button::D9:
        setDisplay(display_ + QChar(u'0' + (int(button) - int(Button::D0))));
        break;
    case Button::Separator:
        // Right after an operation the separator starts the new number, even
        // when the first operand already had a fraction.
        if (isOper_)
            setDisplay(display_ + separator_);
        else if (!display_.isEmpty() && !display_.contains(separator_))
            setDisplay(display_ + separator_);
        break;
    case Button::Divide:
        operation(QLatin1Char('/'));
        break;
    case Button::Multiply:
        operation(QLatin1Char('*'));
        break;
    case Button::Subtract:
        operation(QLatin1Char('-'));
        break;
    case Button::Add:
        operation(QLatin1Char('+'));
        break;
    case Button::Equals:
        equals();
        break;
    case Button::Clear:
        setDisplay(QStringLiteral("0"));
        break;
    case Button::Backspace:
        fromB_ = true;
        // A single character becomes "0" rather than empty. On an empty display no change follows
        // to spend fromB_, so it is cleared here; otherwise it would skip the normalising of the
        // next press.
        if (display_.size() == 1)
            setDisplay(QStringLiteral("0"));
        else if (display_.size() > 1)
            setDisplay(display_.left(display_.size() - 1));
        else
            fromB_ = false;
        break;
    case Button::Ok:
        // The absolute value is written back, so "-5" gives 5. An empty or unreadable display
        // keeps the starting value, and accepted_ stays true.
        if (!display_.isEmpty()) {
            if (const auto v = readNumber(display_, locale_))
                value_ = std::fabs(*v);
        }
        closed_ = true;
        break;
    case Button::Cancel:
        accepted_ = false;
        closed_ = true;
        break;
    }
}

std::optional<CalculatorModel::Button> CalculatorModel::buttonForKey(int key, bool keypad) {
    switch (key) {
    // Escape, Backspace and NumLock count from either keyboard. = counts only from the main one;
    // the keypad's = gives nothing.
    case Qt::Key_Escape:
        return Button::Cancel;
    case Qt::Key_Backspace:
        return Button::Backspace;
    case Qt::Key_NumLock:
        return Button::Equals;
    case Qt::Key_Equal:
        return keypad ? std::nullopt : std::optional(Button::Equals);
    default:
        break;
    }
    if (!keypad)
        return std::nullopt;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Button(int(Button::D0) + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Slash:
        return Button::Divide;
    case Qt::Key_Asterisk:
        return Button::Multiply;
    case Qt::Key_Minus:
        return Button::Subtract;
    case Qt::Key_Plus:
        return Button::Add;
    // The keypad's period, comma and Delete all give the separator.
    case Qt::Key_Period:
    case Qt::Key_Comma:
    case Qt::Key_Delete:
        return Button::Separator;
    default:
        return std::nullopt;
    }
}

} // namespace velmora
