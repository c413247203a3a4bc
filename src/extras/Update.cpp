/*
 * Checks the maker's server for a newer program version and, when the user agrees, downloads its
 * installer, starts it and closes the program. StartUpdate fetches the description text through
 * WebClient, reads its version and file markers with markerValue, and asks the user through Ui.
 * CheckUpdate runs it only when 30 or more days have passed since LastUpdateDate; checkNow runs it
 * at once and reports when nothing was found. StartUpdate records the day and clears checkFailure
 * before any network work, so checkNow can tell a check that failed from an answer with no new
 * version.
 */
#include "extras/Update.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "extras/WebClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace velmora {

namespace {

// Day 0 of dayNumber: 31.12.1899 is day 1 and 1.1.1900 is day 2.
const QDate DayZero(1899, 12, 30);

// Default for `launch`: the installer gets no arguments and runs in `folder`, and the result only
// tells whether it started.
bool startDetached(const QString& program, const QString& folder) {
    return QProcess::startDetached(program, {}, folder);
}

} // namespace

ProgramUpdate::ProgramUpdate(Book& book, Ui& ui, WebClient& web)
    : launch(&startDetached), book_(book), ui_(ui), web_(web) {}

int ProgramUpdate::dayNumber(const QDate& day) {
    return int(DayZero.daysTo(day));
}

// Example: in "version=[1.6] file=[x.exe]" the marker "version=[" gives "1.6", the text after the
// marker's last character up to the next "]". Without a "]" the rest of the text is taken, line
// ends included.
std::optional<QString> ProgramUpdate::markerValue(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + marker.size();
    const qsizetype end = text.indexOf(QLatin1Char(']'), from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

QString ProgramUpdate::descriptionUrl() const {
    QString base = serverAddress.trimmed();
    if (base.isEmpty())
        return QString();
    // A server written with one or more trailing slashes gives the same address as one written
    // without, with exactly one slash before the file path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/file/velmora-update.txt");
}

QString ProgramUpdate::installerPath() const {
    return book_.programPath(QStringLiteral("vlq.exe"));
}

bool ProgramUpdate::StartUpdate() {
    // Counted as done before anything can fail, so a failing server is
    // asked again only a month later.
    LastUpdateDate = dayNumber(book_.today());
    checkFailure.clear();
    const QString url = descriptionUrl();
    if (url.isEmpty()) {
        checkFailure = QStringLiteral("адрес сервера обновлений не задан");
        return false;
    }
    QString description;
    try {
        description = web_.getPage(url);
    } catch (const WebError& e) {
        checkFailure = QStringLiteral("сервер не ответил (%1)").arg(QString::fromStdString(e.what()));
        return false;
    }
    const std::optional<QString> version = markerValue(description, QStringLiteral("version=["));
    // A missing version marker, or one equal to ProgramVersion, ends the check as "nothing new".
    // The comparison is on text, so any different text counts as a new version.
    if (!version || *version == QLatin1String(ProgramVersion))
        return false;
    const std::optional<QString> file = markerValue(description, QStringLiteral("file=["));
    // With no installer named there is nothing to offer, and the result is the same as no new
    // version.
    if (!file || file->isEmpty())
        return false;
    // Declining still returns true, because a new version was found.
    if (!ui_.askYesNo(QStringLiteral("Вышла новая версия программы.\r\nХотите обновиться до "
                                     "последней версии?"),
                      QStringLiteral("Обновление")))
        return true;

    const QString target = installerPath();
    // An earlier installer is removed first, so a failed download cannot leave an old one at the
    // target.
    QFile::remove(target);
    if (!web_.download(file->trimmed(), target)) {
        // Closing the program for an installer that is not there would
        // leave the user with nothing: say so and keep working.
        ui_.message(QStringLiteral("Не удалось загрузить обновление!"), QStringLiteral("Ошибка"));
        return true;
    }
    // Adds execute permission for the owner, so the downloaded file can be started where
    // permission bits count.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
    ui_.message(QStringLiteral("Обновление загружено.\r\nСейчас программа будет закрыта и "
                               "произведено обновление."),
                QStringLiteral("Информация"));
    // The program folder becomes the current folder, the same folder the installer is given.
    QDir::setCurrent(book_.programFolder());
    if (launch)
        launch(target, book_.programFolder());
    // closeProgram runs only after launch, so the installer has already been started when the
    // window closes. With neither set, StartUpdate only downloads.
    if (closeProgram)
        closeProgram();
    return true;
}

void ProgramUpdate::CheckUpdate() {
    // The never-checked value -1 makes the difference far larger than 30 for any present date, so
    // the first run checks. Example: last check on day 45000 means no check on day 45029 and a
    // check on day 45030.
    if (dayNumber(book_.today()) - LastUpdateDate >= 30)
        StartUpdate();
}

void ProgramUpdate::checkNow() {
    // true means the user has already seen the question, so nothing more is said.
    if (StartUpdate())
        return;
    // A check that could not ask the server has found nothing out: saying
    // there is no new version would tell the user what nobody knows.
    if (!checkFailure.isEmpty())
        RunMsg(ui_, QStringLiteral("Не удалось проверить обновление: %1.").arg(checkFailure),
               QStringLiteral("Обновление"));
    else
        RunMsg(ui_, QStringLiteral("Нет новой версии!"), QStringLiteral("Обновление"));
}

} // namespace velmora
