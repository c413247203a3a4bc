#pragma once

#include <QString>

namespace velmora {

// Where a poll shows how far it is: the status line of the main window and
// the progress panel at its bottom. The Qt side repaints at every call, as
// the poll runs on the window's own thread; tests record the calls.
class MailProgress {
public:
    virtual ~MailProgress() = default;
    virtual void showStatus(const QString& text) = 0; // empty text clears the line
    virtual void showPanel(bool visible) = 0;
    virtual void setProgress(int percent) = 0; // 0..100
};

} // namespace velmora
