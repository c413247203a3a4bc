#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace velmora {

class ReportChartView;
class ReportDriver;

// The section "Отчет": the report choice, the user and the interval, the
// button that builds, the progress while it builds, and the report as a
// chart ("Графика") and as text ("Текст").
class ReportPage : public QWidget {
    Q_OBJECT
public:
    // `userList` is the shared user drop-down (may be null in tests).
    ReportPage(ReportDriver& driver, QComboBox* userList, QWidget* parent = nullptr);

    QComboBox* cbRep() const { return cbRep_; }
    QCheckBox* cbRepAllUsers() const { return allUsers_; }
    QDateEdit* eRepDate1() const { return date1_; }
    QDateEdit* eRepDate2() const { return date2_; }
    QPushButton* bGetReport() const { return build_; }
    QToolButton* chooseButton() const { return choose_; }
    QWidget* pStart() const { return pStart_; }
    QProgressBar* pgRep() const { return pgRep_; }
    QTabWidget* pcRep() const { return pcRep_; }
    QListWidget* memoRep() const { return memoRep_; }
    ReportChartView* chart() const { return chart_; }
    // The text's menu: "Сохранить как...", "Очистить".
    QMenu* memoMenu() const { return memoMenu_; }
    QToolButton* helpButton() const { return help_; }

    // The controls show the page state again (after the settings were read).
    void syncFromDriver();
    // The page is shown: some report choices empty the pie.
    void pageShown();
    void showFirstPage();
    // "Построить".
    void build();
    // "Выбор отчета...".
    void chooseReport();

signals:
    void helpRequested();

private:
    void showOutput();
    void buildMemoMenu();

    ReportDriver& driver_;
    QComboBox* cbRep_ = nullptr;
    QCheckBox* allUsers_ = nullptr;
    QDateEdit* date1_ = nullptr;
    QDateEdit* date2_ = nullptr;
    QPushButton* build_ = nullptr;
    QToolButton* choose_ = nullptr;
    QToolButton* help_ = nullptr;
    QWidget* pStart_ = nullptr;
    QProgressBar* pgRep_ = nullptr;
    QTabWidget* pcRep_ = nullptr;
    QListWidget* memoRep_ = nullptr;
    ReportChartView* chart_ = nullptr;
    QMenu* memoMenu_ = nullptr;
};

} // namespace velmora
