// The update description from the maker's server, as a check reads it:
// the value after a marker runs up to the first "]" after it (or the end),
// and a check offers an update exactly when the description names another
// version and a file, downloading that file's address.

#include "support/FuzzSupport.h"

#include "book/Book.h"
#include "extras/Update.h"
#include "extras/WebClient.h"

using namespace velmora;

namespace {

class ServedDescription : public WebClient {
public:
    QString text;
    QStringList downloads;
    QString getPage(const QString&) override { return text; }
    bool download(const QString& url, const QString&) override {
        downloads << url;
        return false;
    }
};

class YesUi : public fuzz::QuietUi {
public:
    bool askYesNo(const QString&, const QString&) override { return true; }
};

// The marker's value read independently: the text after the marker, up to
// the first "]" after it or to the end.
std::optional<QString> valueAfter(const QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    QString rest = text.mid(at + marker.size());
    return rest.section(QLatin1Char(']'), 0, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Book book(fuzz::scratchFolder());
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QString markers[] = {QStringLiteral("version=["), QStringLiteral("file=[")};
    for (const QString& marker : markers)
        if (ProgramUpdate::markerValue(text, marker) != valueAfter(text, marker))
            fuzz::fail("a marker's value is not the text up to its bracket");

    ServedDescription web;
    web.text = text;
    YesUi ui;
    ProgramUpdate update(book, ui, web);
    update.serverAddress = QStringLiteral("http://updates.example");
    bool closed = false;
    update.closeProgram = [&] { closed = true; };
    const bool found = update.StartUpdate();

    const std::optional<QString> version = valueAfter(text, markers[0]);
    const std::optional<QString> file = valueAfter(text, markers[1]);
    const bool offered =
        version && *version != QLatin1String(ProgramVersion) && file && !file->isEmpty();
    if (found != offered)
        fuzz::fail("an update found where none is described, or missed");
    if (offered && web.downloads != QStringList{file->trimmed()})
        fuzz::fail("the download is not the described file");
    if (!offered && !web.downloads.isEmpty())
        fuzz::fail("a download without an update");
    if (closed || (offered && ui.messages != 1))
        fuzz::fail("a failed download was not reported, or closed the program");
    return 0;
}
