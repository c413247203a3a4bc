/*
 * Only when VELMORA_TRACE_START is set, installs a one-shot event filter that prints "first-paint"
 * on the page's first paint event.
 */
#include "shell/ui/StartTrace.h"

#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            std::fputs("first-paint\n", stdout);
            std::fflush(stdout);
            // Removed and deleted after the first paint, so later paints print nothing; returning
            // false lets the paint go ahead.
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void traceFirstPaint(QWidget* page) {
    if (!page || !std::getenv("VELMORA_TRACE_START"))
        return;
    page->installEventFilter(new FirstPaint(page));
}

} // namespace velmora
