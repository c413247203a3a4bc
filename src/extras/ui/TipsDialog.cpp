/*
 * Builds the tip-of-the-day window over a Tips object and its table tbS. The upper part shows the
 * current tip's title and text; the hidden lower part edits the tips table through a navigator, a
 * grid and a plain-text memo editor. showTips fills the window from Tips and runs it modally,
 * "Далее>>" advances Tips and refreshes the window, and the check box writes dontShow straight
 * into Tips. showMemoOfCurrent keeps the memo editor in step with the table's current row, and its
 * showingMemo_ flag stops its own setPlainText from being written back as an edit.
 */
#include "extras/ui/TipsDialog.h"

#include "book/Ui.h"
#include "store/ui/DbNavigator.h"
#include "store/ui/TableGrid.h"
#include "store/ui/TableModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace velmora {

TipsDialog::TipsDialog(Tips& tips, Ui& ui, QWidget* parent) : QDialog(parent), tips_(tips) {
    setObjectName(QStringLiteral("dlgSovet"));
    setWindowTitle(QStringLiteral("Информация"));
    setAccessibleName(windowTitle());

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1_->setAccessibleName(QStringLiteral("Совет"));
    Image1_->installEventFilter(this);

    lCaption_ = new QLabel(this);
    lCaption_->setObjectName(QStringLiteral("lCaption"));
    lCaption_->setWordWrap(true);
    QFont bold = lCaption_->font();
    bold.setBold(true);
    // The caption is 15 percent larger than the default font; for example, 9 pt becomes 10.35 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    lCaption_->setFont(bold);
    QPalette dark = lCaption_->palette();
    dark.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lCaption_->setPalette(dark);

    mMemo_ = new QTextEdit(this);
    mMemo_->setObjectName(QStringLiteral("mMemo"));
    mMemo_->setReadOnly(true);
    mMemo_->setAccessibleName(QStringLiteral("Совет"));
    mMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette yellow = mMemo_->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 193));
    mMemo_->setPalette(yellow);

    cbDS_ = new QCheckBox(QStringLiteral("Больше не показывать"), this);
    cbDS_->setObjectName(QStringLiteral("cbDS"));
    cbDS_->setAccessibleName(cbDS_->text());
    // Written on each toggle. showTips blocks this signal while it loads the stored value.
    connect(cbDS_, &QCheckBox::toggled, this, [this](bool on) { tips_.dontShow = on; });

    // A link in look, a button for the keyboard and the accessibility tools.
    lNext_ = new QPushButton(QStringLiteral("Далее>>"), this);
    lNext_->setObjectName(QStringLiteral("lNext"));
    lNext_->setAccessibleName(lNext_->text());
    lNext_->setFlat(true);
    lNext_->setCursor(Qt::PointingHandCursor);
    // Enter must not press "Далее>>".
    lNext_->setAutoDefault(false);
    lNext_->setStyleSheet(
        QStringLiteral("QPushButton { color: blue; border: none; padding: 2px 6px; }"
                       "QPushButton:focus { text-decoration: underline; }"));
    connect(lNext_, &QPushButton::clicked, this, [this] {
        tips_.next();
        showTip();
    });

    bClose_ = new QPushButton(QStringLiteral("<Закрыть>"), this);
    bClose_->setObjectName(QStringLiteral("bClose"));
    bClose_->setAccessibleName(bClose_->text());
    bClose_->setAutoDefault(false);
    connect(bClose_, &QPushButton::clicked, this, &QDialog::accept);

    // The editor, out of sight until the picture is double-clicked.
    editor_ = new QGroupBox(QStringLiteral("Редактор: "), this);
    editor_->setObjectName(QStringLiteral("gbEditor"));
    editor_->setAccessibleName(QStringLiteral("Редактор"));
    navigator_ = new DbNavigator(tips_.tbS, &ui, editor_);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    bAll_ = new QPushButton(QStringLiteral("-"), editor_);
    bAll_->setObjectName(QStringLiteral("bAll"));
    bAll_->setAccessibleName(QStringLiteral("Показать все советы"));
    bAll_->setToolTip(bAll_->accessibleName());
    bAll_->setAutoDefault(false);
    bAll_->setMaximumWidth(32);
    // The table itself is changed by Tips; the grid follows through its model.
    connect(bAll_, &QPushButton::clicked, this, [this] { tips_.showAll(); });
    model_ = new TableModel(tips_.tbS,
                            {{QStringLiteral("Code"), QStringLiteral("№"), true},
                             {QStringLiteral("Caption"), QStringLiteral("Заголовок")},
                             {QStringLiteral("Viewed"), QStringLiteral("Смотрели")}},
                            this);
    grid_ = new TableGrid(model_, editor_);
    grid_->setObjectName(QStringLiteral("grdSovet"));
    grid_->setAccessibleName(QStringLiteral("Советы"));
    grid_->setColumnWidths({40, 300, 80});
    // The title takes what the number and the mark leave, so that "Смотрели"
    // is never cut and no sideways scrolling is needed.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    memoEdit_ = new QPlainTextEdit(editor_);
    memoEdit_->setObjectName(QStringLiteral("DBMemo1"));
    memoEdit_->setAccessibleName(QStringLiteral("Текст совета"));
    // Both a row change and a full reset reload the memo, so the editor never keeps the text of a
    // row that is no longer current.
    connect(model_, &TableModel::currentRowChanged, this, [this] { showMemoOfCurrent(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { showMemoOfCurrent(); });
    connect(memoEdit_, &QPlainTextEdit::textChanged, this, [this] {
        Table& t = tips_.tbS;
        // Changes made by showMemoOfCurrent itself, and any typing while the table has no rows,
        // are not written.
        if (showingMemo_ || t.isEmpty())
            return;
        // In Browse state the table is put into edit mode first. If edit() refuses, nothing is
        // stored and the typed text stays only in the editor until the next reload.
        if (t.state() == Table::State::Browse && !t.edit())
            return;
        t.field(u"Memo").setText(memoEdit_->toPlainText());
    });
    // After every navigator action the memo editor reloads from the current row.
    navigator_->afterAction = [this] { showMemoOfCurrent(); };

    auto* tools = new QHBoxLayout;
    tools->addWidget(navigator_);
    tools->addWidget(bAll_);
    tools->addStretch();
    auto* editorLayout = new QVBoxLayout(editor_);
    editorLayout->addLayout(tools);
    editorLayout->addWidget(grid_, 1);
    editorLayout->addWidget(memoEdit_, 1);
    editor_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Image1_, 0, Qt::AlignTop);
    top->addWidget(lCaption_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbDS_);
    bottom->addStretch();
    bottom->addWidget(lNext_);
    bottom->addWidget(bClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(mMemo_, 1);
    layout->addLayout(bottom);
    // Stretch 2 against the tip text's 1, so once the editor shows it takes two thirds of the
    // extra height.
    layout->addWidget(editor_, 2);
    resize(460, 300);
}

void TipsDialog::showTips(Tips& tips) {
    Q_UNUSED(tips);
    {
        // Setting the box from Tips must not fire toggled. The blocker lasts only for this block,
        // so later clicks write again.
        const QSignalBlocker quiet(cbDS_);
        cbDS_->setChecked(tips_.dontShow);
    }
    showTip();
    // Focus goes to the check box, since no button is auto-default.
    cbDS_->setFocus();
    exec();
}

void TipsDialog::showTip() {
    lCaption_->setText(tips_.caption());
    mMemo_->setPlainText(tips_.memo());
    showMemoOfCurrent();
}

void TipsDialog::showMemoOfCurrent() {
    showingMemo_ = true;
    // An empty table shows an empty memo instead of reading a field with no row.
    const QString memo = tips_.tbS.isEmpty() ? QString() : tips_.tbS.field(u"Memo").asText();
    // The text is set only when it differs, so an unchanged editor keeps its cursor and undo
    // history.
    if (memoEdit_->toPlainText() != memo)
        memoEdit_->setPlainText(memo);
    showingMemo_ = false;
}

void TipsDialog::openEditor() {
    // A second double click does nothing; the window grows only once.
    if (editor_->isVisible())
        return;
    // For example, a window 300 pixels tall becomes 750.
    const int taller = int(std::lround(height() * 2.5));
    editor_->show();
    resize(width(), taller);
    // Grown downwards from the middle of the screen the editor would end
    // below its bottom edge: the window moves up as far as it must.
    if (QScreen* screen = this->screen()) {
        const QRect free = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // Example: free area from 0 to 1040 and a frame starting at 400 and 750 tall gives below =
        // 400 + 750 - 1040 = 110, so the window moves up to 290. It never moves above the free
        // area's top.
        const int below = frame.top() + frame.height() - (free.top() + free.height());
        if (below > 0)
            move(x(), std::max(free.top(), y() - below));
    }
}

bool TipsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1_ && event->type() == QEvent::MouseButtonDblClick) {
        // The double click is consumed, so the label does nothing else with it.
        openEditor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
