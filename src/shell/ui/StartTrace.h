#pragma once

class QWidget;

namespace velmora {

// With VELMORA_TRACE_START set in the environment, the program writes the
// line "first-paint" to its standard output when `page` is painted for the
// first time, so that a start can be timed from outside (velmora-bench
// startup). Without it, nothing is installed.
void traceFirstPaint(QWidget* page);

} // namespace velmora
