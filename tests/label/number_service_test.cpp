// The number-service commands against a service on loopback.
#include "http_stub.h"
#include "support/pdf_tools.h"
#include "window_fixture.h"

#include "common/input_prompt.h"
#include "label/number_service.h"
#include "platform/codepage.h"
#include "platform/modal.h"
#include "platform/printing.h"

#include <QAction>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The identifier goes into the web_kimlik setting in SetUp and into every expected token, so the
// window and the test hash the same text and a request line matches only if both agree.
const QString kProgramId = QStringLiteral("VOVADA01");

// The token as the service computes it.
QByteArray token(const QByteArray &count, const QByteArray &month)
{
    // MD5 of the count text, the program identifier and the month, in that order, as lowercase
    // hex; token("05", "03-2026") hashes "05VOVADA0103-2026", so "5" and "05" give different
    // tokens.
    return QCryptographicHash::hash(count + kProgramId.toLatin1() + month, QCryptographicHash::Md5).toHex();
}

// Builds a reply body of `count` CRLF-ended lines, each "KRDS" plus from+i zero-padded to 11
// digits; numbers(1, 3) gives KRDS00000000001 to KRDS00000000003, each 15 characters long like the
// single number the stub returns when no reply is set.
QByteArray numbers(int from, int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += "KRDS" + QByteArray::number(from + i).rightJustified(11, '0') + "\r\n";
    return body;
}

// Collects each record's NM in row order, earlier labels included, so checks see old and new
// records together.
QStringList storedNumbers(Tbarform &w)
{
    QStringList out;
    for (int i = 0; i < w.table()->recordCount(); ++i)
        out << w.table()->record(i).NM;
    return out;
}

} // namespace

// Checks the pure helpers without a window: the token depends on the count text as typed and on
// the month, not the day, and the address is built by plain concatenation.
TEST(NumberServiceRules, TokenAddressAndReplies)
{
    const QDate march(2026, 3, 12);
    EXPECT_EQ(number_service::requestToken(QStringLiteral("05"), kProgramId, march),
              QString::fromLatin1(token("05", "03-2026")));
    EXPECT_NE(number_service::requestToken(QStringLiteral("5"), kProgramId, march),
              number_service::requestToken(QStringLiteral("05"), kProgramId, march));
    EXPECT_NE(number_service::requestToken(QStringLiteral("5"), kProgramId, march),
              number_service::requestToken(QStringLiteral("5"), kProgramId, march.addMonths(1)));
    // The count follows "?@=" and the token follows "&@@="; nothing is percent-encoded.
    EXPECT_EQ(number_service::requestAddress(QStringLiteral("http://krds.local/no.asp"), QStringLiteral("05"),
                                             QStringLiteral("abc")),
              QByteArray("http://krds.local/no.asp?@=05&@@=abc"));

    // Leading blanks and a single plus sign are accepted. Trailing blanks, tabs, inner blanks, a
    // second plus, letters, empty text and 2147483648 (one past the int maximum) give 0. "-3" and
    // "501" come back unchanged, so range checks are left to the caller.
    for (const auto &[typed, n] : std::vector<std::pair<QString, int>>{
             {"5", 5},      {"05", 5},        {"500", 500},           {"501", 501},  {"0", 0},   {"-3", -3},
             {" 5", 5},     {"+5", 5},        {"  +05", 5},           {"0000000005", 5}, {"5 ", 0}, {"+ 5", 0},
             {"5a", 0},     {"", 0},          {"2147483648", 0},      {"\t5", 0},   {"++5", 0}})
        EXPECT_EQ(number_service::seriesCount(typed), n) << typed.toStdString();
    // The text sent drops leading blanks and the plus sign but keeps leading zeros: "  +05"
    // becomes "05", and that is what goes into both the address and the token.
    for (const auto &[typed, text] : std::vector<std::pair<QString, QString>>{
             {"05", "05"}, {" 5", "5"}, {"+5", "5"}, {"  +05", "05"}})
        EXPECT_EQ(number_service::seriesCountText(typed), text) << typed.toStdString();

    // Surrounding whitespace and blank lines are dropped, so one line remains.
    auto r = number_service::parseReply("\r\n  123456789012345\r\n\r\n");
    EXPECT_FALSE(r.isError);
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("123456789012345")});
    // The body arrives in code page 1254, and the error text must come back decoded with its
    // Turkish letters intact.
    r = number_service::parseReply(cp1254::encode(QStringLiteral("Anahtar geçersiz # ŞİĞ")));
    EXPECT_TRUE(r.isError);
    EXPECT_EQ(r.trimmed, QStringLiteral("Anahtar geçersiz # ŞİĞ"));
    // A reply of only whitespace has no text and no lines; the commands report it as "Geçersiz
    // değer döndü: ".
    r = number_service::parseReply(" \r\n ");
    EXPECT_TRUE(r.trimmed.isEmpty());
    EXPECT_TRUE(r.lines.isEmpty());
}

