#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

// The password dialog `fmPWD` ("Ввод пароля"): created once at start and
// shown whenever a password is asked, at start and when one is set.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    // The prompt shown above the field ("Пароль:" as built).
    void setPasswordPrompt(const QString& prompt);
    QString passwordPrompt() const;
    // The text given with "ОК", empty after "Отказ" or Esc.
    const QString& enteredPassword() const { return enteredPassword_; }

    // Shows the dialog modally with `prompt`; the entry, or nothing when
    // refused or left empty.
    std::optional<QString> ask(const QString& prompt);

    QLineEdit* field() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QString enteredPassword_;
};

} // namespace velmora
