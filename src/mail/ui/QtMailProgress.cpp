/*
 * Implements MailProgress with widgets: a panel holding a caption and a 0 to 100 bar, put in the
 * main window's status bar as a permanent widget, or else added to the fallback parent's layout,
 * and hidden until showPanel(true). Status text goes to the status bar's message. Each update
 * calls processEvents, so the window redraws while a poll runs on its thread. A filter on the bar
 * hides the panel on a click.
 */
#include "mail/ui/QtMailProgress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

namespace velmora {

QtMailProgress::QtMailProgress(QWidget* window, QWidget* fallbackParent) : window_(window) {
    auto* main = qobject_cast<QMainWindow*>(window);
    panel_ = new QWidget(main ? static_cast<QWidget*>(main->statusBar()) : fallbackParent);
    panel_->setObjectName(QStringLiteral("pmail"));
    auto* layout = new QHBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Почта:"), panel_);
    bar_ = new QProgressBar(panel_);
    bar_->setObjectName(QStringLiteral("pgMail"));
    bar_->setRange(0, 100);
    bar_->setAccessibleName(QStringLiteral("Проверка почты"));
    bar_->setMinimumWidth(220);
    bar_->installEventFilter(this);
    layout->addWidget(caption);
    layout->addWidget(bar_);
    if (main)
        main->statusBar()->addPermanentWidget(panel_);
    else if (fallbackParent && fallbackParent->layout())
        fallbackParent->layout()->addWidget(panel_);
    panel_->hide();
}

// panel_ is a QPointer: if the status bar already deleted the panel it is null, and deleting null
// does nothing.
QtMailProgress::~QtMailProgress() {
    delete panel_.data(); // its bar watched by this object goes with it
}

void QtMailProgress::showStatus(const QString& text) {
    status_ = text;
    if (auto* main = qobject_cast<QMainWindow*>(window_.data())) {
        // A message of the status bar covers the hint line while it shows.
        if (text.isEmpty())
            main->statusBar()->clearMessage();
        else
            main->statusBar()->showMessage(text);
    }
    repaint();
}

void QtMailProgress::showPanel(bool visible) {
    if (panel_)
        panel_->setVisible(visible);
    repaint();
}

void QtMailProgress::setProgress(int percent) {
    if (bar_)
        bar_->setValue(percent);
    repaint();
}

bool QtMailProgress::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && event->type() == QEvent::MouseButtonPress && panel_)
        panel_->hide();
    // The press still reaches the bar; the filter only hides the panel.
    return QObject::eventFilter(watched, event);
}

// User input is not handled here and waits until the poll returns; only painting and other events
// go on.
void QtMailProgress::repaint() {
    // The poll runs on the window's thread: let the window draw what changed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velmora
