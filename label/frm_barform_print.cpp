// The main window's printing page, print menu and number-service commands.
#include "label/frm_barform.h"

#include "common/input_prompt.h"
#include "label/label_report.h"
#include "label/label_table.h"
#include "label/layout_file.h"
#include "label/layout_panel.h"
#include "label/number_service.h"
#include "platform/filedialogs.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numberformat.h"
#include "platform/printing.h"
#include "platform/protected_files.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
// The settings file of the program folder; the [genel] section holds c_auto_file, rapor_turu,
// aktif_dosya and web_kimlik, each read or written below through findFileNoCase(pbdzn,
// kSettingsFile).
const QString kSettingsFile = QStringLiteral("ayarlar.ini");
const QString kGeneral = QStringLiteral("genel");
// File-dialog filter shared by "Farklı Kaydet" and "Ayar Yükle"; it only narrows the list, so
// saveLayoutAs still adds ".ini" to a typed name without a suffix.
const QString kLayoutFilter = QStringLiteral("Yapılandırma Dosyaları (*.ini)");
// The identifier the label program and the number service share.
const QString kProgramIdKey = QStringLiteral("web_kimlik");
} // namespace

// Wires the printing page and the number-service menu. It dereferences every control it connects
// (printActions, RzBitBtn17/3/12/18/15, rapor_turu and the three web actions), so they must exist
// before it runs, and it enables each one it connects.
void Tbarform::buildPrinting()
{
    // The LayoutPanel is sized once to its host's rectangle at this moment.
    layoutControls = new LayoutPanel(layoutPanel, this);
    layoutControls->setGeometry(layoutPanel->rect());
    numberService = new NumberServiceClient(this);

    for (QAction *a : printActions) {
        // The tag is copied into the lambda, so each action calls printReport with its own data
        // value (1..6) rather than the loop's last one.
        const int tag = a->data().toInt();
        connect(a, &QAction::triggered, this, [this, tag] { printReport(tag); });
        a->setEnabled(true);
    }
    // Button-to-command table; the loop below connects and enables each pair, so adding a layout
    // button takes one entry here.
    const std::pair<QPushButton *, void (Tbarform::*)()> buttons[] = {
        {RzBitBtn17, &Tbarform::saveLayout}, {RzBitBtn3, &Tbarform::saveLayoutAs},
        {RzBitBtn12, &Tbarform::loadLayout}, {RzBitBtn18, &Tbarform::reloadLayout},
        {RzBitBtn15, &Tbarform::resetLayoutToDefaults}};
    for (const auto &[button, command] : buttons) {
        connect(button, &QPushButton::clicked, this, command);
        button->setEnabled(true);
    }
    // idToggled fires for the button that loses the check as well as the one that gains it; acting
    // only on checked applies one preset per switch.
    connect(rapor_turu, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            reportTypeChosen(id);
    });
    const std::pair<QAction *, void (Tbarform::*)()> fetches[] = {{webYeniNumara, &Tbarform::fetchOneNumber},
                                                                  {webSeriNumara, &Tbarform::fetchNumberSeries},
                                                                  {webBellektenOku, &Tbarform::readNumberFromClipboard}};
    for (const auto &[action, command] : fetches) {
        connect(action, &QAction::triggered, this, command);
        action->setEnabled(true);
    }
}

// ---------------------------------------------------------------- layouts

void Tbarform::useDefaultLayout()
{
    // The values of "Varsayılan Ayarlar" for the report type in force:
    // without them every size is 0 and nothing can be printed.
    LabelLayout l = layoutControls->values();
    // The preset is applied after the defaults, so for the checked report type the preset's values
    // override the defaults wherever both set a field.
    layout_file::applyDefaults(l);
    layout_file::applyPreset(rapor_turu->checkedId(), l);
    layoutControls->setValues(l);
}

// Only the fields applyPreset sets change; every other value in the panel stays as the user left
// it.
void Tbarform::reportTypeChosen(int type)
{
    LabelLayout l = layoutControls->values();
    layout_file::applyPreset(type, l);
    layoutControls->setValues(l);
}

// replaceFile selects writeNew (save-as) over write (updating the active file). On failure it
// shows the native path and returns false so the caller stops before touching the settings file.
bool Tbarform::writeLayout(const QString &path, bool replaceFile)
{
    const LabelLayout l = layoutControls->values();
    if (replaceFile ? layout_file::writeNew(path, l) : layout_file::write(path, l))
        return true;
    msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + QDir::toNativeSeparators(path),
                msg::Ok, msg::Ok, this);
    return false;
}

