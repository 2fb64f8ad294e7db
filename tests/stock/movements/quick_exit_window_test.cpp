// The quick exit window at the counter: scans typed faster than the window
// handles them, the manual exit, its rights and its remembered setting.
#include "movement_window_fixture.h"

#include "db/sql_literals.h"
#include "shell/settings.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/movements/frm_hizli_stok_cik.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class QuickExitWindow : public MovementWindowTest
{
protected:
    void SetUp() override
    {
        MovementWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertBarcode(1, "8690000000011");
        insertBarcode(2, "8690000000028");
    }

    std::unique_ptr<Thizli_stok_cik> open()
    {
        auto w = std::make_unique<Thizli_stok_cik>();
        w->show();
        return w;
    }
    template <class T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            ADD_FAILURE() << "no control " << name;
        return c;
    }
    // Queues every key of the scans before the window handles any, as a
    // scanner that types faster than the program does.
    static void scanBurst(QWidget *target, const QStringList &scans)
    {
        for (const QString &scan : scans) {
            for (QChar ch : scan) {
                const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : ch.toUpper().unicode();
                QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
                QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
            }
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
        }
        QCoreApplication::processEvents();
    }
    int exits(const QString &code)
    {
        return scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE STOK_KODU = '" + code +
                      "' AND CIKAN = 1 AND GIREN = 0")
            .toInt();
    }
};

TEST_P(QuickExitWindow, ABurstOfScansBooksOneExitPerKnownBarcode)
{
    auto w = open();
    ASSERT_TRUE(child<QCheckBox>(w.get(), "chkOtomatik")->isChecked()); // the default
    auto *search = child<QLineEdit>(w.get(), "edtArama");
    scanBurst(search, {"8690000000011", "8690000000028", "8690000000011", "999", "8690000000011"});

    EXPECT_EQ(exits("KALEM"), 3);
    EXPECT_EQ(exits("SİLGİ"), 1);
    EXPECT_EQ(rows("001"), 4);
    // The unknown barcode stored nothing, not even the card shown before it.
    EXPECT_EQ(messages.texts(), QStringList{"\r\nGİRMİŞ OLDUĞUNUZ STOK BULUNAMADI."});
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(child<QLineEdit>(w.get(), "edtStokKodu")->text(), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stokhareketi_001 WHERE TARIHI = " + DateToSQL(QDate::currentDate())).toInt(),
              4);
    EXPECT_TRUE(child<QLabel>(w.get(), "pnlTamam")->isVisible());
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(QuickExitWindow, AManualExitTakesTheTypedQuantityAndCounterparty)
{
    auto w = open();
    child<QCheckBox>(w.get(), "chkOtomatik")->setChecked(false);
    child<QComboBox>(w.get(), "cmbAramaTuru")->setCurrentIndex(1); // "Ürün Numarası"
    auto *search = child<QLineEdit>(w.get(), "edtArama");
    QTest::keyClicks(search, "KALEM");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(w.get(), "edtCinsi")->text(), "Kurşun kalem");
    EXPECT_EQ(rows("001"), 0); // nothing until F1
    child<FixedEdit>(w.get(), "edtMiktar")->setValue(toFixed(2.5));
    child<QLineEdit>(w.get(), "edtAciklama")->setText("İki#002");
    QTest::keyClick(search, Qt::Key_F1);

    ASSERT_EQ(rows("001"), 1) << messages.texts().join("|").toStdString();
    EXPECT_EQ(rows("002"), 1);
    EXPECT_EQ(scalar("SELECT CIKAN FROM stokhareketi_001").toDouble(), 2.5);
    EXPECT_EQ(scalar("SELECT TUTAR FROM stokhareketi_001").toDouble(), 5);
    EXPECT_EQ(scalar("SELECT GIREN FROM stokhareketi_002").toDouble(), 2.5);
    // Cleared for the next exit: quantity 1, the barcode kind again.
    EXPECT_EQ(child<FixedEdit>(w.get(), "edtMiktar")->value(), toFixed(1));
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbAramaTuru")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(w.get(), "edtAciklama")->text(), "");

    // F1 with nothing shown stores nothing.
    QTest::keyClick(search, Qt::Key_F1);
    EXPECT_EQ(rows("001"), 1);
}

TEST_P(QuickExitWindow, WithoutTheInsertRightNothingIsStored)
{
    FormRightsTable[RightsForm::hizli_stok_cik].Insx = false;
    auto w = open();
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnCikisYap")->isEnabled());
    scanBurst(child<QLineEdit>(w.get(), "edtArama"), {"8690000000011"});
    EXPECT_EQ(child<QLineEdit>(w.get(), "edtStokKodu")->text(), "KALEM"); // found, not stored
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(rows("001"), 0);
}

TEST_P(QuickExitWindow, AFailureIsNeverShownAsDone)
{
    auto w = open();
    auto *search = child<QLineEdit>(w.get(), "edtArama");
    auto *done = child<QLabel>(w.get(), "pnlTamam");

    // A barcode table that cannot be read is reported as such, not as an unknown barcode.
    exec("ALTER TABLE anastokgirisi_bar_001 RENAME TO bar_eski");
    scanBurst(search, {"8690000000011"});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "GetBar2StokNo");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_FALSE(done->isVisible());

    // An exit that is not stored keeps its card on screen and never says done.
    exec("ALTER TABLE stokhareketi_001 RENAME TO hareket_eski");
    errors.clear();
    child<QComboBox>(w.get(), "cmbAramaTuru")->setCurrentIndex(1); // "Ürün Numarası"
    scanBurst(search, {"KALEM"});
    EXPECT_TRUE(messages.texts().join("|").contains("Kayıt işlemi gerçekleştirilemedi!"))
        << messages.texts().join("|").toStdString();
    EXPECT_FALSE(done->isVisible());
    EXPECT_EQ(child<QLineEdit>(w.get(), "edtStokKodu")->text(), "KALEM");
    exec("ALTER TABLE hareket_eski RENAME TO stokhareketi_001");

    // Stored now: done, and cleared for the next scan.
    messages.clear();
    QTest::keyClick(search, Qt::Key_F1);
    EXPECT_EQ(rows("001"), 1) << messages.texts().join("|").toStdString();
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(child<QLineEdit>(w.get(), "edtStokKodu")->text(), "");
}

TEST_P(QuickExitWindow, TheAutomaticExitIsRememberedOnClosing)
{
    auto w = open();
    child<QCheckBox>(w.get(), "chkOtomatik")->setChecked(false);
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Ayarlar().readBool("AYARLAR", "DUDODEOTO", true));
    w->show();
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chkOtomatik")->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Db, QuickExitWindow, DB_BACKENDS);

} // namespace
