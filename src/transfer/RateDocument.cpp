/*
 * Turns the rates service's response into text and pulls single rates out of it. decode takes an
 * encoding name from the XML prolog first, then from the Content-Type charset, and falls back to
 * UTF-8 when neither names a codec the decoder accepts. read then finds one identifier and the
 * next Value element after it, and boxText formats a rate for display. The helpers in the
 * anonymous namespace only extract names; they do not check whether a codec exists.
 */
#include "transfer/RateDocument.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

namespace velmora::ratedocument {

namespace {

QByteArray prologEncoding(const QByteArray& body) {
    if (!body.startsWith("<?xml"))
        return QByteArray();
    // Only the prolog up to its closing "?>" is searched, so an encoding attribute further into
    // the body is never taken.
    const qsizetype end = body.indexOf("?>");
    if (end < 0)
        return QByteArray();
    static const QRegularExpression re(
        QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(body.left(end)));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QByteArray headerCharset(const QByteArray& contentType) {
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

QString decode(const QByteArray& body, const QByteArray& contentType) {
    for (const QByteArray& name : {prologEncoding(body), headerCharset(contentType)}) {
        if (name.isEmpty())
            continue;
        // A name the decoder does not know is skipped rather than treated as a failure, so the
        // loop moves on to the next candidate.
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

Reading read(const QString& document, const char* id, const QLocale& locale) {
    const qsizetype at = document.indexOf(QLatin1String(id));
    if (at < 0)
        return {};
    const QString tag = QStringLiteral("<Value>");
    // The search starts just past the identifier, so the first Value after it is taken; an
    // identifier with no Value after it reads as Unreadable rather than Absent.
    const qsizetype value = document.indexOf(tag, at + qsizetype(qstrlen(id)));
    if (value < 0)
        return {Reading::Kind::Unreadable, 0};
    const qsizetype start = value + tag.size();
    const qsizetype end = document.indexOf(QLatin1Char('<'), start);
    QString text = document.mid(start, end < 0 ? -1 : end - start);

    // The bank writes a decimal comma; the locale may want a point.
    const QString separator = locale.decimalPoint();
    const QChar written = text.contains(QLatin1Char(','))   ? QLatin1Char(',')
                          : text.contains(QLatin1Char('.')) ? QLatin1Char('.')
                                                            : QChar();
    // Only the first comma or point is swapped: "92,5" under a locale with a point becomes "92.5",
    // and text with neither is left as it is.
    if (!written.isNull() && QString(written) != separator) {
        const qsizetype i = text.indexOf(QRegularExpression(QStringLiteral("[,.]")));
        text.replace(i, 1, separator);
    }
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return {Reading::Kind::Unreadable, 0};
    return {Reading::Kind::Value, v};
}

QString boxText(double value, const QLocale& locale) {
    QLocale l = locale;
    // Group separators are dropped and four decimals are always written, so 92.5 shows as
    // "92.5000" under a locale with a point.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', 4);
}

} // namespace velmora::ratedocument
