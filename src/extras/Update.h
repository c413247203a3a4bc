#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class Book;
class Ui;
class WebClient;

// The program's own version, compared as text with the server's.
inline constexpr const char* ProgramVersion = "1.5";

// Looks for a newer version on the maker's web server: once a month on its
// own, at once from the options page. The server's description file names
// the newest version ("version=[...]") and its installer ("file=[...]").
class ProgramUpdate {
public:
    ProgramUpdate(Book& book, Ui& ui, WebClient& web);

    // "Проверять обновление 1 раз в месяц".
    bool cbCheckUpdate = true;
    // The day number of the last check (whole days from 30.12.1899); -1 never.
    int LastUpdateDate = -1;
    // The maker's server, e.g. "http://example.org"; empty: no server is
    // known, so a check finds nothing.
    QString serverAddress;

    // Starts the installer the program downloaded (working folder: the
    // program folder) without waiting for it; tests replace it.
    std::function<bool(const QString& program, const QString& folder)> launch;
    // Closes the main window the normal way, so everything is saved.
    std::function<void()> closeProgram;

    static int dayNumber(const QDate& day);
    // The value after the first `marker` up to the first "]" after it, or
    // to the end of the text; nothing when the marker is absent.
    static std::optional<QString> markerValue(const QString& text, const QString& marker);
    QString descriptionUrl() const; // serverAddress + "/file/velmora-update.txt"
    QString installerPath() const;  // programFolder + "vlq.exe"

    // One check; true when it found a new version, whether or not the user
    // took it.
    bool StartUpdate();
    // Why the last check could not ask the server (none is set, or it gave
    // no answer); empty when the server answered.
    QString checkFailure;
    // The automatic check, run once shortly after the start when the option
    // is on: checks when 30 days or more have passed since the last one.
    void CheckUpdate();
    // "Проверить обновление сейчас".
    void checkNow();

private:
    Book& book_;
    Ui& ui_;
    WebClient& web_;
};

} // namespace velmora
