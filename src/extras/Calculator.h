#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace velmora {

// The pocket calculator behind every amount field: a display, a pending
// operation and the rules that keep the display a well-formed number.
class CalculatorModel {
public:
    enum class Button {
        D0,
        D1,
        D2,
        D3,
        D4,
        D5,
        D6,
        D7,
        D8,
        D9,
        Separator,
        Divide,
        Multiply,
        Subtract,
        Add,
        Equals,
        Backspace,
        Clear,
        Ok,
        Cancel,
    };

    // Opened on `value`, the number of the calling field.
    explicit CalculatorModel(double value, const QLocale& locale = QLocale());

    const QString& display() const { return display_; }
    QChar separator() const { return separator_; }
    // The caller writes this back into its field: the result on "OK", the
    // starting value otherwise.
    double value() const { return value_; }
    bool accepted() const { return accepted_; }
    bool closed() const { return closed_; }

    void press(Button button);
    // The button a key stands for; nothing for keys the window ignores
    // (the main keyboard's digits and Enter among them).
    static std::optional<Button> buttonForKey(int qtKey, bool keypad);

    // Plain number text in the locale: no group separators, up to 15 significant digits.
    static QString numberText(double value, const QLocale& locale = QLocale());
    // The display's number; nothing when it does not read as one.
    static std::optional<double> readNumber(const QString& text, const QLocale& locale = QLocale());

private:
    void setDisplay(const QString& text);
    void normalise();
    void operation(QChar op);
    void equals();

    QLocale locale_;
    QChar separator_;
    QString display_;
    QString f1_, f2_;
    QChar lastOper_; // '/', '*', '-', '+', '=' or null
    bool isOper_ = false;
    bool fromB_ = false;
    double value_ = 0;
    bool accepted_ = true;
    bool closed_ = false;
};

} // namespace velmora
