/*
 * Implements the Ui port with Qt dialogs, each parented to parent_. Message boxes go through one
 * helper that maps closing without a button to the escape answer. File and input dialogs turn
 * cancel into an empty optional. askPassword hands over to passwordDialog once one is set.
 */
#include "shell/ui/QtUi.h"

#include "book/ui/StoredColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

namespace velmora {

namespace {

// Runs one modal box and returns the standard button pressed.
QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                const QString& caption, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton escape) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setEscapeButton(escape);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    // A box closed without a button, for example by the title bar, yields NoButton and is reported
    // as the escape button.
    return clicked == QMessageBox::NoButton ? escape : clicked;
}

// Picks the icon from the caption text alone: the two error captions give Critical,
// "Предупреждение" gives Warning, and anything else, empty included, gives Information.
QMessageBox::Icon iconFor(const QString& caption) {
    if (caption == QStringLiteral("Ошибка") || caption == QStringLiteral("Критическая ошибка"))
        return QMessageBox::Critical;
    if (caption == QStringLiteral("Предупреждение"))
        return QMessageBox::Warning;
    return QMessageBox::Information;
}

} // namespace

void QtUi::message(const QString& text, const QString& caption) {
    // An empty caption still gets the Information icon and the title "Информация".
    ask(parent_, iconFor(caption), text, caption.isEmpty() ? QStringLiteral("Информация") : caption,
        QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUi::askYesNo(const QString& text, const QString& caption) {
    const auto icon =
        caption == QStringLiteral("Предупреждение") ? QMessageBox::Warning : QMessageBox::Question;
    // Esc or closing the box counts as No, so the result is true only for an explicit Yes.
    return ask(parent_, icon, text, caption, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

Ui::Answer QtUi::askYesNoCancel(const QString& text, const QString& caption) {
    switch (ask(parent_, QMessageBox::Question, text, caption,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, Esc and closing the window all land here as Cancel.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtUi::input(const QString& caption, const QString& prompt,
                                   const QString& initial, bool password) {
    bool ok = false;
    const QString text = QInputDialog::getText(
        parent_, caption, prompt, password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    // ok is false on cancel; an accepted empty text is still returned as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtUi::openFile(const QString& caption, const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent_, caption, QString(), filter);
    // Qt returns an empty path on cancel, so empty always means nothing was chosen.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtUi::saveFile(const QString& caption, const QString& suggested,
                                      const QString& filter) {
    const QString path = QFileDialog::getSaveFileName(parent_, caption, suggested, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<int> QtUi::chooseColor(int initial) {
    const QColor chosen = QColorDialog::getColor(colorFromStored(initial), parent_);
    // A cancelled colour dialog returns an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return storedFromColor(chosen);
}

void QtUi::openWithSystem(const QString& path) {
    // A path containing "://" is opened as a URL as given; any other is treated as a local file
    // path.
    const QUrl url = path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path);
    QDesktopServices::openUrl(url);
}

// Each busy call pushes one cursor on Qt's override stack; each idle call pops one and does
// nothing when none is set.
void QtUi::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

std::optional<QString> QtUi::askPassword(const QString& prompt) {
    // The custom dialog is used once it has been assigned; until then a masked input box asks.
    if (passwordDialog)
        return passwordDialog(prompt);
    return input(QStringLiteral("Ввод пароля"), prompt, QString(), true);
}

} // namespace velmora
