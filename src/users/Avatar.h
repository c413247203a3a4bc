#pragma once

#include <QString>
#include <optional>

namespace velmora {

class Book;
class Ui;

// Whether a picture of this file can be the avatar (by its extension, any case).
bool isAvatarFileType(const QString& fileName);

// Copies `source` into the program folder as "avatar" + its extension in
// lower case, replacing an older copy. Returns the copy's file name, or
// nothing when the type is not supported (after telling the user) or the
// copy failed.
std::optional<QString> installAvatar(Book& book, Ui& ui, const QString& source);

// The double click on the picture: asks for a file and installs it. Returns
// the new file name for the setting AvatarFN; nothing when cancelled or refused.
std::optional<QString> changeAvatar(Book& book, Ui& ui);

} // namespace velmora
