#pragma once

#include <QComboBox>

namespace velmora {

class Book;
class UserChoice;

// A drop-down list of the users' names that edits the shared user choice:
// every page puts one in its filter bar, and choosing a user in one of them
// chooses it in all.
class UserComboBox : public QComboBox {
    Q_OBJECT
public:
    UserComboBox(Book& book, UserChoice& choice, QWidget* parent = nullptr);
    ~UserComboBox() override;

    // The code of the user shown, 0 when none.
    int shownCode() const;

private:
    void rebuild();
    void showChoice();

    Book& book_;
    UserChoice& choice_;
    int tableListener_ = 0;
    int choiceListener_ = 0;
    int choiceTableListener_ = 0;
};

} // namespace velmora