// What failed and what to check, in Turkish, before the client's words.
TEST(NumberServiceRules, FailuresInTheUsersWords)
{
    // Each network error maps to a fixed Turkish opening; only the start is compared, so advice
    // added after it does not break the check.
    const struct {
        QNetworkReply::NetworkError error;
        const char *begins;
    } cases[] = {
        {QNetworkReply::ConnectionRefusedError, "Numara servisine bağlanılamadı: sunucu bağlantıyı reddetti."},
        {QNetworkReply::HostNotFoundError, "Numara servisinin sunucusu bulunamadı.\r\nAyarlardaki servis adresini "
                                           "(ayarlar.ini, web_pg) ve ağ bağlantısını kontrol edin."},
        {QNetworkReply::TimeoutError, "Numara servisinin sunucusuna ulaşılamadı: bağlantı zaman aşımına uğradı."},
        {QNetworkReply::RemoteHostClosedError, "Numara servisi bağlantıyı yanıt vermeden kapattı."},
        {QNetworkReply::TemporaryNetworkFailureError, "Ağ bağlantısı kurulamadı.\r\nAğ bağlantısını kontrol edin."},
        {QNetworkReply::ProtocolFailure, "Numara servisinin yanıtı anlaşılamadı."},
        {QNetworkReply::UnknownContentError, "Numara servisiyle bağlantıda hata oluştu."},
    };
    for (const auto &c : cases) {
        // Whatever the error, the client's own text ends the message in parentheses on its own
        // line.
        const QString text = number_service::failureText(c.error, QStringLiteral("Host not found"));
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.begins))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n(Host not found)"))) << text.toStdString();
    }
}

// Each test gets a stub HTTP server on loopback, with the settings pointing the window at it.
class NumberServiceTest : public VovadaWindowTest
{
protected:
    void SetUp() override
    {
        VovadaWindowTest::SetUp();
        // Every later request depends on the stub having bound its port, so the test stops here if
        // it has not.
        ASSERT_TRUE(stub.server.isListening());
        setting(QStringLiteral("web_pg"), page());
        setting(QStringLiteral("web_kimlik"), kProgramId);
        setting(QStringLiteral("webyazdir"), QStringLiteral("3")); // nothing after a fetch
        // A fixed date, so that tokens built with "03-2026" match those the window computes.
        Tbarform::setClock([] { return QDate(2026, 3, 12); });
    }
    QString page() const { return stub.url(QStringLiteral("/krds/no.asp")); }
    // The first line of the i-th recorded request, up to the first CR; value() gives an empty
    // array when there is no such request.
    QByteArray requestLine(int i = 0) const { return stub.requests.value(i).split('\r').first(); }

    // Answers the series prompt with the text as typed.
    modal::ScopedHandler typing(const QString &typed)
    {
        // The handler answers modal dialogs only while the returned object lives, so callers keep
        // it in a block to stop it answering later dialogs.
        return modal::ScopedHandler([typed](QDialog *d) {
            auto *form = qobject_cast<InputPromptForm *>(d);
            EXPECT_TRUE(form);
            // A dialog of another type is rejected, so the command ends instead of waiting on a
            // dialog nobody answers.
            if (!form)
                return int(QDialog::Rejected);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Seri Vovada Üretimi"));
            EXPECT_EQ(form->prompt->text(), QStringLiteral("Kaç adet numara üretmek istiyorsunu?"));
            form->edit->setText(typed);
            return int(QDialog::Accepted);
        });
    }

