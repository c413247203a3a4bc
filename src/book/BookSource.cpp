/*
 * Turns JSON sources into table files and checks a data folder. readTable parses one JSON object
 * that names its table and appends each record through insert and post. Each value is converted by
 * the field's type, and the first bad value throws a TableError naming the file, the record number
 * and the field. buildBook fills fresh tables from whichever sources exist, saves every table file
 * and copies nac.txt to nac.adb. checkBook loads each file and collects the errors instead of
 * stopping.
 */
#include "book/BookSource.h"

#include "book/AccountFlags.h"
#include "store/Schema.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace velmora::booksource {

namespace {

[[noreturn]] void fail(const QString& where, const QString& why) {
    throw TableError(where + QStringLiteral(": ") + why);
}

void setValue(Field f, const QJsonValue& v, const QString& where) {
    // A null or missing JSON value clears the field, whatever its type.
    if (v.isNull() || v.isUndefined()) {
        f.clear();
        return;
    }
    switch (f.type()) {
    case FieldType::Integer:
        if (v.isDouble()) {
            f.setInt(v.toInt());
        } else if (v.isString()) {
            bool ok = false;
            // Base 0 accepts prefixes: "0x1F" gives 31 and "010" gives 8; the result is then
            // narrowed to int.
            const qlonglong n = v.toString().toLongLong(&ok, 0);
            if (!ok)
                fail(where, QStringLiteral("not an integer: ") + v.toString());
            f.setInt(int(n));
        } else {
            fail(where, QStringLiteral("not an integer"));
        }
        break;
    case FieldType::Text:
    case FieldType::Memo:
        if (!v.isString())
            fail(where, QStringLiteral("not a text"));
        f.setText(v.toString());
        break;
    case FieldType::Date: {
        // Only ISO text of the form YYYY-MM-DD is accepted; a non-string gives an invalid date and
        // fails.
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        if (!d.isValid())
            fail(where, QStringLiteral("not a date: ") + v.toString());
        f.setDate(d);
        break;
    }
    case FieldType::Bool:
        if (!v.isBool())
            fail(where, QStringLiteral("not true or false"));
        f.setBool(v.toBool());
        break;
    case FieldType::Money: {
        // A JSON number is first written with four decimals, so 12.5 becomes "12.5000"; numbers
        // and strings then go through the same C-locale Money::parse.
        const QString text = v.isDouble() ? QString::number(v.toDouble(), 'f', 4) : v.toString();
        const auto m = Money::parse(text, QLocale::c());
        if (!m)
            fail(where, QStringLiteral("not an amount: ") + text);
        f.setMoney(*m);
        break;
    }
    case FieldType::Real:
        if (!v.isDouble())
            fail(where, QStringLiteral("not a number"));
        f.setReal(v.toDouble());
        break;
    }
}

} // namespace

void readTable(Table& table, const QString& jsonPath) {
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(jsonPath, QStringLiteral("cannot be read"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Invalid JSON, or a root that is not an object, fails with the parser's message.
    if (doc.isNull() || !doc.isObject())
        fail(jsonPath, error.errorString());
    const QJsonObject root = doc.object();
    // The source must name this very table, so it cannot fill the wrong one.
    if (root.value(QStringLiteral("table")).toString() != table.name())
        fail(jsonPath, QStringLiteral("not the source of ") + table.name());
    const QJsonArray records = root.value(QStringLiteral("records")).toArray();
    int n = 0;
    for (const QJsonValue& rv : records) {
        ++n;
        const QString where = jsonPath + QStringLiteral(", record ") + QString::number(n);
        if (!rv.isObject())
            fail(where, QStringLiteral("not an object"));
        const QJsonObject rec = rv.toObject();
        // A refused insert stops the whole read; records already posted stay in the table.
        if (!table.insert())
            fail(where, QStringLiteral("refused"));
        for (auto it = rec.begin(); it != rec.end(); ++it) {
            const int index = table.fieldIndex(it.key());
            // An unknown key, or one naming a field that is not Data, cancels the half-filled
            // record before failing.
            if (index < 0 || table.fieldDefs()[size_t(index)].kind != FieldKind::Data) {
                table.cancel();
                fail(where, QStringLiteral("no stored field ") + it.key());
            }
            try {
                setValue(table.field(index), it.value(), where + QStringLiteral(", ") + it.key());
            } catch (...) {
                table.cancel();
                throw;
            }
        }
        table.post();
    }
}

void buildBook(const QString& sourceFolder, const QString& dataFolder) {
    Tables book;
    // Every table file is written, empty when there is no source; "x.adb" takes its source from
    // "x.json", and completeBaseName keeps any inner dots.
    QDir().mkpath(dataFolder);
    const QDir source(sourceFolder);
    const QDir data(dataFolder);
    for (const Tables::FileEntry& f : book.files()) {
        const QString file = QString::fromLatin1(f.file);
        const QString json =
            source.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".json"));
        if (QFile::exists(json))
            readTable(*f.table, json);
        tablefile::save(*f.table, data.filePath(file));
    }
    const QString nac = source.filePath(QStringLiteral("nac.txt"));
    // nac.txt is optional; when present, it is read as lines and rewritten with LF endings.
    if (QFile::exists(nac)) {
        const auto lines = readAccountFlagFile(nac);
        if (!lines || !writeAccountFlagFile(data.filePath(QStringLiteral("nac.adb")), *lines))
            fail(nac, QStringLiteral("cannot be copied"));
    }
}

QStringList checkBook(const QString& dataFolder) {
    Tables book;
    QStringList problems;
    const QDir data(dataFolder);
    // Each file loads into a fresh table, and failures are collected, so one bad file does not
    // hide the others.
    for (const Tables::FileEntry& f : book.files()) {
        try {
            tablefile::load(*f.table, data.filePath(QString::fromLatin1(f.file)));
        } catch (const TableError& e) {
            problems << e.message();
        }
    }
    return problems;
}

} // namespace velmora::booksource
