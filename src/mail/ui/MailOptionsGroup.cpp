/*
 * Shows a group box whose four line edits are each bound by field() to a QString member of the
 * MailBox. Each text change writes into the box at once; showFields() copies the box's values back
 * into the edits. The start and help buttons call the public std::function members and do nothing
 * while those are unset.
 */
#include "mail/ui/MailOptionsGroup.h"

#include "book/ui/Hints.h"
#include "mail/MailBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace velmora {

namespace {

// The password field masks with "*".
class StarMaskStyle : public QProxyStyle {
public:
    // Only the password character is changed to '*'; every other hint comes from the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

MailOptionsGroup::MailOptionsGroup(MailBox& box, QWidget* parent)
    : QGroupBox(QStringLiteral("Добавление записи через почту (SMS)"), parent), box_(box) {
    setObjectName(QStringLiteral("gbMail"));
    setAccessibleName(title());
    form_ = new QFormLayout(this);
    eHost_ = field("eHost", QStringLiteral("Почтовый сервер: "), &MailBox::eHost);
    eUser_ = field("eUser", QStringLiteral("Имя пользователя: "), &MailBox::eUser);
    ePWD_ = field("ePWD", QStringLiteral("Пароль: "), &MailBox::ePWD);
    ePWD_->setEchoMode(QLineEdit::Password);
    // The style gets the edit as parent so it is deleted with it; QWidget::setStyle does not take
    // ownership.
    auto* stars = new StarMaskStyle;
    stars->setParent(ePWD_);
    ePWD_->setStyle(stars);
    ePort_ = field("ePort", QStringLiteral("Порт: "), &MailBox::ePort);
    ePort_->setMaximumWidth(80);

    start_ = new QPushButton(QStringLiteral("Пуск"), this);
    start_->setObjectName(QStringLiteral("bMailStart"));
    setHint(start_, QStringLiteral("| Проверить сейчас"));
    start_->setAccessibleName(QStringLiteral("Пуск"));
    start_->setAccessibleDescription(QStringLiteral("Проверить сейчас"));
    help_ = new QPushButton(QStringLiteral("?"), this);
    help_->setObjectName(QStringLiteral("bMailHelp"));
    setHint(help_, QStringLiteral("Справка по данному разделу"));
    help_->setAccessibleName(QStringLiteral("Справка по данному разделу"));
    help_->setMaximumWidth(32);
    // An empty std::function would throw on call, so an unset callback is skipped.
    connect(start_, &QPushButton::clicked, this, [this] {
        if (start)
            start();
    });
    connect(help_, &QPushButton::clicked, this, [this] {
        if (help)
            help();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(help_);
    buttons->addStretch();
    form_->addRow(QString(), buttons);
    setMaximumWidth(460);
    showFields();
}

// The pointer to member lets one helper bind any edit to its own string: with &MailBox::ePort,
// typing "995" sets box_.ePort to "995". The accessible name is the label trimmed, "Порт: " giving
// "Порт:".
QLineEdit* MailOptionsGroup::field(const char* name, const QString& label,
                                   QString MailBox::*member) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    edit->setAccessibleName(label.trimmed());
    form_->addRow(caption, edit);
    connect(edit, &QLineEdit::textChanged, this,
            [this, member](const QString& text) { box_.*member = text; });
    return edit;
}

// Each setText emits textChanged, which writes the same value back into the box.
void MailOptionsGroup::showFields() {
    eHost_->setText(box_.eHost);
    eUser_->setText(box_.eUser);
    ePWD_->setText(box_.ePWD);
    ePort_->setText(box_.ePort);
}

} // namespace velmora
