#pragma once

#include <QApplication>
#include <memory>

namespace velmora {

// Opens a dialog the way every dialog of the program opens: built when it is
// needed, with the busy pointer while it is being built, shown modally, and
// destroyed when it closes. `ready` may fill it before it shows. Returns
// the dialog's result (QDialog::Accepted or Rejected).
template <class Dialog, class Ready, class... Args> int runDialog(Ready&& ready, Args&&... args) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<Dialog> dialog;
    try {
        dialog = std::make_unique<Dialog>(std::forward<Args>(args)...);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    ready(*dialog);
    return dialog->exec();
}

} // namespace velmora
