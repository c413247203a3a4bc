/*
 * Declares the "Кредит/Долги" page widget. The constructor's build steps fill the widget pointers,
 * and the accessors expose them to callers. Until then the pointers are null, and Qt's parent
 * chain owns the widgets. The Book, Ui, Credits and Loans references must outlive the page. The
 * two help callbacks are empty until the owner sets them, and an empty callback makes its button
 * do nothing.
 */
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace velmora {

class Book;
class Credits;
class DbNavigator;
class Loans;
class TableGrid;
class Ui;

// The page "Кредит/Долги": the obligations and their payments side by side
// above, the debtors below, the user filter on top.
class CreditPage : public QWidget {
    Q_OBJECT
public:
    CreditPage(Book& book, Ui& ui, Credits& credits, Loans& loans, QComboBox* userList,
               QWidget* parent = nullptr);
    ~CreditPage() override;

    TableGrid* creditGrid() const { return grdCredit_; }
    TableGrid* paymentGrid() const { return grdCrList_; }
    TableGrid* loanGrid() const { return grdDolg_; }
    QCheckBox* allCreditBox() const { return cbAllCredit_; }
    QCheckBox* noCreditBox() const { return cbNoCredit_; }
    QLabel* infoLine() const { return pcr_; }
    QLabel* totalLine() const { return pCrListSum_; }
    DbNavigator* creditNavigator() const { return dbnCredit_; }
    DbNavigator* paymentNavigator() const { return dbnCrList_; }

    // The boxes show the credits' state (after the settings were restored).
    void syncFromCredits();

    // Called with a help page number; the page's credit and payment help buttons pass 3.
    std::function<void(int page)> showHelp;
    std::function<void()> showLoanHelp;

private:
    QGroupBox* buildCredits();
    QGroupBox* buildPayments();
    QGroupBox* buildLoans();
    void run(const std::function<void()>& command);
    void showLines();

    Book& book_;
    Ui& ui_;
    Credits& credits_;
    Loans& loans_;
    // Owned by their Qt parents inside the page and never deleted here.
    TableGrid* grdCredit_ = nullptr;
    TableGrid* grdCrList_ = nullptr;
    TableGrid* grdDolg_ = nullptr;
    QCheckBox* cbAllCredit_ = nullptr;
    QCheckBox* cbNoCredit_ = nullptr;
    QLabel* pcr_ = nullptr;
    QLabel* pCrListSum_ = nullptr;
    DbNavigator* dbnCredit_ = nullptr;
    DbNavigator* dbnCrList_ = nullptr;
};

} // namespace velmora
