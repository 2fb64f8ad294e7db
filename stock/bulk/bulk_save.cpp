/*
 * Stores confirmed bulk lines one at a time through the movement writer, each turned into a stock
 * movement on the given date. For a line naming a counterparty the target is checked again, and
 * its spelling from the company table is passed to insert. Failures become error notices, and a
 * transfer whose two records were both undone is also logged. The loop never stops early:
 * stored(i) follows a stored line, tell(notice) a failed one and afterLine(i + 1) every line, and
 * the report counts the stored lines and returns the failed ones marked DRM.
 */
#include "stock/bulk/bulk_save.h"

#include "db/failure_hook.h"

namespace bulk {

namespace {

// Unlike the confirmation's notices, these carry an error icon and the reason the caller names.
movement::Notice failure(movement::Reason reason, const QString &text)
{
    movement::Notice n;
    n.reason = reason;
    n.title = QStringLiteral("Dikkat");
    n.icon = msg::Icon::Error;
    n.text = text;
    return n;
}

} // namespace

// The quantity goes to GIREN for an entry and to CIKAN for an exit, with the other set to 0;
// source, kind and the code fields take fixed values.
TStokHareketAllOf lineMovement(const BulkLine &line, bool isEntry, const QDate &date)
{
    TStokHareketAllOf m;
    m.STOK_KODU = line.STOK_KODU;
    m.CINSI = line.CINSI;
    m.TARIHI = date;
    m.ISLEMYAPILAN = line.ISLEMYAPILAN;
    m.ACIKLAMA1 = line.ACIKLAMA1;
    m.EVRAKNO = line.EVRAKNO;
    m.GIREN = isEntry ? line.MIKTAR : 0;
    m.CIKAN = isEntry ? 0 : line.MIKTAR;
    m.FIYAT = line.FIYAT;
    m.TUTAR = line.TUTAR;
    m.ISKONTO = line.ISKONTO;
    m.KDV = line.KDV;
    m.ISLEMCINSI = QStringLiteral("NORMAL");
    m.OZELNO = line.OZELNO;
    m.ISK_TUT = line.ISK_TUT;
    m.KDV_TUT = line.KDV_TUT;
    m.KAYNAK = QStringLiteral("STOK");
    m.KOD1 = QStringLiteral("");
    m.KOD2 = 0;
    m.NORMAL_DEGIL = false;
    m.BIRIMI = line.BIRIMI;
    return m;
}

SaveReport saveBulkLines(const BulkLines &lines, bool isEntry, const QDate &date, movement::MovementWriter &writer,
                         const std::function<void(int)> &afterLine,
                         const std::function<void(const movement::Notice &)> &tell,
                         const std::function<void(int)> &stored)
{
    SaveReport report;
    const QString own = writer.company().code;
    for (int i = 0; i < lines.size(); ++i) {
        const BulkLine &line = lines[i];
        movement::Notice notice;
        // The target as the company table spells it; checked again, as the
        // companies may have changed since the confirmation.
        QString target;
        bool ok = true;
        // With no counterparty code the target stays empty and the line is inserted without a
        // transfer.
        if (!movement::counterpartyCode(line.ISLEMYAPILAN).isEmpty()) {
            const movement::Checked checked = writer.checkTarget(line.ISLEMYAPILAN, line.STOK_KODU);
            ok = checked.ok;
            target = checked.target;
            if (!ok)
                notice = failure(movement::Reason::ChildInsertFailed,
                                 QStringLiteral("\r\nHedef şirket için kayıt işlemi gerçekleştirilemedi! > ") +
                                     line.CINSI);
        }
        if (ok) {
            const movement::Written written = writer.insert(lineMovement(line, isEntry, date), target);
            ok = written.ok;
            // A failed insert into the target company gets the same text as a refused target, and
            // is also logged with both company codes.
            if (!ok && written.notice.reason == movement::Reason::ChildInsertFailed) {
                notice = failure(movement::Reason::ChildInsertFailed,
                                 QStringLiteral("\r\nHedef şirket için kayıt işlemi gerçekleştirilemedi! > ") +
                                     line.CINSI);
                LogDataEvent(own + QStringLiteral(" numaralı şirketten ") + target +
                             QStringLiteral(" numaralı şirkete aktarılan satır kaydedilmedi, iki kayıt da geri "
                                            "alındı: ") +
                             line.STOK_KODU);
            } else if (!ok) {
                notice = failure(movement::Reason::InsertFailed,
                                 QStringLiteral("\r\nKayıt işlemi gerçekleştirilemedi! > ") + line.CINSI);
            }
        }
        if (ok) {
            ++report.saved;
            if (stored)
                stored(i);
        } else {
            // The failed line is returned marked DRM so the window can show it red and keep it.
            BulkLine kept = line;
            kept.DRM = true;
            report.unsaved << kept;
            if (tell)
                tell(notice);
        }
        // Given the count of lines handled so far: 1 after the first line, lines.size() after the
        // last.
        if (afterLine)
            afterLine(i + 1);
    }
    return report;
}

} // namespace bulk
