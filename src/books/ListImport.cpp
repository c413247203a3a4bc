/*
 * Replaces the category lists with ones read from a text file. importAll sets Categories::isAuto
 * so that deletes skip their question and cascades, empties both tables with the filters off, and
 * then reads the chosen file. ImportSP decodes the bytes and splits them into lines, then, with
 * the grids detached, passes them to readLines. readLines relies on the tables' insert handlers
 * for codes, the unspecified row and colours. It finds each new subcategory through
 * Categories::lastInsertedSubcategory.
 */
#include "books/ListImport.h"

#include "book/Book.h"
#include "book/Ui.h"
#include "books/Categories.h"
#include "books/RecordWalk.h"

#include <QFile>
#include <QStringDecoder>

namespace velmora {

const QString ListImport::question =
    QStringLiteral("Все текущие категории и подкатегории будут удалены!\r\nПродолжить?");

namespace {

std::optional<QString> decodeStrictly(QStringDecoder decoder, const QByteArray& data) {
    // An invalid decoder, or any decoding error, yields nothing, so the caller tries the next
    // encoding.
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Keeps the walk's grids detached and puts them back in any case.
class Detached {
public:
    explicit Detached(Book& book) : book_(book) {
        book_.tbCat.disableControls();
        book_.tbUnCat.disableControls();
    }
    ~Detached() {
        book_.tbUnCat.enableControls();
        book_.tbCat.enableControls();
    }
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;

private:
    Book& book_;
};

} // namespace

QString decodeImportText(const QByteArray& data) {
    if (const auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Default); // skips the mark
        return decoder.decode(data);
    }
    // hasError tells apart bytes that are not valid in this encoding, so text that is not UTF-8
    // falls through to the system encoding.
    if (auto utf8 = decodeStrictly(
            QStringDecoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless), data))
        return *utf8;
    if (auto system = decodeStrictly(
            QStringDecoder(QStringConverter::System, QStringDecoder::Flag::Stateless), data))
        return *system;
    // Not UTF-8 on a UTF-8 system: a file of the Russian Windows code page.
    QStringDecoder cp1251("windows-1251");
    if (cp1251.isValid())
        return cp1251.decode(data);
    // Latin-1 maps every byte, so some text is always returned.
    return QString::fromLatin1(data);
}

ListImport::ListImport(Book& book, Ui& ui, Categories& categories)
    : book_(book), ui_(ui), categories_(categories) {}

void ListImport::importAll() {
    if (!ui_.askYesNo(question, QStringLiteral("Импорт справочников")))
        return;
    Table& cat = book_.tbCat;
    Table& sub = book_.tbUnCat;
    {
        FlagGuard automatic(categories_.isAuto);
        cat.setFiltered(false);
        sub.setFiltered(false);
        // Subcategories go first. A refused remove ends each loop, so it cannot spin on the same
        // row.
        while (!sub.isEmpty()) {
            sub.first();
            if (!sub.remove())
                break;
        }
        while (!cat.isEmpty()) {
            cat.first();
            if (!cat.remove())
                break;
        }
        const std::optional<QString> file = ui_.openFile(
            QStringLiteral("Открыть"), QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        // A cancelled file dialog leaves both lists empty; isAuto goes back when the block ends.
        if (file)
            ImportSP(*file);
    }
    // The subcategory filter is switched back on, with whatever text followCategory last set.
    sub.setFiltered(true);
}

void ListImport::ImportSP(const QString& fileName) {
    if (fileName.isEmpty())
        return;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        RunMsg(ui_, QStringLiteral("Не удалось открыть файл %1").arg(fileName),
               QStringLiteral("Ошибка"));
        return;
    }
    // Splitting on \n and chopping \r handles both line ends, e.g. "a\r\nb\r\n" gives "a", "b"
    // once the trailing empty line is dropped.
    QStringList lines = decodeImportText(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break does not make one more (empty) line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The grids stay detached only for the walk and are re-enabled when Detached goes out of
    // scope, even on an exception.
    Detached detached(book_);
    readLines(lines);
}

void ListImport::readLines(const QStringList& lines) {
    Table& cat = book_.tbCat;
    Table& sub = book_.tbUnCat;
    const QString blockMark = QStringLiteral("=== ");
    const QString tailMark = QStringLiteral(" [");
    bool inBlock = false;
    for (const QString& line : lines) {
        const qsizetype p1 = line.indexOf(blockMark); // 0-based, -1 when absent
        const qsizetype p2 = line.indexOf(tailMark);
        if (p1 >= 0) {
            // For example, "=== Food [x]" gives p1 0, from 4, p2 8 and the name "Food"; a line
            // with no " [" after the name gets an empty name.
            const qsizetype from = p1 + blockMark.size();
            const QString name = p2 > from ? line.mid(from, p2 - from) : QString();
            // The insert runs newCategory, which allocates the code and adds the unspecified
            // subcategory; the name is set in a separate edit.
            cat.insert(); // its code and its "<не указано>" come with it
            if (cat.edit()) {
                cat.field(u"Name").setText(name);
                cat.post();
            }
            inBlock = true;
        } else if (line.isEmpty()) {
            inBlock = false;
        } else if (inBlock) {
            // p2 > 0 requires at least one character before " [", e.g. "Bread [1]" gives "Bread";
            // a line starting with " [" gets an empty name.
            const QString name = p2 > 0 ? line.left(p2) : QString();
            sub.insert(); // the next code, the category imported last, its colour
            // Zero means that newSubcategory made no row, so the line is skipped.
            const int code = categories_.lastInsertedSubcategory();
            if (code == 0)
                continue;
            // If the current filter hides the new row, the filter is switched off to find it.
            if (!sub.locateInt(u"Code", code)) {
                sub.setFiltered(false);
                sub.locateInt(u"Code", code);
            }
            // The guard lets beforeEditSubcategory accept the naming edit.
            FlagGuard guard(book_.subcategoryGuard);
            if (sub.edit()) {
                sub.field(u"Name").setText(name);
                sub.post();
            }
        }
    }
}

} // namespace velmora
