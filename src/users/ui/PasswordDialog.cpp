/*
 * A reusable modal password prompt. OK copies the field into enteredPassword_ before accepting;
 * any rejection clears it, and each show clears both the field and the stored entry. ask sets the
 * prompt, runs the dialog and turns an empty stored entry into no value. Callers therefore cannot
 * tell Отказ from an OK with an empty field.
 */
#include "users/ui/PasswordDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("fmPWD"));
    setWindowTitle(QStringLiteral("Ввод пароля"));
    setAccessibleName(windowTitle());
    setModal(true);

    label_ = new QLabel(QStringLiteral("Пароль:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ePWD"));
    edit_->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*".
    edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit_->setMinimumWidth(220);
    // The buddy ties the label to the field for keyboard focus. The field's accessible name
    // follows the label text, here and in setPasswordPrompt.
    label_->setBuddy(edit_);
    edit_->setAccessibleName(label_->text());

    ok_ = new QPushButton(QStringLiteral("ОК"), this);
    ok_->setAccessibleName(ok_->text());
    ok_->setDefault(true); // Enter
    cancel_ = new QPushButton(QStringLiteral("Отказ"), this);
    cancel_->setAccessibleName(cancel_->text());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size hint, so a longer prompt makes it wider and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, [this] {
        enteredPassword_ = edit_->text();
        accept();
    });
    // "Отказ", Esc and any other way of closing give an empty entry.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { enteredPassword_.clear(); });
}

void PasswordDialog::setPasswordPrompt(const QString& prompt) {
    label_->setText(prompt);
    edit_->setAccessibleName(prompt);
}

QString PasswordDialog::passwordPrompt() const {
    return label_->text();
}

void PasswordDialog::showEvent(QShowEvent* event) {
    // Clearing on show means a reused dialog never starts with the last entry. It also means ask
    // never returns a stale entry when the dialog closes without OK.
    edit_->clear();
    enteredPassword_.clear();
    QDialog::showEvent(event);
    edit_->setFocus();
}

std::optional<QString> PasswordDialog::ask(const QString& prompt) {
    setPasswordPrompt(prompt);
    // exec blocks until accept or reject. Its result code is not used, only enteredPassword_.
    exec();
    if (enteredPassword_.isEmpty())
        return std::nullopt;
    return enteredPassword_;
}

} // namespace velmora
