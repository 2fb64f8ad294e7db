/*
 * Asks CUPS about a named queue and hands it a finished file as one job. The three queries look
 * the queue up afresh through findDest, whose handle frees the destination on return, then read
 * its options or a copied info record that each query frees before returning. queueProblem turns a
 * missing, stopped or refusing queue into text for the user; printFile submits by name alone.
 */
#include "platform/printing_cups.h"

#include <QFile>
#include <QStringList>

#include <cups/cups.h>

#include <memory>

namespace printing::cups {

namespace {

// cupsGetNamedDest yields a single destination, so the deleter frees a list of one.
struct DestDeleter {
    void operator()(cups_dest_t *d) const { cupsFreeDests(1, d); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

// A queue as Qt names it: "name" or "name/instance".
Dest findDest(const QString &queue)
{
    // For "office" the missing second part comes back empty, so a null instance is passed and CUPS
    // picks the queue's default instance.
    const QStringList parts = queue.split(QLatin1Char('/'));
    const QByteArray name = parts.value(0).toUtf8();
    const QByteArray instance = parts.value(1).toUtf8();
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
}

QString option(const cups_dest_t &d, const char *name)
{
    // An absent option comes back as null, which becomes an empty string, so the comparisons below
    // simply fail.
    return QString::fromUtf8(cupsGetOption(name, d.num_options, d.options));
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

QString queueProblem(const QString &queue)
{
    const Dest d = findDest(queue);
    if (!d)
        return QStringLiteral("\r\n\"%1\" yazıcısına ulaşılamadı; iş gönderilmedi.\r\n\r\nYazdırma sisteminin yanıtı: %2")
            .arg(queue, lastError());
    // 5 is "stopped": the queue would hold the job until someone starts it.
    if (option(*d, "printer-state") == QLatin1String("5")) {
        QString text = QStringLiteral("\r\n\"%1\" yazıcısı durdurulmuş; iş gönderilmedi.").arg(queue);
        const QString why = option(*d, "printer-state-message");
        if (!why.isEmpty())
            text += QStringLiteral("\r\n\r\nYazdırma sisteminin yanıtı: ") + why;
        return text + QStringLiteral("\r\n\r\nYazıcıyı yeniden başlatın ya da başka bir yazıcı seçin.");
    }
    // Tested after the stopped state, so a queue both stopped and refusing gets the stopped
    // message.
    if (option(*d, "printer-is-accepting-jobs") == QLatin1String("false"))
        return QStringLiteral("\r\n\"%1\" yazıcısı yeni iş kabul etmiyor; iş gönderilmedi.\r\n\r\n"
                              "Yazıcının iş kabul etmesini sağlayın ya da başka bir yazıcı seçin.")
            .arg(queue);
    return {};
}

int queueResolution(const QString &queue)
{
    const Dest d = findDest(queue);
    if (!d)
        return 0;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.get());
    if (!info)
        return 0;
    int dpi = 0;
    if (ipp_attribute_t *a = cupsFindDestDefault(CUPS_HTTP_DEFAULT, d.get(), info, "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(a, 0, &y, &units);
        // Only the first value's horizontal resolution counts; in dots per centimetre, 118 × 2.54
        // = 299.72 rounds to 300 dpi.
        dpi = units == IPP_RES_PER_CM ? qRound(x * 2.54) : x;
    }
    cupsFreeDestInfo(info);
    // A zero or negative value is treated as not stated.
    return dpi > 0 ? dpi : 0;
}

bool offersMediaSource(const QString &queue, const QString &source)
{
    const Dest d = findDest(queue);
    if (!d)
        return false;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.get());
    if (!info)
        return false;
    const QByteArray value = source.toUtf8();
    const bool offered = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, d.get(), info, "media-source", value.constData());
    cupsFreeDestInfo(info);
    return offered;
}

QString printFile(const QString &queue, const QString &file, const QString &title,
                  const std::vector<JobOption> &options)
{
    std::vector<cups_option_t> list;
    list.reserve(options.size());
    for (const JobOption &o : options)
        list.push_back({const_cast<char *>(o.first.constData()), const_cast<char *>(o.second.constData())});
    // The queue without its instance ("name/instance"), as CUPS takes it.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray path = QFile::encodeName(file);
    const QByteArray job = title.toUtf8();
    // A positive result is the job's number; anything else means CUPS refused the job.
    if (cupsPrintFile(name.constData(), path.constData(), job.constData(), int(list.size()), list.data()) > 0)
        return {};
    const QString why = lastError();
    // Keeps the result non-empty when CUPS gives no reason, since empty means success.
    return why.isEmpty() ? QStringLiteral("iş numarası verilmedi") : why;
}

} // namespace printing::cups