    // Records each raw request in `requests` and answers through `respond`; when `respond` is not
    // set, the reply is the single number 123456789012345.
    HttpStub stub;
};

TEST_F(NumberServiceTest, OneNumberAsTheServiceExpectsIt)
{
    auto w = start();
    ASSERT_TRUE(w->serviceMode());
    addLabels(*w, {{QStringLiteral("ESKİ"), QStringLiteral("bir")}});
    w->table()->first();
    w->activateWindow();
    // The key reaches the window's shortcut only when the window is active, so the test waits for
    // activation before pressing F5.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F5);
    // On failure, the texts of any messages show why no request was sent.
    ASSERT_EQ(stub.requests.size(), 1) << messages.texts().join(u'|').toStdString();
    // The at-signs, "=" and "&" go on the wire as they are.
    EXPECT_EQ(requestLine(), "GET /krds/no.asp?@=1&@@=" + token("1", "03-2026") + " HTTP/1.1");
    const QByteArray head = stub.requests[0];
    EXPECT_TRUE(head.contains("\r\nAccept: text/html, */*\r\n"));
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    EXPECT_EQ(messages.count(), 0);
    // The number becomes a new record after the existing one, its TN stays empty, and the current
    // row moves to it.
    EXPECT_EQ(storedNumbers(*w), QStringList({QStringLiteral("ESKİ"), QStringLiteral("123456789012345")}));
    EXPECT_EQ(w->table()->record(1).TN, QString());
    EXPECT_EQ(w->table()->currentRow(), 1);
}

TEST_F(NumberServiceTest, NoCookiesKeptAndNoRedirectFollowed)
{
    auto w = start();
    stub.respond = [](const QByteArray &) { return HttpStub::ok("123456789012345", "Set-Cookie: oturum=42\r\n"); };
    w->webYeniNumara->trigger();
    w->webYeniNumara->trigger();
    ASSERT_EQ(stub.requests.size(), 2);
    // The second request carries no cookie header, although the first reply set one.
    EXPECT_FALSE(stub.requests[1].toLower().contains("cookie"));

    // A 302 to another path on the same stub: a followed redirect would show up as a fourth
    // request.
    const QByteArray elsewhere = stub.url(QStringLiteral("/baska")).toLatin1();
    stub.respond = [&](const QByteArray &) {
        return "HTTP/1.1 302 Found\r\nLocation: " + elsewhere + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    };
    w->webYeniNumara->trigger();
    EXPECT_EQ(stub.requests.size(), 3);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Vovada Basım"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Hata Oluştu : ") + page() + QStringLiteral("\r\nHTTP 302 Found"));
    // The two earlier fetches each added a record; the failed third adds none.
    EXPECT_EQ(w->table()->recordCount(), 2);
}

struct BadReply {
    const char *name;
    QByteArray body;
    QString message;
};

// gtest prints the case name instead of dumping the body bytes.
inline void PrintTo(const BadReply &r, std::ostream *os)
{
    *os << r.name;
}

class OneNumberReplies : public NumberServiceTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(OneNumberReplies, LeaveTheGroupAsItWas)
{
    stub.respond = [](const QByteArray &) { return HttpStub::ok(GetParam().body); };
    auto w = start();
    w->webYeniNumara->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, GetParam().message);
    EXPECT_EQ(messages.last().buttons, msg::Ok);
    // No reply in this set leaves a record behind.
    EXPECT_EQ(w->table()->recordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, OneNumberReplies,
    ::testing::Values(
        BadReply{"error", cp1254::encode(QStringLiteral("\r\n#Anahtar geçersiz: ŞİĞ\r\n")),
                 QStringLiteral("Hata Oluştu: #Anahtar geçersiz: ŞİĞ")},
        BadReply{"short", "12345678901234", QStringLiteral("Beklenmeyen değer döndü: 12345678901234")},
        BadReply{"long", "1234567890123456", QStringLiteral("Beklenmeyen değer döndü: 1234567890123456")},
        BadReply{"twoLines", "123456789012345\r\n123456789012346\r\n",
                 QStringLiteral("Geçersiz değer döndü: 123456789012345\r\n123456789012346")},
        BadReply{"empty", " \r\n", QStringLiteral("Geçersiz değer döndü: ")}));

