/*
 * Gives the movement tests a bound database fixture that writes movement rows into a company's
 * stokhareketi table. TestMovement holds one row's values, with quantities, price and total
 * defaulting to zero and both flags off. insertMovements writes a list of them through one
 * prepared statement inside a transaction, binding each field and filling the other required
 * columns with fixed values. Subclasses call MovementDb::SetUp first and insert only when it
 * neither skipped nor failed.
 */
#pragma once
// Movements for the browser's tests, on both databases, with the data
// modules bound to company 001 as after a login.
#include "stock/stock_window_fixture.h"

#include "db/sql_routines.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

// A null name and an invalid date are both written as SQL NULL.
struct TestMovement {
    qint32 id;
    QString code, name;
    QDate date;
    QString counterparty;
    double giren = 0, cikan = 0, fiyat = 0, tutar = 0;
    bool normalDegil = false;
    bool mrec = false;
    QString kblg = {};
    QString aciklama = {};
};

class MovementDb : public BoundDbTest
{
protected:
    void SetUp() override
    {
        BoundDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }
    void TearDown() override
    {
        BoundDbTest::TearDown();
    }

    // Written in one transaction with bound values; a null name stays NULL.
    void insertMovements(const std::vector<TestMovement> &rows, const QString &company = QStringLiteral("001"))
    {
        // A failed ASSERT returns from this function, so rows written before it are never
        // committed.
        DbTransaction t(db());
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        QSqlQuery q(db().db());
        // The company number goes into the table name through arg(), because a table name cannot
        // be bound; EVRAKNO, OZELNO, ISLEMCINSI and BIRIMI get fixed values.
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO stokhareketi_%1 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, "
                                             "ISLEMYAPILAN, GIREN, CIKAN, FIYAT, TUTAR, NORMAL_DEGIL, MREC, KBLG_KOD, "
                                             "ACIKLAMA1, EVRAKNO, OZELNO, ISLEMCINSI, BIRIMI) VALUES (?, ?, ?, ?, ?, "
                                             "?, ?, ?, ?, ?, ?, ?, ?, '', '', 'NORMAL', 'ADET')")
                                  .arg(company)))
            << q.lastError().text().toStdString();
        for (const TestMovement &m : rows) {
            q.addBindValue(m.id);
            q.addBindValue(m.code);
            // A typed null QVariant makes the driver write NULL in a text column, rather than an
            // empty string.
            q.addBindValue(m.name.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(m.name));
            q.addBindValue(m.date.isValid() ? QVariant(m.date) : QVariant(QMetaType(QMetaType::QDate)));
            q.addBindValue(m.counterparty);
            q.addBindValue(m.giren);
            q.addBindValue(m.cikan);
            q.addBindValue(m.fiyat);
            q.addBindValue(m.tutar);
            // Both flags are stored as 1 or 0.
            q.addBindValue(m.normalDegil ? 1 : 0);
            q.addBindValue(m.mrec ? 1 : 0);
            q.addBindValue(m.kblg);
            q.addBindValue(m.aciklama);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        // The commit comes after every row has been written, so all of them become visible
        // together.
        ASSERT_TRUE(t.commit()) << t.error().toStdString();
    }

};
