/*
 * Builds the "Отчет" section's controls and ties them to a ReportDriver held by reference, which
 * must outlive the page. Each control writes its value straight into a driver field as it changes.
 * syncFromDriver copies those fields back into the controls with signals blocked, so the copy does
 * not write back. The driver in turn gets closures that show progress and switch between the chart
 * and text tabs. build pushes the chosen name, runs the driver, then copies its output lines into
 * the text list and its chart into the chart view.
 */
#include "report/ui/ReportPage.h"

#include "book/ui/Hints.h"
#include "report/ReportCatalog.h"
#include "report/ReportDriver.h"
#include "report/ui/ReportChartView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The report list takes no typing: its text is always one of its items
// (or the choice restored from the settings). A click on its text opens
// the list, as on a list that cannot be edited.
class NoTyping : public QObject {
public:
    // Parented to the box, so it is deleted together with it.
    explicit NoTyping(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A press on the read-only line edit opens the popup and is consumed, so no text cursor
        // appears.
        if (event->type() == QEvent::MouseButtonPress && watched == box_->lineEdit()) {
            box_->showPopup();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only printable keys are swallowed. Keys with empty text, such as the arrows, and
            // keys with control text, such as Enter, pass on, so the list can still be stepped
            // through: "a" stops here, Up reaches the box.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
};

QToolButton* iconButton(QWidget* parent, const QString& text, const QString& hint,
                        const QString& name) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    setHint(b, hint);
    // The hint doubles as the accessible name, since the visible text is often only a symbol such
    // as "?" or "▲".
    b->setAccessibleName(hint);
    return b;
}

QDateEdit* datePicker(QWidget* parent, const QString& name, const QString& label) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    // Dates are shown in the current locale's short format.
    d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    d->setAccessibleName(label);
    return d;
}

} // namespace

