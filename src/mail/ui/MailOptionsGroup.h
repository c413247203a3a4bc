#pragma once

#include <QGroupBox>
#include <functional>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace velmora {

class MailBox;

// The group "Добавление записи через почту (SMS)" of the options page: the
// mailbox fields bound to the mail box, "Пуск" and the help button.
class MailOptionsGroup : public QGroupBox {
    Q_OBJECT
public:
    MailOptionsGroup(MailBox& box, QWidget* parent = nullptr);

    // Shows the box's fields (after the settings were restored).
    void showFields();

    std::function<void()> start; // "Пуск"
    std::function<void()> help;

    QLineEdit* hostEdit() const { return eHost_; }
    QLineEdit* userEdit() const { return eUser_; }
    QLineEdit* passwordEdit() const { return ePWD_; }
    QLineEdit* portEdit() const { return ePort_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* helpButton() const { return help_; }

private:
    QLineEdit* field(const char* name, const QString& label, QString MailBox::*member);

    MailBox& box_;
    QLineEdit* eHost_ = nullptr;
    QLineEdit* eUser_ = nullptr;
    QLineEdit* ePWD_ = nullptr;
    QLineEdit* ePort_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* help_ = nullptr;
    QFormLayout* form_ = nullptr;
};

} // namespace velmora