// Saves the panel into the active layout file in pbdzn, then c_auto_file and the report type into
// ayarlar.ini. A protected target or a failed layout write ends the save before the settings file
// is written.
void Tbarform::saveLayout()
{
    const LabelLayout l = layoutControls->values();
    // RzSpinEdit2 larger than ColumnWidthx only produces an information box; the save still goes
    // on, as the message says.
    if (l.RzSpinEdit2 > l.ColumnWidthx)
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\nDudode genişliği, Etiken genişliğinden büyük.\r\n* Kayıt işlemine devam edilecek."),
                 msg::Icon::Information, msg::Ok, msg::Ok, this);
    const QString target = findFileNoCase(pbdzn, yapilandirma_fl);
    // protectedfiles::refuse runs first, so a protected file is never written; the ||
    // short-circuit skips writeLayout once it refuses.
    if (protectedfiles::refuse(target, this, layout_file::kDefaultName) || !writeLayout(target, false))
        return;
    const QString settings = findFileNoCase(pbdzn, kSettingsFile);
    IniFile ini(settings);
    // The writes short-circuit: if c_auto_file fails, rapor_turu is not attempted, and one error
    // names the settings path.
    if (!ini.writeBool(kGeneral, QStringLiteral("c_auto_file"), c_auto_file->isChecked()) ||
        !ini.writeInteger(kGeneral, QStringLiteral("rapor_turu"), rapor_turu->checkedId()))
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + QDir::toNativeSeparators(settings),
                    msg::Ok, msg::Ok, this);
}

void Tbarform::saveLayoutAs()
{
    // An empty path means the dialog was cancelled; nothing is written.
    QString path = filedlg::saveFile(this, QStringLiteral("Farklı Kaydet"), pbdzn, kLayoutFilter, false);
    if (path.isEmpty())
        return;
    // Only a missing suffix gets ".ini": "etiket" becomes "etiket.ini", while "etiket.txt" is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ini");
    const QString name = QFileInfo(path).fileName();
    // The settings file's name and the stock program's file names are refused because the chosen
    // name may become the active layout file in pbdzn.
    if (layout_file::isSettingsFile(name) || layout_file::isStockProgramFile(name)) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nGeçersiz dosya !"), msg::Icon::Warning, msg::Ok, msg::Ok,
                 this);
        return;
    }
    if (protectedfiles::refuse(path, this, layout_file::kDefaultName))
        return;
    // Overwriting needs an explicit Yes; the question defaults to No.
    if (QFileInfo::exists(path) &&
        msg::dialog(msg::Kind::Confirmation,
                    QStringLiteral("\r\n") + name + QStringLiteral(" dosyası zaten var.\r\n\r\nDeğiştirilsin mi?"),
                    msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    if (!writeLayout(path, true))
        return;
    // The file is already written here; declining leaves it on disk while the active layout stays
    // unchanged.
    if (msg::box(QStringLiteral("Ayarlar"),
                 QStringLiteral("\r\nAyar dosyanız kayıt edildi.\r\n\r\nBu dosyayı varsayılan yapmak istermisiniz?"),
                 msg::Icon::Question, msg::Yes | msg::No, msg::Yes, this) != msg::Yes)
        return;
    // The active file is the program folder's of that name: later saves write it.
    if (protectedfiles::refuse(findFileNoCase(pbdzn, name), this, layout_file::kDefaultName))
        return;
    // All three values must be written before the window switches to the new name; the first
    // failure stops the rest.
    IniFile ini(findFileNoCase(pbdzn, kSettingsFile));
    if (!ini.writeBool(kGeneral, QStringLiteral("c_auto_file"), c_auto_file->isChecked()) ||
        !ini.writeInteger(kGeneral, QStringLiteral("rapor_turu"), rapor_turu->checkedId()) ||
        !ini.writeString(kGeneral, QStringLiteral("aktif_dosya"), name)) {
        // The file is saved, but it does not become the active one.
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + QDir::toNativeSeparators(ini.path()),
                    msg::Ok, msg::Ok, this);
        return;
    }
    // yapilandirma_fl changes only after ayarlar.ini names the file, so the window and the
    // settings file agree on the active layout.
    yapilandirma_fl = name;
    setLayoutPanel(name);
}