TEST_F(NumberServiceTest, AServiceThatNeverAnswers)
{
    stub.respond = [](const QByteArray &) { return QByteArray(); };
    auto w = start();
    // Long enough for the request to arrive on a slow (sanitizer) build.
    w->numberService->setTimeout(1500);
    w->webYeniNumara->trigger();
    EXPECT_EQ(stub.requests.size(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Hata Oluştu : ") + page() +
                                        QStringLiteral("\r\nNumara servisi 1,5 saniye içinde yanıt vermedi."));
    EXPECT_EQ(w->table()->recordCount(), 0);
    // The window takes commands again.
    EXPECT_TRUE(w->RzPageControl1->isEnabled());
}

// A service that sends without end, or sends a little now and then, is
// stopped like one that is silent; the group stays as it was.
TEST_F(NumberServiceTest, AReplyThatIsTooLongOrNeverEnds)
{
    auto w = start();

    // The whole timeout to spare: the size stops it, however slow the machine.
    stub.respond = [](const QByteArray &) { return HttpStub::ok(QByteArray(8 << 20, '1')); };
    QElapsedTimer clock;
    clock.start();
    w->webYeniNumara->trigger();
    ASSERT_EQ(messages.count(), 1);
    const QString tooLong = QStringLiteral("Hata Oluştu : ") + page() +
                            QStringLiteral("\r\nNumara servisinin yanıtı beklenenden uzun (1048576 bayttan fazla).");
    EXPECT_TRUE(messages.last().text == tooLong) << messages.last().text.left(300).toStdString();
    EXPECT_LT(clock.elapsed(), w->numberService->timeout());

    // Under the transfer timeout between bytes, for seconds in all.
    w->numberService->setTimeout(300);
    // Bytes keep arriving, but slowly; the overall 300 ms limit still ends the wait and is
    // reported as "0,3 saniye".
    stub.trickleMs = 20;
    stub.respond = [](const QByteArray &) { return HttpStub::ok(QByteArray(200, '1')); };
    w->webYeniNumara->trigger();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Hata Oluştu : ") + page() +
                                        QStringLiteral("\r\nNumara servisi 0,3 saniye içinde yanıt vermedi."));
    EXPECT_EQ(w->table()->recordCount(), 0);
    EXPECT_TRUE(w->RzPageControl1->isEnabled());
}

// A refused connection says in Turkish what failed and what to check; the
// client's own words follow.
TEST_F(NumberServiceTest, NoServiceAtTheAddress)
{
    // The address is taken before the server closes, so the request goes to a port that refuses
    // it.
    const QString address = page();
    stub.server.close();
    auto w = start();
    w->webYeniNumara->trigger();
    ASSERT_EQ(messages.count(), 1);
    const QString head = QStringLiteral("Hata Oluştu : ") + address +
                         QStringLiteral("\r\nNumara servisine bağlanılamadı: sunucu bağlantıyı reddetti.\r\nAyarlardaki "
                                        "servis adresini (ayarlar.ini, web_pg) ve servisin çalıştığını kontrol "
                                        "edin.\r\n(");
    EXPECT_TRUE(messages.last().text.startsWith(head)) << messages.last().text.toStdString();
    // The client's own text closes the message in parentheses.
    EXPECT_TRUE(messages.last().text.endsWith(u')'));
    EXPECT_EQ(w->table()->recordCount(), 0);
}

// A wait of more than a moment says what it waits for and can be stopped;
// the window takes commands again at once.
// Without the identifier the program shares with the service, every token
// would be refused: the user is told how to set it and nothing is sent.
TEST_F(NumberServiceTest, WithoutAProgramIdentifierNothingIsSent)
{
    // Blank and empty identifiers both count as missing.
    for (const char *id : {"", "   "}) {
        setting(QStringLiteral("web_kimlik"), QString::fromLatin1(id));
        auto w = start();
        messages.clear();
        w->webYeniNumara->trigger();
        // The prompt handler is in place for the series command so it cannot block; each of the
        // two commands adds exactly one message and sends nothing.
        const auto series = typing(QStringLiteral("5"));
        w->webSeriNumara->trigger();
        EXPECT_TRUE(stub.requests.isEmpty());
        ASSERT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.last().title, QStringLiteral("Vovada Basım"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Numara servisi için program kimliği tanımlı değil.\r\nayarlar.ini dosyasının "
                                 "[genel] bölümüne web_kimlik=<kimlik> satırını ekleyin."));
        EXPECT_EQ(w->table()->recordCount(), 0);
    }
}

