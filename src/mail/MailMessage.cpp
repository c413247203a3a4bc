// GLib's headers use names that Qt's headers turn into macros: they come first.
#include <gmime/gmime.h>

#include "mail/MailMessage.h"

#include <QDateTime>
#include <QString>
#include <mutex>

namespace velmora {

namespace {

void initGMime() {
    // g_mime_init runs once per process, also when calls come from several threads.
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Holds one GObject reference and drops it at scope end. A null object, as a failed parse gives,
// is skipped, and copying is disabled so no reference is dropped twice.
template <class T> struct GObjectRef {
    T* p = nullptr;
    explicit GObjectRef(T* object) : p(object) {}
    ~GObjectRef() {
        if (p)
            g_object_unref(p);
    }
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
};

QString fromCharset(const QByteArray& bytes, const char* charset) {
    gsize written = 0;
    // A charset g_convert cannot handle, or bytes invalid in it, give a null QString, which
    // partText tests with isNull.
    gchar* utf8 =
        g_convert(bytes.constData(), bytes.size(), "UTF-8", charset, nullptr, &written, nullptr);
    if (!utf8)
        return QString();
    const QString text = QString::fromUtf8(utf8, qsizetype(written));
    g_free(utf8);
    return text;
}

bool isUtf8(const QByteArray& bytes) {
    return g_utf8_validate(bytes.constData(), bytes.size(), nullptr);
}

// The part's content with its transfer encoding undone, as text.
QString partText(GMimeTextPart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (!content)
        return QString();
    GObjectRef<GMimeStream> stream(g_mime_stream_mem_new());
    // Writing through the wrapper undoes the transfer encoding, such as base64, into the memory
    // stream.
    if (g_mime_data_wrapper_write_to_stream(content, stream.p) < 0)
        return QString();
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.p));
    // The bytes are copied out, because the stream and its array are released when this function
    // returns.
    const QByteArray bytes(reinterpret_cast<const char*>(array->data), qsizetype(array->len));
    // A declared charset is tried first. A text whose conversion fails, or one with no charset, is
    // read as UTF-8 when valid and as Windows-1251 otherwise.
    if (const char* charset =
            g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset")) {
        if (g_ascii_strcasecmp(charset, "utf-8") == 0 && isUtf8(bytes))
            return QString::fromUtf8(bytes);
        if (const QString text = fromCharset(bytes, charset); !text.isNull())
            return text;
    }
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    return fromCharset(bytes, "WINDOWS-1251");
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Example: "\r\n  \r\nрасх:еда,100\r\n" gives "расх:еда,100".
QString firstLine(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!isBlank(line))
            return line;
    }
    return QString();
}

void collectPart(GMimeObject*, GMimeObject* part, gpointer data) {
    if (!GMIME_IS_TEXT_PART(part) || g_mime_part_is_attachment(GMIME_PART(part)))
        return;
    const QString text = partText(GMIME_TEXT_PART(part));
    if (!isBlank(text))
        static_cast<QStringList*>(data)->append(text);
}

} // namespace

std::optional<MailMessage> decodeMailMessage(const QByteArray& raw) {
    initGMime();
    GObjectRef<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(raw.constData(), size_t(raw.size())));
    GObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.p));
    GObjectRef<GMimeMessage> message(g_mime_parser_construct_message(parser.p, nullptr));
    if (!message.p)
        return std::nullopt;

    MailMessage out;
    if (GDateTime* date = g_mime_message_get_date(message.p)) {
        // Taken in local time, so the day can differ from the one in the header: a message sent at
        // 23:30 -0500 falls on the next day in a UTC+3 zone.
        GDateTime* local = g_date_time_to_local(date);
        out.date = QDate(g_date_time_get_year(local), g_date_time_get_month(local),
                         g_date_time_get_day_of_month(local));
        g_date_time_unref(local);
    }

    GMimeObject* body = g_mime_message_get_mime_part(message.p);
    if (!body)
        return out;
    // A multipart message keeps every non-blank text part whole, while a single text body keeps
    // only its first non-blank line.
    if (GMIME_IS_MULTIPART(body)) {
        g_mime_message_foreach(message.p, collectPart, &out.texts);
    } else if (GMIME_IS_TEXT_PART(body)) {
        const QString line = firstLine(partText(GMIME_TEXT_PART(body)));
        if (!line.isEmpty())
            out.texts << line;
    }
    return out;
}

} // namespace velmora
