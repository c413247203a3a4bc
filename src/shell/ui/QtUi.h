#pragma once

#include "book/Ui.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace velmora {

// The Ui port with Qt's standard dialogs, parented to the main window. The
// standard buttons read "Да", "Нет", "Отмена" once qtbase_ru.qm is loaded.
class QtUi : public Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    QWidget* parentWidget() const { return parent_; }

    void message(const QString& text, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    Answer askYesNoCancel(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial, bool password) override;
    std::optional<QString> openFile(const QString& caption, const QString& filter) override;
    std::optional<QString> saveFile(const QString& caption, const QString& suggested,
                                    const QString& filter) override;
    std::optional<int> chooseColor(int initial) override;
    void openWithSystem(const QString& path) override;
    void setBusy(bool busy) override;
    std::optional<QString> askPassword(const QString& prompt) override;

    // The password dialog fmPWD, once it exists; until then an input box asks.
    std::function<std::optional<QString>(const QString& prompt)> passwordDialog;

private:
    QPointer<QWidget> parent_;
};

} // namespace velmora
