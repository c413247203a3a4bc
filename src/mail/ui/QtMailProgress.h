#pragma once

#include "mail/MailProgress.h"

#include <QObject>
#include <QPointer>

class QProgressBar;
class QWidget;

namespace velmora {

// The poll's stages in the window's status bar (over the status line while
// a poll runs) and the progress panel `pmail` with its bar `pgMail` at the
// bottom of the window; a click on the bar hides the panel. Without a main
// window the panel sits in `fallbackParent`.
class QtMailProgress : public QObject, public MailProgress {
    Q_OBJECT
public:
    QtMailProgress(QWidget* window, QWidget* fallbackParent);
    ~QtMailProgress() override;

    void showStatus(const QString& text) override;
    void showPanel(bool visible) override;
    void setProgress(int percent) override;

    QWidget* panel() const { return panel_; }
    QProgressBar* bar() const { return bar_; }
    QString statusText() const { return status_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void repaint();

    QPointer<QWidget> window_;
    QPointer<QWidget> panel_;
    QProgressBar* bar_ = nullptr;
    QString status_;
};

} // namespace velmora