TEST_F(NumberServiceTest, AWaitShowsWhatItWaitsForAndCanBeCancelled)
{
    // The stub never answers, so only the cancel button can end the wait.
    stub.respond = [](const QByteArray &) { return QByteArray(); };
    auto w = start();
    QString shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Polls every 20 ms until the wait dialog is the active modal widget, then reads its text
        // and presses its cancel button.
        auto *wait = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!wait || wait->objectName() != QLatin1String("numberServiceWait"))
            return;
        shown = wait->findChild<QLabel *>(QStringLiteral("waitText"))->text();
        wait->findChild<QPushButton *>(QStringLiteral("waitCancel"))->click();
    });
    user.start(20);
    QElapsedTimer clock;
    clock.start();
    w->webYeniNumara->trigger();
    user.stop();
    // The default timeout is 30 seconds, as the wait text states, so a quick return proves that
    // the cancel ended the wait.
    EXPECT_LT(clock.elapsed(), 10000); // far from the 30 seconds of the timeout
    EXPECT_EQ(shown, QStringLiteral("Numara servisinden yanıt bekleniyor:\n") + page() +
                         QStringLiteral("\n\nEn çok 30 saniye beklenir."));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Hata Oluştu : ") + page() + QStringLiteral("\r\nBekleme iptal edildi; numara alınmadı."));
    EXPECT_EQ(w->table()->recordCount(), 0);
    EXPECT_TRUE(w->RzPageControl1->isEnabled());
    // The wait dialog is gone once the command returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(NumberServiceTest, RefusedOverAnUnsavedChange)
{
    auto w = start();
    addLabels(*w, {{QStringLiteral("A"), QStringLiteral("a")}});
    // An unsaved field change on the current record makes all three commands refuse with the same
    // warning, before any request is sent.
    w->table()->setField(LabelTable::TN, QStringLiteral("değişti"));
    w->webYeniNumara->trigger();
    w->webSeriNumara->trigger();
    w->webBellektenOku->trigger();
    EXPECT_TRUE(stub.requests.isEmpty());
    ASSERT_EQ(messages.count(), 3);
    for (const msg::Request &r : messages.requests())
        EXPECT_TRUE(r.text.startsWith(QStringLiteral("\r\nAktif kayıtta değişiklik yapılmış.")));
}

// 500 is the largest series allowed; 501 is refused in SeriesCountAsTyped.
TEST_F(NumberServiceTest, ASeriesOf500)
{
    auto w = start();
    addLabels(*w, {{QStringLiteral("ESKİ"), QString()}});
    // A short line and an empty one are skipped without a word.
    stub.respond = [](const QByteArray &) { return HttpStub::ok(numbers(1, 250) + "KISA\r\n\r\n" + numbers(251, 250)); };
    {
        auto prompt = typing(QStringLiteral("500"));
        w->webSeriNumara->trigger();
    }
    ASSERT_EQ(stub.requests.size(), 1);
    EXPECT_EQ(requestLine(), "GET /krds/no.asp?@=500&@@=" + token("500", "03-2026") + " HTTP/1.1");
    EXPECT_EQ(messages.count(), 0);
    const QStringList stored = storedNumbers(*w);
    // ESKİ plus the 500 well-formed lines; the short line and the empty line add nothing.
    ASSERT_EQ(stored.size(), 501);
    EXPECT_EQ(stored[1], QStringLiteral("KRDS00000000001"));
    EXPECT_EQ(stored[500], QStringLiteral("KRDS00000000500"));
    EXPECT_EQ(w->table()->currentRow(), 1); // the first new record
}

