#pragma once
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// What the print system (CUPS) says about a queue, and the job handed to
// it. Qt prints through CUPS but keeps both to itself: a stopped queue
// takes the job and holds it, and a refused job looks printed; and it sends
// whatever pages a stopped job had made.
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

// A job option by its CUPS name and value ("copies", "2").
using JobOption = std::pair<QByteArray, QByteArray>;

// Hands a whole document to the queue as one job; the print system's
// reason when it refused the job, empty when it took it.
QString printFile(const QString &queue, const QString &file, const QString &title,
                  const std::vector<JobOption> &options);

} // namespace printing::cups
