#pragma once

#include "store/Questions.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// The port through which the logic asks the user something. The Qt layer
// opens real dialogs; tests answer from a script and record every question.
class Ui : public Questions {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Ui() = default;

    // An information box with one OK button ("Информация" when no caption).
    void message(const QString& text, const QString& caption) override = 0;
    bool askYesNo(const QString& text, const QString& caption) override = 0;
    virtual Answer askYesNoCancel(const QString& text, const QString& caption) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial = QString(), bool password = false) = 0;
    virtual std::optional<QString> openFile(const QString& caption, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& caption, const QString& suggested,
                                            const QString& filter) = 0;
    // Colours in the stored form 0x00BBGGRR.
    virtual std::optional<int> chooseColor(int initial) = 0;
    // Opens a file or folder with the system's associated program.
    virtual void openWithSystem(const QString& path) = 0;
    virtual void setBusy(bool busy) = 0;
    // The start-up password dialog ("Ввод пароля"); nothing when refused.
    virtual std::optional<QString> askPassword(const QString& prompt) = 0;

    // Further dialogs are added as virtual functions with a default body
    // (the answer of a cancelled dialog), so that every Ui keeps building.
};

// RunMsg: an information box with an OK button.
inline void RunMsg(Ui& ui, const QString& text, const QString& caption = QStringLiteral("Информация")) {
    ui.message(text, caption);
}

} // namespace velmora