ReportPage::ReportPage(ReportDriver& driver, QComboBox* userList, QWidget* parent)
    : QWidget(parent), driver_(driver) {
    setObjectName(QStringLiteral("tsMainRep"));
    auto* v = new QVBoxLayout(this);

    // The report choice.
    auto* top = new QHBoxLayout;
    auto* repLabel = new QLabel(QStringLiteral("Тип отчета:"), this);
    cbRep_ = new QComboBox(this);
    cbRep_->setObjectName(QStringLiteral("cbRep"));
    cbRep_->setAccessibleName(QStringLiteral("Тип отчета:"));
    // Editable but read-only with no completer: the line edit can show a text that is no item (see
    // syncFromDriver) while typing stays blocked.
    cbRep_->setEditable(true);
    cbRep_->lineEdit()->setReadOnly(true);
    cbRep_->setCompleter(nullptr);
    cbRep_->addItems(reportNames());
    cbRep_->setMaxVisibleItems(17);
    cbRep_->setMinimumContentsLength(34);
    // The filter goes on both the box and its line edit, because mouse presses and key presses may
    // arrive at either one.
    cbRep_->installEventFilter(new NoTyping(cbRep_));
    cbRep_->lineEdit()->installEventFilter(new NoTyping(cbRep_));
    repLabel->setBuddy(cbRep_);
    choose_ = iconButton(this, QStringLiteral("..."), QStringLiteral("Наглядный выбор отчета"),
                         QStringLiteral("SpeedButton38"));
    build_ = new QPushButton(QStringLiteral("Построить"), this);
    build_->setObjectName(QStringLiteral("bGetReport"));
    build_->setAccessibleName(QStringLiteral("Построить"));
    setHint(build_, QStringLiteral("Построить отчет"));
    help_ = iconButton(this, QStringLiteral("?"), QStringLiteral("Справка по данному разделу"),
                       QStringLiteral("bRepHelp"));
    top->addWidget(repLabel);
    top->addWidget(cbRep_, 1);
    top->addWidget(choose_);
    top->addSpacing(12);
    top->addWidget(build_);
    top->addStretch(0);
    top->addWidget(help_);
    v->addLayout(top);

    // Whose report, over which days.
    auto* who = new QHBoxLayout;
    auto* userLabel = new QLabel(QStringLiteral("Пользователь:"), this);
    who->addWidget(userLabel);
    // Without a shared user list, the row shows only the label.
    if (userList) {
        // Reparenting gives the page ownership of the shared drop-down.
        userList->setParent(this);
        userList->setObjectName(QStringLiteral("DBLookupComboBox3"));
        userList->setAccessibleName(QStringLiteral("Пользователь:"));
        userLabel->setBuddy(userList);
        who->addWidget(userList);
    }
    allUsers_ = new QCheckBox(QStringLiteral("По всем пользователям"), this);
    allUsers_->setObjectName(QStringLiteral("cbRepAllUsers"));
    allUsers_->setAccessibleName(allUsers_->text());
    setHint(allUsers_,
            QStringLiteral("Если выбрано, то отчет будет построен для всех пользователей"));
    who->addWidget(allUsers_);
    who->addSpacing(16);
    auto* fromLabel = new QLabel(QStringLiteral("Интервал времени от"), this);
    date1_ = datePicker(this, QStringLiteral("eRepDate1"), fromLabel->text());
    fromLabel->setBuddy(date1_);
    auto* toLabel = new QLabel(QStringLiteral("до"), this);
    date2_ = datePicker(this, QStringLiteral("eRepDate2"), toLabel->text());
    toLabel->setBuddy(date2_);
    who->addWidget(fromLabel);
    who->addWidget(date1_);
    who->addWidget(toLabel);
    who->addWidget(date2_);
    who->addStretch(1);
    v->addLayout(who);

    // Progress of the long reports.
    pStart_ = new QWidget(this);
    pStart_->setObjectName(QStringLiteral("pStart"));
    auto* p = new QHBoxLayout(pStart_);
    p->setContentsMargins(0, 0, 0, 0);
    pgRep_ = new QProgressBar(pStart_);
    pgRep_->setObjectName(QStringLiteral("pgRep"));
    // The range 0..100 matches the percent passed to driver_.progress.
    pgRep_->setRange(0, 100);
    pgRep_->setAccessibleName(QStringLiteral("Построение отчета"));
    p->addWidget(pgRep_);
    // Hidden until driver_.showProgress(true).
    pStart_->hide();
    v->addWidget(pStart_);

    // The report: chart and text.
    pcRep_ = new QTabWidget(this);
    pcRep_->setObjectName(QStringLiteral("pcRep"));
    auto* chartPage = new QWidget(pcRep_);
    auto* ch = new QHBoxLayout(chartPage);
    ch->setContentsMargins(0, 0, 0, 0);
    chart_ = new ReportChartView(chartPage);
    ch->addWidget(chart_, 1);
    auto* tools = new QVBoxLayout;
    auto* printButton =
        iconButton(chartPage, QStringLiteral("Печать"), QStringLiteral("Печатать диаграмму"),
                   QStringLiteral("sbRepPrint"));
    auto* tiltDown = iconButton(chartPage, QStringLiteral("▼"), QStringLiteral("Поворот диаграммы"),
                                QStringLiteral("sbTiltDown"));
    auto* tiltUp = iconButton(chartPage, QStringLiteral("▲"), QStringLiteral("Поворот диаграммы"),
                              QStringLiteral("sbTiltUp"));
    auto* turn = iconButton(chartPage, QStringLiteral("↻"), QStringLiteral("Вращение диаграммы"),
                            QStringLiteral("sbTurn"));
    for (QToolButton* b : {printButton, tiltDown, tiltUp, turn}) {
        b->setMinimumWidth(56);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    ch->addLayout(tools);
    pcRep_->addTab(chartPage, QStringLiteral("Графика"));

    memoRep_ = new QListWidget(pcRep_);
    memoRep_->setObjectName(QStringLiteral("memoRep"));
    memoRep_->setAccessibleName(QStringLiteral("Текст"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(18);
    memoRep_->setFont(arial);
    // With a custom policy, right clicks emit customContextMenuRequested, which buildMemoMenu
    // answers with the text menu.
    memoRep_->setContextMenuPolicy(Qt::CustomContextMenu);
    pcRep_->addTab(memoRep_, QStringLiteral("Текст"));
    v->addWidget(pcRep_, 1);

    // Bindings.
    connect(cbRep_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { driver_.reportName = text; });
    // Like the report box above, each control writes into the driver as it changes; these are the
    // writes that syncFromDriver blocks.
    connect(allUsers_, &QCheckBox::toggled, this, [this](bool on) { driver_.allUsers = on; });
    connect(date1_, &QDateEdit::dateChanged, this, [this](const QDate& d) { driver_.date1 = d; });
    connect(date2_, &QDateEdit::dateChanged, this, [this](const QDate& d) { driver_.date2 = d; });
    connect(build_, &QPushButton::clicked, this, [this] { build(); });
    connect(choose_, &QToolButton::clicked, this, [this] { chooseReport(); });
    connect(help_, &QToolButton::clicked, this, &ReportPage::helpRequested);
    // The print button triggers the chart's own menu action, so the button and the menu share one
    // print path.
    connect(printButton, &QToolButton::clicked, chart_->printAction(), &QAction::trigger);
    connect(tiltDown, &QToolButton::clicked, chart_, &ReportChartView::tiltDown);
    connect(tiltUp, &QToolButton::clicked, chart_, &ReportChartView::tiltUp);
    connect(turn, &QToolButton::clicked, chart_, &ReportChartView::turn);
    buildMemoMenu();
    // The chart's menu item runs the same choice as the "..." button.
    chart_->chooseReport = [this] { chooseReport(); };

    driver_.showProgress = [this](bool on) {
        // Reset when shown, so a previous run's last value is not seen.
        if (on)
            pgRep_->setValue(0);
        pStart_->setVisible(on);
    };
    driver_.progress = [this](int percent) {
        pgRep_->setValue(percent);
        // repaint paints at once rather than waiting for the event loop, so the bar moves even
        // while control has not returned to that loop.
        pgRep_->repaint();
    };
    // Tab 0 is "Графика" and tab 1 is "Текст", following the addTab order.
    driver_.showChartPage = [this] { pcRep_->setCurrentIndex(0); };
    driver_.showTextPage = [this] { pcRep_->setCurrentIndex(1); };
    // Shows the driver's current values as soon as the page exists.
    syncFromDriver();
}

void ReportPage::syncFromDriver() {
    {
        // Signals are blocked so these setters do not write back into the driver through the
        // bindings.
        const QSignalBlocker block(cbRep_);
        const int i = cbRep_->findText(driver_.reportName);
        if (i >= 0)
            cbRep_->setCurrentIndex(i);
        // Also covers a name that is not in the list (findText gives -1): the text is shown
        // although no item matches it.
        cbRep_->setEditText(driver_.reportName);
    }
    {
        const QSignalBlocker block(allUsers_);
        allUsers_->setChecked(driver_.allUsers);
    }
    const QSignalBlocker b1(date1_), b2(date2_);
    date1_->setDate(driver_.date1);
    date2_->setDate(driver_.date2);
}

void ReportPage::pageShown() {
    // Choices that name no report of the list: their pie is emptied.
    if (driver_.reportName == QStringLiteral("Расходы по месяцам") ||
        driver_.reportName == QStringLiteral("Доходы по месяцам"))
        chart_->clearPie();
}

void ReportPage::showFirstPage() {
    pcRep_->setCurrentIndex(0);
}

void ReportPage::build() {
    // The shown text is pushed again before the run, so the driver builds exactly what the box
    // shows.
    driver_.reportName = cbRep_->currentText();
    driver_.bGetReportClick();
    // Reads driver_.output only after bGetReportClick has returned.
    showOutput();
}

void ReportPage::chooseReport() {
    // Controls are refreshed only when the driver reports that a choice was made; a cancelled
    // choice leaves them as they are.
    if (driver_.chooseReport())
        syncFromDriver();
}

void ReportPage::showOutput() {
    // The new lines replace the old text instead of being appended to it.
    memoRep_->clear();
    memoRep_->addItems(driver_.output.lines);
    chart_->showReport(driver_.output.chart);
}

void ReportPage::buildMemoMenu() {
    memoMenu_ = new QMenu(memoRep_);
    QAction* save = memoMenu_->addAction(QStringLiteral("Сохранить как..."));
    save->setObjectName(QStringLiteral("mnMemoSave"));
    QAction* clear = memoMenu_->addAction(QStringLiteral("Очистить"));
    clear->setObjectName(QStringLiteral("N4"));
    connect(save, &QAction::triggered, this, [this] { driver_.saveText(); });
    connect(clear, &QAction::triggered, this, [this] {
        // Empties both the driver's text and the list, so the two stay in agreement.
        driver_.clearText();
        memoRep_->clear();
    });
    connect(memoRep_, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { memoMenu_->popup(memoRep_->viewport()->mapToGlobal(at)); });
}

} // namespace velmora
