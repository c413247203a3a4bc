#pragma once

#include "store/Table.h"

#include <QString>

namespace velmora {

class Book;
class Tips;

// The tips window (TdlgSovet): shows the tip `tips` presents and lets the
// user press "Далее>>", tick "Больше не показывать" and edit the tips;
// returns when the window is closed, whichever way.
class TipsWindow {
public:
    virtual ~TipsWindow() = default;
    virtual void showTips(Tips& tips) = 0;
};

// The tips of the day: the table tbS of sovet.adb with its round of seen
// marks, the state of "Больше не показывать" and the setting IsSovetShow.
class Tips {
public:
    static constexpr const char* FileName = "sovet.adb";

    explicit Tips(Book& book);

    // The table's fields, order and code rule; also used to build the
    // delivered file.
    static void defineTable(Table& table);

    Table tbS{QStringLiteral("tbS")};
    // "Больше не показывать" (cbDS): unticked at start, kept between showings.
    bool dontShow = false;
    // Show a tip at start.
    bool IsSovetShow = true;

    // Loads base/sovet.adb (the first showing does, when nobody did before). A missing file gives an empty table (closing
    // writes it); a damaged one is left on disk untouched for the whole run.
    void load();
    bool loaded() const { return loaded_; }

    // The start: a tip when IsSovetShow is on.
    void showAtStart(TipsWindow& window);
    // "Показать совет": switches IsSovetShow on, then shows the window.
    void showOnRequest(TipsWindow& window);

    // --- What the window does ---
    // Opening: the first unseen tip; when every tip has been seen, the marks
    // are cleared and the round starts again at the first tip.
    void open();
    bool hasTip() const { return !tbS.isEmpty(); }
    QString caption();
    QString memo();
    // "Далее>>": the tip shown is marked seen and the next unseen one takes
    // its place; nothing when no tip is shown.
    void next();
    // Closing: IsSovetShow := not dontShow; the tip shown is marked seen and
    // the table is written. The result says whether the file was written.
    bool close();
    // The editor's "-": every tip listed.
    void showAll();

private:
    void markShown();
    bool save();

    Book& book_;
    bool tried_ = false;
    bool loaded_ = false;
    bool damaged_ = false;
};

} // namespace velmora