TEST_F(NumberServiceTest, SeriesCountAsTyped)
{
    auto w = start();
    stub.respond = [](const QByteArray &) { return HttpStub::ok(numbers(7, 5)); };
    {
        auto prompt = typing(QStringLiteral("05"));
        w->webSeriNumara->trigger();
    }
    // "05" is sent as typed and yields the 5 numbers of the reply.
    EXPECT_EQ(requestLine(), "GET /krds/no.asp?@=05&@@=" + token("05", "03-2026") + " HTTP/1.1");
    EXPECT_EQ(w->table()->recordCount(), 5);

    // A blank or a plus sign before the number reads as the number; the
    // request carries the digits as typed after them.
    for (const auto &[typed, sent] : std::vector<std::pair<QString, QByteArray>>{{" 5", "5"}, {"+05", "05"}}) {
        auto prompt = typing(typed);
        w->webSeriNumara->trigger();
        EXPECT_EQ(requestLine(static_cast<int>(stub.requests.size()) - 1),
                  "GET /krds/no.asp?@=" + sent + "&@@=" + token(sent, "03-2026") + " HTTP/1.1")
            << typed.toStdString();
    }
    // Three accepted series of 5 numbers each.
    EXPECT_EQ(w->table()->recordCount(), 15);
    EXPECT_EQ(messages.count(), 0);

    const struct {
        const char *typed;
        QString message;
    } refused[] = {{"501", QStringLiteral("\r\nBir defada 500 numara döndürebilirsiniz !")},
                   {"0", QStringLiteral("Geçerli bir değer giriniz !")},
                   {"beş", QStringLiteral("Geçerli bir değer giriniz !")},
                   {"5 ", QStringLiteral("Geçerli bir değer giriniz !")},
                   {"-5", QStringLiteral("Geçerli bir değer giriniz !")},
                   {"", QStringLiteral("Geçerli bir değer giriniz !")}};
    for (const auto &c : refused) {
        auto prompt = typing(QString::fromUtf8(c.typed));
        w->webSeriNumara->trigger();
        EXPECT_EQ(messages.last().text, c.message) << c.typed;
    }
    // Messages were not cleared, and none came before the refusals, so index 0 is the refusal of
    // "501".
    EXPECT_EQ(messages.requests()[0].title, QStringLiteral("Dikkat"));
    EXPECT_EQ(messages.requests()[0].icon, msg::Icon::Warning);
    // The three requests are those of the accepted series; no refused count reaches the stub.
    EXPECT_EQ(stub.requests.size(), 3); // refused before any request
}

TEST_F(NumberServiceTest, SeriesRepliesWithoutANumber)
{
    auto w = start();
    const struct {
        QByteArray body;
        QString message;
    } cases[] = {{cp1254::encode(QStringLiteral("#Seri kapalı")), QStringLiteral("Hata Oluştu: #Seri kapalı")},
                 {"\r\n", QStringLiteral("Geçersiz değer döndü: ")},
                 {"KISA\r\nKISA2", QStringLiteral("Yeni kayıt aktarılmamış !")}};
    for (const auto &c : cases) {
        // The lambda captures the loop's case by reference; that case is alive while the command
        // runs.
        stub.respond = [&](const QByteArray &) { return HttpStub::ok(c.body); };
        auto prompt = typing(QStringLiteral("2"));
        w->webSeriNumara->trigger();
        EXPECT_EQ(messages.last().text, c.message);
    }
    EXPECT_EQ(w->table()->recordCount(), 0);
}

