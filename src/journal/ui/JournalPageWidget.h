#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace velmora {

class Book;
class JournalPage;
class TableGrid;
class Ui;
class UserChoice;

// The contents of the page "Расход" (tsList) or "Приход" (tsInList): the
// command bar, the month total, the filter bar and the grid. The state
// lives in the JournalPage; this widget shows it and forwards the clicks.
class JournalPageWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Expense, Income };

    JournalPageWidget(Kind kind, JournalPage& page, Book& book, Ui& ui, UserChoice* choice,
                      QWidget* parent = nullptr);
    ~JournalPageWidget() override;

    JournalPage& page() { return page_; }
    TableGrid* grid() const { return grid_; }
    // Shows the page's state again after someone changed it (settings restored, …).
    void syncFromPage();

    // Wired by the main window: the tip of the day and the section's help.
    std::function<void()> showTip;
    std::function<void()> showHelp;

    QCheckBox* allUsersBox() const { return allUsers_; }
    QCheckBox* byMonthBox() const { return byMonth_; }
    QSpinBox* monthBox() const { return month_; }
    QSpinBox* yearBox() const { return year_; }
    QLabel* totalCaption() const { return totalCaption_; }
    QLabel* totalValue() const { return totalValue_; }

private:
    QPushButton* commandButton(const QString& text, const QString& hint, const QString& name);
    void showTotal();

    Kind kind_;
    JournalPage& page_;
    Book& book_;
    Ui& ui_;
    UserChoice* choice_;
    int choiceListener_ = 0;
    TableGrid* grid_ = nullptr;
    QCheckBox* allUsers_ = nullptr;
    QCheckBox* byMonth_ = nullptr;
    QSpinBox* month_ = nullptr;
    QSpinBox* year_ = nullptr;
    QLabel* totalCaption_ = nullptr;
    QLabel* totalValue_ = nullptr;
};

} // namespace velmora