void Tbarform::loadLayout()
{
    // Unlike saveLayoutAs, a cancelled or non-file choice just returns without a message.
    const QString path = filedlg::openFile(this, QStringLiteral("Ayar Yükle"), pbdzn, kLayoutFilter);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QString name = QFileInfo(path).fileName();
    // Only the settings file's name is refused here; stock-program names pass, unlike in
    // saveLayoutAs.
    if (layout_file::isSettingsFile(name)) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nGeçersiz dosya !"), msg::Icon::Warning, msg::Ok, msg::Ok,
                 this);
        return;
    }
    // Read now, and remembered: later saves write the program folder's file
    // of that name.
    for (const QString &file : {path, findFileNoCase(pbdzn, name)})
        if (protectedfiles::refuse(file, this, layout_file::kDefaultName))
            return;
    // The name is remembered before reading, and the values come from the chosen path itself, not
    // from the pbdzn file of that name.
    yapilandirma_fl = name;
    setLayoutPanel(name);
    // The chosen file itself, wherever it lies; later saves go to the
    // program folder under its name.
    layoutControls->setValues(layout_file::read(path));
    IniFile ini(findFileNoCase(pbdzn, kSettingsFile));
    // Only aktif_dosya is written; c_auto_file and rapor_turu stay as stored. If the write fails,
    // the panel already shows the loaded values.
    if (!ini.writeString(kGeneral, QStringLiteral("aktif_dosya"), name))
        msg::dialog(msg::Kind::Error, QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + QDir::toNativeSeparators(ini.path()),
                    msg::Ok, msg::Ok, this);
}

void Tbarform::reloadLayout()
{
    // When the active file is missing from pbdzn, nothing happens and the panel keeps its current
    // values.
    if (QFileInfo(findFileNoCase(pbdzn, yapilandirma_fl)).isFile())
        loadLayoutFile();
}

void Tbarform::resetLayoutToDefaults()
{
    // Checking button 1 fires idToggled, which runs reportTypeChosen and applies type 1's preset
    // before the defaults below.
    if (rapor_turu->checkedId() != 1)
        rapor_turu->button(1)->setChecked(true); // applies that type's preset
    LabelLayout l = layoutControls->values();
    // Here the defaults come after the preset, so they override it wherever both set a field;
    // saveLayout then writes the result to the active file and the settings.
    layout_file::applyDefaults(l);
    layoutControls->setValues(l);
    saveLayout();
}

// ---------------------------------------------------------------- printing

PrintSettings Tbarform::printSettings() const
{
    // Snapshot of everything a print run takes from the window; symbology is typex's index, and
    // the module width is parsed from the panel's text.
    PrintSettings s;
    s.layout = layoutControls->values();
    s.reportType = rapor_turu->checkedId();
    s.symbology = typex->currentIndex();
    s.barColor = layoutControls->barColor();
    s.textColor = layoutControls->textColor();
    s.paperName = layoutControls->paperName();
    s.moduleMm = layout_file::moduleWidthMm(layoutControls->moduleWidthText());
    return s;
}

bool Tbarform::fillPrintList(int tag)
{
    const int count = m_table->recordCount();
    // Tags 1 and 2 start at row 0; the others start at the current row, clamped to 0 when
    // currentRow is negative.
    const int from = tag <= 2 ? 0 : std::max(0, m_table->currentRow());
    // Kept so an index into tbarcodeList maps back to its group row in numbersDrawable.
    m_printFrom = from;
    // The end row is exclusive. With 10 records and current row 4: tags 1/2 read rows 0..9, tags
    // 3/4 row 4 only, tags 5/6 rows 4..9.
    const int to = tag == 3 || tag == 4 ? from + 1 : count;
    // A block that cannot be read is no blank labels: the run stops.
    if (!m_table->readRecords(from, to, tbarcodeList)) {
        showUnreadable();
        return false;
    }
    // An empty list returns false without a message; printReport then just stops.
    return !tbarcodeList.empty();
}

void Tbarform::showUnreadable()
{
    // The table's lastError follows the fixed text, so the user sees the reason the read failed.
    msg::dialog(msg::Kind::Error,
                QStringLiteral("\r\nGrubun kayıtları okunamadı; hiçbir etiket basılmadı.\r\n\r\n") +
                    m_table->lastError(),
                msg::Ok, msg::Ok, this);
}

