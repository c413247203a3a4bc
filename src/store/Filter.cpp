/*
 * Compiles a filter text in two passes and tests rows against the result. parse splits the text
 * into Raw comparisons without knowing any table. compile resolves each field name and hands it to
 * bind, which checks the value against the field's type and converts it to the form that column
 * holds. matches walks the bound terms for one row and stops at the first that fails, which is
 * what joins the terms by and.
 */
#include "store/Filter.h"

#include "store/Column.h"

#include <cmath>

namespace velmora {

namespace {

// Every parse and bind error goes through here, so each message quotes the whole filter text
// followed by the reason.
[[noreturn]] void fail(const QString& text, const QString& why) {
    throw TableError(QStringLiteral("Неверный фильтр \"%1\": %2").arg(text, why));
}

// Field names may hold letters, digits, '_' and '.'. The same test decides whether "and" ends a
// word, so "a=1 andy=2" is refused rather than read as and followed by y.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

} // namespace

std::vector<FilterPredicate::Raw> FilterPredicate::parse(const QString& text) {
    std::vector<Raw> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    // Text that is empty or all spaces gives no comparisons. The compiled predicate is then empty
    // and matches every row.
    skipSpaces();
    if (i == n)
        return out;
    while (true) {
        skipSpaces();
        Raw raw;
        const qsizetype nameStart = i;
        while (i < n && isNameChar(text[i]))
            ++i;
        // Positions in messages are 1-based: "=5" reports position 1.
        if (i == nameStart)
            fail(text, QStringLiteral("ожидалось имя поля в позиции %1").arg(i + 1));
        raw.field = text.mid(nameStart, i - nameStart);
        if (i < n && text[i] == u'=') {
            ++i;
        } else if (i + 1 < n && text[i] == u'<' && text[i + 1] == u'>') {
            raw.notEqual = true;
            i += 2;
        } else {
            fail(text, QStringLiteral("после %1 ожидалось = или <>").arg(raw.field));
        }
        if (i < n && text[i] == u'\'') {
            raw.kind = Raw::Text;
            ++i;
            QString value;
            bool closed = false;
            while (i < n) {
                if (text[i] == u'\'') {
                    // 'it''s' reads as it's.
                    if (i + 1 < n && text[i + 1] == u'\'') { // doubled quote inside a text
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Reaching the end of the text without a lone closing quote is an error, so 'abc''
            // with its last quote doubled is refused too.
            if (!closed)
                fail(text, QStringLiteral("не закрыта кавычка"));
            raw.text = value;
        } else if (i < n && (text[i].isDigit() || text[i] == u'-')) {
            raw.kind = Raw::Number;
            const qsizetype start = i;
            // The sign is allowed only directly before the digits. A lone "-", or a value past the
            // 64-bit range, makes toLongLong fail below.
            if (text[i] == u'-')
                ++i;
            while (i < n && text[i].isDigit())
                ++i;
            bool ok = false;
            raw.number = text.mid(start, i - start).toLongLong(&ok);
            if (!ok)
                fail(text, QStringLiteral("неверное число у поля %1").arg(raw.field));
        } else {
            // Anything else must be a run of letters spelling true or false in any case. An empty
            // run, as in "a=" at the end, is refused as a bad value.
            const qsizetype start = i;
            while (i < n && text[i].isLetter())
                ++i;
            const QString word = text.mid(start, i - start);
            if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                raw.kind = Raw::Bool;
                raw.flag = true;
            } else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                raw.kind = Raw::Bool;
                raw.flag = false;
            } else {
                fail(text, QStringLiteral("неверное значение у поля %1").arg(raw.field));
            }
        }
        out.push_back(raw);
        skipSpaces();
        if (i == n)
            break;
        // " and ", or "and" right after a number.
        if (i + 3 <= n && text.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 &&
            (i + 3 == n || !isNameChar(text[i + 3]))) {
            i += 3;
            skipSpaces();
            // "a=1 and" with nothing after it fails here instead of yielding a one-term filter.
            if (i == n)
                fail(text, QStringLiteral("после and нет условия"));
            continue;
        }
        // Any other word after a value, such as "or", stops the parse.
        fail(text, QStringLiteral("ожидалось and в позиции %1").arg(i + 1));
    }
    return out;
}

// Converts one parsed value to the stored form of the field's type and refuses kinds that do not
// fit, such as a quoted text against an Integer field.
FilterPredicate::Term FilterPredicate::bind(const Raw& raw, int field, FieldType type,
                                            const QString& text) {
    Term t;
    t.field = field;
    t.notEqual = raw.notEqual;
    t.type = type;
    const auto mismatch = [&] {
        fail(text, QStringLiteral("значение не подходит к полю %1 (%2)").arg(raw.field, fieldTypeName(type)));
    };
    switch (type) {
    case FieldType::Integer:
    case FieldType::Date:
        if (raw.kind != Raw::Number)
            mismatch();
        t.number = raw.number;
        break;
    // Whole units become raw ten-thousandths, so 12 is compared as 120000.
    case FieldType::Money:
        // A sum no money field can hold is refused, not wrapped round.
        if (raw.kind != Raw::Number || __builtin_mul_overflow(raw.number, int64_t(10000), &t.number))
            mismatch();
        break;
    // Only whole numbers can be written, so a Real field is compared with an integral value: 2
    // becomes 2.0.
    case FieldType::Real:
        if (raw.kind != Raw::Number)
            mismatch();
        t.real = double(raw.number);
        break;
    case FieldType::Bool:
        if (raw.kind != Raw::Bool)
            mismatch();
        t.number = raw.flag ? 1 : 0;
        break;
    // A bare number is matched as its decimal text after conversion, so Code=007 looks for "7" and
    // -0 looks for "0".
    case FieldType::Text:
    case FieldType::Memo:
        if (raw.kind == Raw::Text)
            t.utf8 = raw.text.toStdString();
        else if (raw.kind == Raw::Number)
            t.utf8 = QString::number(raw.number).toStdString();
        else
            mismatch();
        break;
    }
    return t;
}

// Terms are tested in order, and the first failing one ends the test.
bool FilterPredicate::matches(const std::vector<Column>& columns, size_t row) const {
    for (const Term& t : terms_) {
        const Column& c = columns[size_t(t.field)];
        if (c.isNull(row))
            return false;
        bool equal = false;
        switch (t.type) {
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::Bool:
            equal = c.i32(row) == t.number;
            break;
        case FieldType::Money:
            equal = c.i64(row) == t.number;
            break;
        case FieldType::Real:
            // Real values must be exactly equal as doubles.
            equal = c.real(row) == t.real;
            break;
        case FieldType::Text:
        case FieldType::Memo:
            // Text is compared for exact equality with no case folding, so 'Rent' does not match
            // rent.
            equal = c.utf8(row) == t.utf8;
            break;
        }
        // This one test covers both signs: with = a row fails when the values differ, and with <>
        // it fails when they are equal.
        if (equal == t.notEqual)
            return false;
    }
    return true;
}

} // namespace velmora
