/*
 * Shows the avatar in a fixed 80x80 label. The loaded pixmap is kept unscaled in picture_, and a
 * scaled copy is set on the label after each load and resize. A double click runs changeAvatar; on
 * success the copied file is shown from the program folder and its name is stored in AvatarFN.
 */
#include "users/ui/AvatarPicture.h"

#include "users/Avatar.h"
#include "book/Book.h"
#include "book/Settings.h"
#include "book/ui/Hints.h"

#include <QMouseEvent>

namespace velmora {

AvatarPicture::AvatarPicture(Book& book, Ui& ui, Settings& settings, QWidget* parent)
    : QLabel(parent), book_(book), ui_(ui), settings_(settings) {
    setObjectName(QStringLiteral("imAvatar"));
    // The hint has no tooltip part: only the status line shows it.
    setAccessibleName(QStringLiteral("Нажмите 2 раза, чтобы сменить аватар"));
    setHint(this, QStringLiteral("|Нажмите 2 раза, чтобы сменить аватар"));
    setAlignment(Qt::AlignCenter);
    setFixedSize(80, 80);
    setFrameShape(QFrame::StyledPanel);
}

bool AvatarPicture::showPicture(const QString& path) {
    QPixmap p;
    // A failed load leaves the previous picture in place.
    if (!p.load(path))
        return false;
    picture_ = p;
    fit();
    return true;
}

void AvatarPicture::fit() {
    // Scaling always starts from the original, so repeated resizes lose no detail. For example, a
    // 200x100 picture in an 80x80 contents rect becomes 80x40.
    if (!picture_.isNull())
        setPixmap(
            picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void AvatarPicture::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void AvatarPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const auto name = changeAvatar(book_, ui_);
    if (!name)
        return;
    // AvatarFN is updated even if the copied file cannot be shown.
    showPicture(book_.programPath(*name));
    settings_.options.AvatarFN = *name;
}

} // namespace velmora
