#pragma once
#include <QString>

// What the print system (CUPS) says about a queue and about the job just
// handed to it. Qt prints through CUPS but keeps both to itself: a stopped
// queue takes the job and holds it, and a refused job looks printed.
namespace printing::cups {

// Why the queue cannot print a job now (stopped, or refusing jobs), as a
// message for the user; empty when it can.
QString queueProblem(const QString &queue);

// The queue's default resolution in dots per inch, at which the print
// system rasterises its jobs; 0 when it does not say.
int queueResolution(const QString &queue);

// Whether the queue offers this paper source (an IPP "media-source"
// keyword such as "manual").
bool offersMediaSource(const QString &queue, const QString &source);

// The print system's answer to the job last handed to it from this thread,
// when it refused the job; empty when it took it. Read right after the job
// went (after QPainter::end on the printer).
QString jobRefusal();

} // namespace printing::cups