TEST_F(NumberServiceTest, NumberFromTheClipboard)
{
    auto w = start();
    // Surrounding blanks and line breaks are trimmed before the length check.
    QGuiApplication::clipboard()->setText(QStringLiteral(" \r\n 123456789012345 \r\n"));
    w->webBellektenOku->trigger();
    EXPECT_EQ(storedNumbers(*w), QStringList{QStringLiteral("123456789012345")});
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890123456"));
    // A 16-character text is ignored without a message and adds no record.
    w->webBellektenOku->trigger();
    EXPECT_EQ(w->table()->recordCount(), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(stub.requests.isEmpty());
}

// A cell of the grid still being edited when a number comes from the
// clipboard (the key or the menu leave the cell editor open) belongs to the
// current record: unchanged, the number is a new record; changed, it is the
// pending change that refuses the command. It never lands in that record.
TEST_F(NumberServiceTest, NumberFromTheClipboardWhileACellIsEdited)
{
    auto w = start();
    addLabels(*w, {{QStringLiteral("A"), QStringLiteral("a")}, {QStringLiteral("B"), QStringLiteral("b")}});
    w->table()->first();
    QGuiApplication::clipboard()->setText(QStringLiteral("123456789012345"));
    const QModelIndex cell = w->table()->index(0, 0);
    w->wwDBGrid1->setCurrentIndex(cell);
    w->wwDBGrid1->edit(cell);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(w->wwDBGrid1->indexWidget(cell)));
    w->webBellektenOku->trigger();
    // With the editor still open and unchanged, the number becomes a third record, and the edited
    // first record is left as it was.
    EXPECT_EQ(storedNumbers(*w), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("123456789012345")}));
    EXPECT_EQ(w->table()->currentRow(), 2);
    EXPECT_EQ(messages.count(), 0);

    w->table()->first();
    w->wwDBGrid1->setCurrentIndex(cell);
    w->wwDBGrid1->edit(cell);
    auto *editor = qobject_cast<QLineEdit *>(w->wwDBGrid1->indexWidget(cell));
    ASSERT_TRUE(editor);
    // Typing into the editor makes a pending change, so the command is refused and the typed text
    // stays in the record.
    editor->setText(QStringLiteral("YAZILAN"));
    w->webBellektenOku->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("\r\nAktif kayıtta değişiklik yapılmış.")));
    EXPECT_TRUE(w->table()->isModified());
    EXPECT_EQ(w->table()->field(LabelTable::NM), QStringLiteral("YAZILAN"));
    // Cancelling drops the typed text, leaving the three stored records untouched.
    w->table()->cancel();
    EXPECT_EQ(storedNumbers(*w), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("123456789012345")}));
}

// After a fetch the new labels are printed, previewed, or left alone.
TEST_F(NumberServiceTest, AfterFetchChoice)
{
    QTemporaryDir out;
    // Print and preview jobs become PDF files in the temporary folder, so the test can count them
    // and read their text.
    printing::PdfRecorder pdfs(out.path());
    auto w = start();
    w->RzBitBtn15->click(); // a layout to print with
    addLabels(*w, {{QStringLiteral("ESKİ"), QString()}});

    // With this choice, a fetch sends a print job for the new number only, not for the label that
    // was already there.
    w->webYazdir->trigger();
    w->webYeniNumara->trigger();
    ASSERT_EQ(pdfs.count(), 1);
    EXPECT_EQ(pdfs.requests()[0].output, printing::Output::Printer);
    const QString text = pdf::pageTexts(pdfs.lastFile()).join(QString());
    EXPECT_EQ(pdf::occurrences(text, QStringLiteral("123456789012345")), 1);
    EXPECT_EQ(pdf::occurrences(text, QStringLiteral("ESKİ")), 0);

    w->webOnizle->trigger();
    stub.respond = [](const QByteArray &) { return HttpStub::ok(numbers(1, 3)); };
    {
        auto prompt = typing(QStringLiteral("3"));
        w->webSeriNumara->trigger();
    }
    ASSERT_EQ(pdfs.count(), 2);
    EXPECT_EQ(pdfs.requests()[1].output, printing::Output::Preview);
    QStringList printed;
    // tbarcodeList holds what was sent to the preview: exactly the three new numbers, in order.
    for (const LabelRecord &r : w->tbarcodeList)
        printed << r.NM;
    EXPECT_EQ(printed, QStringList({QStringLiteral("KRDS00000000001"), QStringLiteral("KRDS00000000002"),
                                    QStringLiteral("KRDS00000000003")}));

    // With this choice, a fetch prints nothing and leaves the current row on the new last record.
    w->webHicbiri->trigger();
    stub.respond = [](const QByteArray &) { return HttpStub::ok("999999999999999"); };
    w->webYeniNumara->trigger();
    EXPECT_EQ(pdfs.count(), 2);
    EXPECT_EQ(w->table()->currentRow(), w->table()->recordCount() - 1);
    EXPECT_EQ(messages.count(), 0);
}
