/*
 * Checks a chosen picture and copies it into the program folder as the avatar. changeAvatar asks
 * the user for a file and passes it to installAvatar. installAvatar checks the extension against a
 * fixed list and names the copy "avatar" plus the lowercased extension. It then copies the file
 * with copyFile, unless the source already is that copy.
 */
#include "users/Avatar.h"

#include "book/Book.h"
#include "book/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora {

namespace {

// Takes the suffix after the last dot, lowercased, with a leading dot: "Photo.JPG" gives ".jpg". A
// name without a suffix gives an empty string, which matches no allowed type.
QString lowerExtension(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

// A byte-for-byte copy in blocks, written aside and renamed over the target
// so that a failed copy leaves the previous picture whole.
bool copyFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // One buffer is reused for every read. A short read writes only its n bytes, and a read of 0
    // means end of file.
    QByteArray block(65535, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n)
            return false;
    }
    // Until commit the target stays untouched; returning early lets QSaveFile discard its
    // temporary file.
    return out.commit();
}

} // namespace

bool isAvatarFileType(const QString& fileName) {
    static const QStringList types = {QStringLiteral(".gif"), QStringLiteral(".jpg"),
                                      QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".bmp")};
    return types.contains(lowerExtension(fileName));
}

std::optional<QString> installAvatar(Book& book, Ui& ui, const QString& source) {
    if (!isAvatarFileType(source)) {
        RunMsg(ui, QStringLiteral("Такой тип файлов не поддерживается!"));
        return std::nullopt;
    }
    // For example, "Cat.PNG" gives the name "avatar.png". Only an earlier copy with the same
    // extension is overwritten.
    const QString name = QStringLiteral("avatar") + lowerExtension(source);
    const QString target = book.programPath(name);
    // Choosing the current copy itself needs no copy.
    const QFileInfo src(source), dst(target);
    // Canonical paths are compared only when the target exists, because canonicalFilePath is empty
    // for a missing file.
    if (dst.exists() && src.canonicalFilePath() == dst.canonicalFilePath())
        return name;
    if (!copyFile(source, target))
        return std::nullopt;
    return name;
}

std::optional<QString> changeAvatar(Book& book, Ui& ui) {
    const auto file = ui.openFile(QString(), QString());
    // A cancelled dialog and an empty path both return nothing, with no message.
    if (!file || file->isEmpty())
        return std::nullopt;
    return installAvatar(book, ui, *file);
}

} // namespace velmora