bool Tbarform::numbersSuitSymbology()
{
    const int symbology = typex->currentIndex();
    // Symbology indices 0 and 1 accept any number; only higher indices are checked record by
    // record.
    if (symbology < 2)
        return true;
    // Every record of the group, whichever are to be printed: the first
    // that fails becomes current, so the message's "active row" is the one
    // to correct.
    const int count = m_table->recordCount();
    LabelRecord record;
    for (int row = 0; row < count; ++row) {
        if (!m_table->readRecord(row, record)) {
            showUnreadable();
            return false;
        }
        if (!suitsSymbology(symbology, record.NM)) {
            m_table->moveTo(row);
            msg::dialog(msg::Kind::Error,
                        QStringLiteral("Aktif satırdaki Vovada Numarası Seçmiş olduğunuz baskı türüne uygun "
                                       "değil.\r\nGerekli değişiklikleri yapınız.\r\r") +
                            typex->currentText(),
                        msg::Ok, msg::Ok, this);
            return false;
        }
        // After rows 511, 1023 and so on, pending events are processed with user input excluded,
        // so the window repaints during a long scan but takes no clicks.
        if (row % 512 == 511)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool Tbarform::layoutFits(const PrintSettings &settings, const LabelReport &report)
{
    // All problems are collected first and shown together as one bulleted message, so a single
    // correction pass can fix them.
    const QStringList problems = layoutProblems(settings, report);
    if (problems.isEmpty())
        return true;
    msg::dialog(msg::Kind::Warning,
                QStringLiteral("\r\nEtiketler bu ayarlarla basılamaz:\r\n\r\n- ") +
                    problems.join(QStringLiteral("\r\n- ")) +
                    QStringLiteral("\r\n\r\n\"Yazıcı & Rapor Ayarları\" sayfasındaki değerleri düzeltin."),
                msg::Ok, msg::Ok, this);
    return false;
}

bool Tbarform::numbersDrawable(const LabelReport &report)
{
    // A negative result means every label can be drawn; otherwise it is an index into
    // tbarcodeList.
    const qint64 label = firstUndrawableNumber(report, tbarcodeList);
    if (label < 0)
        return true;
    // The label's own row becomes current: that is the row to correct.
    m_table->moveTo(m_printFrom + static_cast<int>(label));
    msg::dialog(msg::Kind::Error,
                QStringLiteral("Aktif satırdaki Vovada Numarasından barkod çizilemiyor: numara yalnızca boşluklardan "
                               "ya da barkoda girmeyen karakterlerden oluşuyor.\r\nGerekli değişiklikleri yapınız."),
                msg::Ok, msg::Ok, this);
    return false;
}

bool Tbarform::lossesAccepted(const LabelReport &report)
{
    // loss.labels counts the labels whose numbers hold characters Code 128 cannot carry;
    // loss.example and loss.printedAs show one such number before and after.
    const CharacterLoss loss = code128Losses(report, tbarcodeList);
    if (loss.labels == 0)
        return true;
    // The count is formatted with the "#,##0" mask; the question defaults to No, so Enter cancels
    // the run.
    return msg::dialog(msg::Kind::Confirmation,
                       QStringLiteral("\r\n%1 etiketin barkoduna, Code 128'in taşıyamadığı karakterler girmeyecek.\r\n"
                                      "Örneğin \"%2\" barkoda \"%3\" olarak girer.\r\n\r\nDevam edilsin mi?")
                           .arg(formatMask(QStringLiteral("#,##0"), static_cast<double>(loss.labels)), loss.example,
                                loss.printedAs),
                       msg::Yes | msg::No, msg::No, this) == msg::Yes;
}

void Tbarform::printReport(int tag)
{
    // No print starts while a runLong job is running.
    if (m_busy)
        return;
    if (RzPageControl1->currentWidget() == TabSheet1)
        wwDBGrid1->setFocus();
    // The run is refused when rapx.rtm is absent from pbdzn, before any record is read.
    if (!QFileInfo(findFileNoCase(pbdzn, QStringLiteral("rapx.rtm"))).isFile()) {
        msg::dialog(msg::Kind::Error,
                    QStringLiteral("\r\nRapor dosyası bulunamadı.\r\n\r\nLütfen programı kapatın ve Programın "
                                   "Kurulumunu çalıştırın."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    if (refusePendingChange())
        return;
    m_table->checkBrowseMode(); // an untouched new record is not a label
    // An empty group ends quietly; an unreadable list has already shown its error in
    // fillPrintList.
    if (m_table->recordCount() == 0 || !fillPrintList(tag))
        return;
    const PrintSettings settings = printSettings();
    const LabelReport report = makeLabelReport(settings);
    // Everything that would leave labels off the paper or blank is told
    // before anything is drawn.
    if (!layoutFits(settings, report))
        return;
    // The symbology check over the whole group is skipped for roll reports.
    if (!report_type::isRoll(settings.reportType) && !numbersSuitSymbology())
        return;
    if (!numbersDrawable(report) || !lossesAccepted(report))
        return;

    printing::Request request;
    // Odd tags preview and even tags print: 1/2 the whole group, 3/4 the current record, 5/6 the
    // current record to the end.
    request.output = tag % 2 == 1 ? printing::Output::Preview : printing::Output::Printer;
    request.title = QStringLiteral("Vovada - ") + OPENFILEX;
    request.layout = report.page;
    // The roll report feeds from the label printer's roll.
    if (report_type::isRoll(settings.reportType))
        request.outputBin = QStringLiteral("Sürekli Rulo");
    printing::Pages pages;
    // The page count comes from the number of labels in the print list.
    pages.count = report.pageCount(static_cast<qint64>(tbarcodeList.size()));
    pages.paint = [&](QPainter &p, int page, std::optional<double> printerPpi) {
        paintLabelPage(p, report, tbarcodeList, page, printerPpi);
    };
    if (request.output == printing::Output::Preview) {
        // The preview paints the pages it shows as they come into view: it
        // opens at once for any number of labels.
        printing::run(request, pages, this);
    } else {
        // Above kLargePrintRun (10000) labels the user must confirm before the printer job starts.
        if (!largeRunAccepted(static_cast<qint64>(tbarcodeList.size()), kLargePrintRun,
                              QStringLiteral("yazdırılacak")))
            return;
        // A job that does not reach the printer is told by the printing
        // itself, with the print system's reason.
        runLong(
            pages.count, false,
            [&](const LabelGroup::Progress &progress) {
                // pages.printed and pages.stopRequested are set inside the job because progress
                // exists only there; the job always returns true, so runLong shows no table error
                // for a print.
                pages.printed = [&progress](int done) { progress(done); };
                pages.stopRequested = [this] { return stopRequested(); };
                printing::run(request, pages, this);
                return true;
            },
            QStringLiteral("Etiketler yazdırılıyor..."));
    }
    // Runs after a preview or a print job, but not after any refusal above, which returns first.
    m_table->first();
}

// ---------------------------------------------------------------- number service

bool Tbarform::fetch(const QString &countText, number_service::Reply &reply)
{
    // The identifier is reread from ayarlar.ini on each fetch, so an edit to web_kimlik takes
    // effect without restarting.
    const QString id = IniFile(findFileNoCase(pbdzn, kSettingsFile)).readString(kGeneral, kProgramIdKey);
    // The service refuses a token made without the identifier it shares
    // with the program; say what is missing instead of sending one.
    if (id.trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("Numara servisi için program kimliği tanımlı değil.\r\nayarlar.ini "
                                        "dosyasının [genel] bölümüne web_kimlik=<kimlik> satırını ekleyin."),
                         this);
        return false;
    }
    // The token combines countText, the identifier and today(), so setClock changes the date it
    // carries.
    const QByteArray address =
        number_service::requestAddress(web_pg, countText, number_service::requestToken(countText, id, today()));
    NumberServiceClient::Result result;
    // Maximum 0 and no stopText: the request cannot be stopped, and the window cannot be closed
    // until it returns.
    if (!runLong(0, false, [&](const LabelGroup::Progress &) {
            result = numberService->get(address);
            return true;
        }))
        return false;
    // A transport failure names the service address (web_pg) and the client's error text.
    if (!result.ok) {
        msg::showMessage(QStringLiteral("Hata Oluştu : ") + web_pg + QStringLiteral("\r\n") + result.error, this);
        return false;
    }
    reply = number_service::parseReply(result.body);
    if (reply.isError) {
        msg::showMessage(QStringLiteral("Hata Oluştu: ") + reply.trimmed, this);
        return false;
    }
    // A reply that is neither an error nor has any text is refused too.
    if (reply.trimmed.isEmpty()) {
        msg::showMessage(QStringLiteral("Geçersiz değer döndü: ") + reply.trimmed, this);
        return false;
    }
    return true;
}

void Tbarform::afterFetch(int printTag, int previewTag)
{
    // With neither choice checked (webHicbiri), the fetched records are only added to the group.
    if (webYazdir->isChecked())
        printReport(printTag);
    else if (webOnizle->isChecked())
        printReport(previewTag);
}

void Tbarform::fetchOneNumber()
{
    // refusePendingChange shows its own warning, so this returns silently.
    if (m_busy || refusePendingChange())
        return;
    number_service::Reply reply;
    if (!fetch(QStringLiteral("1"), reply))
        return;
    // A one-number request that returns several lines is refused before anything is added.
    if (reply.lines.size() > 1) {
        msg::showMessage(QStringLiteral("Geçersiz değer döndü: ") + reply.trimmed, this);
        return;
    }
    const QString number = reply.lines.first().trimmed();
    if (!number_service::isNumber(number)) {
        msg::showMessage(QStringLiteral("Beklenmeyen değer döndü: ") + reply.trimmed, this);
        return;
    }
    // The comma operator runs setField and then tests only post; an append or post failure shows
    // the table's error.
    if (!m_table->append() || (m_table->setField(LabelTable::NM, number), !m_table->post())) {
        showTableError();
        return;
    }
    // The new record becomes current, so tags 4 and 3 print exactly that record.
    m_table->last();
    afterFetch(4, 3);
}

void Tbarform::fetchNumberSeries()
{
    if (m_busy || refusePendingChange())
        return;
    QString typed;
    if (!InputPromptDialog(QStringLiteral("Seri Vovada Üretimi"), QStringLiteral("Kaç adet numara üretmek istiyorsunu?"),
                           typed))
        return;
    // seriesCount gives the number checked here, while seriesCountText is the text actually sent
    // to the service.
    const int n = number_service::seriesCount(typed);
    const QString countText = number_service::seriesCountText(typed);
    if (n <= 0) {
        msg::showMessage(QStringLiteral("Geçerli bir değer giriniz !"), this);
        return;
    }
    // Requests over kMaxSeries are refused before any request is sent.
    if (n > number_service::kMaxSeries) {
        msg::box(QStringLiteral("Dikkat"), QStringLiteral("\r\nBir defada 500 numara döndürebilirsiniz !"),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        return;
    }
    number_service::Reply reply;
    if (!fetch(countText, reply))
        return;
    // Cancel and last come before counting, so before is the row where the first new number will
    // land.
    m_table->cancel();
    m_table->last();
    const int before = m_table->recordCount();
    std::vector<LabelRecord> numbers;
    // Lines that fail isNumber are skipped without a message; the rest are trimmed and added with
    // an empty second field.
    for (const QString &line : reply.lines)
        if (number_service::isNumber(line))
            numbers.push_back({line.trimmed(), QString()});
    if (!numbers.empty() &&
        !m_table->appendMany(static_cast<qint64>(numbers.size()),
                             [&numbers](qint64 i) { return numbers[static_cast<size_t>(i)]; })) {
        showTableError();
        return;
    }
    // Nothing added, for example when no line was a number, ends with a message and no printing.
    if (m_table->recordCount() == before) {
        msg::showMessage(QStringLiteral("Yeni kayıt aktarılmamış !"), this);
        return;
    }
    // Example: with 20 records and 5 numbers, the new rows are 20..24; moveTo(20) lets tags 6 and
    // 5 print just those five.
    m_table->moveTo(before);
    afterFetch(6, 5);
}

void Tbarform::readNumberFromClipboard()
{
    if (m_busy || refusePendingChange())
        return;
    // Memo1 serves as the paste buffer: clearing it first leaves only the clipboard text to test.
    Memo1->clear();
    Memo1->paste();
    const QString number = Memo1->toPlainText().trimmed();
    // Clipboard text that is not a number is ignored without a message.
    if (!number_service::isNumber(number))
        return;
    if (!m_table->append() || (m_table->setField(LabelTable::NM, number), !m_table->post())) {
        showTableError();
        return;
    }
    m_table->last();
    // The appended record is current, so tags 4 and 3 print only it.
    afterFetch(4, 3);
}
