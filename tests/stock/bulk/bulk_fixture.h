/*
 * Provides BulkDb, a database fixture that inserts the cards the bulk tests confirm against and
 * builds bulk lines with their totals already computed.
 */
#pragma once
// Cards in companies 001 and 002 for the bulk tests, on both databases.
#include "support/db_fixture.h"

#include "stock/bulk/bulk_lines.h"
#include "stock/movements/movement_writer.h"

class BulkDb : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns before inserting when the base setup skipped the test or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        // In 001, KALEM has critical level 10 and balance 12. Its copy in 002 has neither, so
        // transfers to 002 find it, while ŞİŞE and DEFTER exist only in 001.
        insertCard(1, "KALEM", "Kurşun kalem", 2, 10, 12);
        insertCard(1, "KALEM", "Kurşun kalem", 2, 0, 0, "002");
        insertCard(2, "ŞİŞE", "Şişe", 1, 0, 0);
        insertCard(3, "DEFTER", "Defter", 5, 0, 0);
    }

    static bulk::BulkLine line(const QString &code, double quantity, const QString &counterparty = {})
    {
        bulk::BulkLine l;
        l.STOK_KODU = code;
        l.CINSI = QStringLiteral("Ürün ") + code;
        l.MIKTAR = toFixed(quantity);
        l.FIYAT = toFixed(2.5);
        l.KDV = toFixed(18);
        l.ISLEMYAPILAN = counterparty;
        l.BIRIMI = QStringLiteral("ADET");
        // Fills the discount, VAT and total from price 2.5, the given quantity and 18 % VAT, so
        // each line arrives as a typed line would.
        bulk::CalcSatirTutar(l);
        return l;
    }

    movement::MovementWriter writer() { return movement::MovementWriter::forProgram(); }
    // Counts the movement rows in the given company's stokhareketi table.
    int rows(const QString &company) { return scalar("SELECT COUNT(*) FROM stokhareketi_" + company).toInt(); }
};
