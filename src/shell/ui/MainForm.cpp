/*
 * Implements the ShellWindow port as the Qt main window: a left column of section buttons and a
 * stack of pages, both built from the sections table, whose placeholders other modules replace
 * through context_ and setPageContent. start() runs FormCreate and arms a 300 ms single-shot timer
 * for the deferred start. closeEvent runs the close sequence and, after a failed save, either
 * keeps the window for another try or logs the failure. An application-wide event filter turns
 * pointer moves into status-line hints.
 */
#include "shell/ui/MainForm.h"

#include <QLayout>
#include <QPointer>

#include "book/AppHint.h"
#include "shell/Sections.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"
#include "book/ui/Hints.h"
#include "book/ui/UserComboBox.h"
#include "shell/ui/SectionButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

namespace {
const QColor kWindowColour(236, 255, 255);
} // namespace

// context_ receives references to the book, the user port, the hooks, settings_ and userChoice_;
// the callbacks it needs are assigned further down in this constructor.
TMainForm::TMainForm(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), book_(programFolder), ui_(this), shell_(book_, ui_, *this),
      settings_(book_), userChoice_(book_),
      context_{book_, ui_, shell_.hooks, settings_, userChoice_, services_, this, {}, {}, {}, {}, {}} {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Вельмора - учет личных финансов"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    setCentralWidget(central);
    buildLeftPanel();
    buildPages();
    row->addWidget(PanelLeft1_);
    row->addWidget(pc_main_, 1);

    psb_ = new QLabel(QStringLiteral("Готова к работе"), this);
    psb_->setObjectName(QStringLiteral("psb"));
    psb_->setAccessibleName(QStringLiteral("Строка состояния"));
    statusBar()->addWidget(psb_, 1);

    Timer_ = new QTimer(this);
    Timer_->setObjectName(QStringLiteral("Timer"));
    // Single-shot at 300 ms: the deferred start runs once, shortly after start().
    Timer_->setInterval(300);
    Timer_->setSingleShot(true);
    connect(Timer_, &QTimer::timeout, this, &TMainForm::TimerTimer);

    context_.setPageContent = [this](const QString& name, QWidget* content) {
        setPageContent(name, content);
    };
    context_.openHelpPage = [this](int n) { openHelpPage(n); };
    context_.openHelpTopic = [this](const QString& relative) { openHelpTopic(relative); };
    context_.newUserList = [this](QWidget* parent) -> QComboBox* {
        return new UserComboBox(book_, userChoice_, parent);
    };

    resize(1000, 680);
    // The window is shrunk to the screen's free area and centred on it; with no primary screen it
    // keeps 1000×680.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(size().boundedTo(area.size()));
        move(area.center() - rect().center());
    }
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    // The pages and modules listen to the book's tables, so they go before
    // the book does (members die before QObject deletes the children).
    QList<QPointer<QObject>> kids;
    // Direct children other than the layout are first collected as QPointer, so a child already
    // destroyed by an earlier deletion in this loop reads as null and deleting it does nothing.
    for (QObject* child : children())
        if (!qobject_cast<QLayout*>(child)) // the window's own layout stays to the end
            kids << child;
    for (const QPointer<QObject>& child : kids)
        delete child.data();
}

void TMainForm::buildLeftPanel() {
    PanelLeft1_ = new QFrame(this);
    PanelLeft1_->setObjectName(QStringLiteral("PanelLeft1"));
    PanelLeft1_->setFrameShape(QFrame::StyledPanel);
    PanelLeft1_->setFrameShadow(QFrame::Raised);
    auto* column = new QVBoxLayout(PanelLeft1_);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);
    for (const Section& s : sections()) {
        auto* button = new SectionButton(s.number, QString::fromUtf8(s.buttonCaption), PanelLeft1_);
        button->setObjectName(QString::fromLatin1(s.button));
        connect(button, &QAbstractButton::clicked, this,
                [this, n = s.number] { LeftPanelClick(n); });
        // Button n sits at pl_[n - 1], the same index as its page.
        pl_[size_t(s.number - 1)] = button;
        column->addWidget(button);
    }
    column->addStretch(1);
}

void TMainForm::buildPages() {
    pc_main_ = new QStackedWidget(this);
    pc_main_->setObjectName(QStringLiteral("pc_main"));
    for (const Section& s : sections()) {
        auto* page = new QWidget(pc_main_);
        page->setObjectName(QString::fromLatin1(s.page));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(6, 4, 6, 4);
        auto* caption = new QLabel(QString::fromUtf8(s.pageCaption), page);
        caption->setObjectName(QString::fromLatin1(s.page) + QStringLiteral("Caption"));
        QFont f = caption->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        caption->setFont(f);
        caption->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
        layout->addWidget(caption);
        auto* placeholder = new QWidget(page);
        layout->addWidget(placeholder, 1);
        // The placeholder is kept so that setPageContent can swap real content in for it.
        content_[size_t(s.number - 1)] = placeholder;
        page->setAccessibleName(QString::fromUtf8(s.pageCaption));
        pc_main_->addWidget(page);
    }

    // Created without a parent; setPageContent then makes the tsHelp page its parent.
    helpBrowser_ = new QTextBrowser();
    helpBrowser_->setObjectName(QStringLiteral("wbHelp"));
    helpBrowser_->setAccessibleName(QStringLiteral("Справка"));
    helpBrowser_->setOpenExternalLinks(true);
    setPageContent(QStringLiteral("tsHelp"), helpBrowser_);
}

void TMainForm::addToLeftPanel(QWidget* widget) {
    widget->setParent(PanelLeft1_);
    static_cast<QVBoxLayout*>(PanelLeft1_->layout())->addWidget(widget, 0, Qt::AlignHCenter);
}

void TMainForm::setPageContent(const QString& pageName, QWidget* content) {
    const int index = pageIndexOf(pageName);
    // An unknown page name or a null widget is ignored.
    if (index < 0 || !content)
        return;
    QWidget* page = pc_main_->widget(index);
    QWidget*& current = content_[size_t(index)];
    if (current == content)
        return;
    content->setParent(page);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // replaceWidget returns the layout item that held the old widget; that item is deleted here
    // and the old widget, placeholder included, is deleted below.
    delete layout->replaceWidget(current, content); // the old widget's item is ours now
    layout->setStretchFactor(content, 1);
    delete current;
    current = content;
}

QWidget* TMainForm::page(const QString& pageName) const {
    const int index = pageIndexOf(pageName);
    return index < 0 ? nullptr : pc_main_->widget(index);
}

void TMainForm::start() {
    FormCreate(shell_);
    qApp->installEventFilter(this); // AppHint
    // The deferred start is armed only when FormCreate has marked it as due.
    if (shell_.timerEnabled)
        Timer_->start();
}

void TMainForm::TimerTimer() {
    // A timeout that arrives after the close, or after the deferred start has already run, does
    // nothing.
    if (!shell_.timerEnabled || shell_.closed)
        return;
    velmora::TimerTimer(shell_);
}

void TMainForm::showPage(int index) {
    pc_main_->setCurrentIndex(index);
}

int TMainForm::currentPage() const {
    return pc_main_->currentIndex();
}

void TMainForm::drawSectionButton(int number, bool selected) {
    if (number >= 1 && number <= SectionCount)
        pl_[size_t(number - 1)]->setSelected(selected);
}

void TMainForm::openHelp(const QString& path) {
    // The path is split at the first '#': "help/a.html#b" opens the local file help/a.html at the
    // fragment "b".
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(hash < 0 ? path : path.left(hash));
    if (hash >= 0)
        url.setFragment(path.mid(hash + 1));
    helpBrowser_->setSource(url);
}

void TMainForm::showSections() {
    pc_main_->setVisible(true);
    PanelLeft1_->setVisible(true);
}

void TMainForm::hideSections() {
    pc_main_->setVisible(false);
    PanelLeft1_->setVisible(false);
}

void TMainForm::closeWindow() {
    close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Stopped so that the deferred start cannot run during or after the close.
    Timer_->stop();
    // Once the close sequence has run, a further close is accepted without saving again.
    if (shell_.closed) {
        event->accept();
        return;
    }
    // The window goes at once; the save runs after it.
    hide();
    // sync pushes the hide to the window system, so the window disappears before the save, which
    // may take a while.
    QGuiApplication::sync();
    if (closeSequence(shell_)) {
        event->accept();
        return;
    }
    // spontaneous() is true for a close delivered by the window system, such as the user's own; a
    // close() called from code is not spontaneous.
    if (event->spontaneous()) {
        // The user's own close: the window stays, so that they can free
        // space (or give access) and close again.
        show();
        allowCloseAgain(shell_);
        ui_.message(saveFailureMessage(book_), QStringLiteral("Ошибка"));
        // Ignoring the event keeps the program running after the failed save.
        event->ignore();
        return;
    }
    // Ended by the system (or by the program itself): nobody to ask.
    logSaveFailure(book_, QDateTime::currentDateTime());
    // The window closes although the book was not saved; the log holds the reason.
    event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter reports the widget itself; Leave looks up whatever widget is now under the cursor, so
    // moving from a child back onto its parent shows the parent's hint.
    if (event->type() == QEvent::Enter && watched->isWidgetType())
        AppHint(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::Leave && watched->isWidgetType())
        AppHint(QApplication::widgetAt(QCursor::pos()));
    // The filter only watches and never consumes an event.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::AppHint(const QWidget* under) {
    if (!under)
        return;
    // Like an application-wide hint: only a change of the hint reaches the
    // status line, so "Готова к работе" stays until a hinted control is met.
    const QString hint = hintAt(under);
    if (hint == lastHint_)
        return;
    lastHint_ = hint;
    psb_->setText(statusHintText(hint));
}

} // namespace velmora
