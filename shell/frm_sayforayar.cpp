/*
 * Builds the number-format dialog: three editable combo boxes hold the display, edit and
 * whole-number masks, and a read-only box lists sample values, rebuilt whenever the text of any
 * mask changes. Each opening show loads the masks from the program globals. Kaydet checks that
 * each mask is a number mask, writes all three to section ZVK_GENEL and only then updates the
 * globals; Vazgeç rejects without writing anything.
 */
#include "shell/frm_sayforayar.h"

#include "platform/messages.h"
#include "platform/numberformat.h"
#include "platform/window_opening.h"
#include "shell/format_samples.h"
#include "db/program_globals.h"
#include "shell/settings.h"
#include "shell/widgets/window_drag.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ProgramGlobals;

namespace {

// One builder for the three mask boxes: each offers the given masks as choices but accepts any
// text typed in.
QComboBox *maskBox(QWidget *parent, const char *name, const QStringList &items, int x, int y)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    // The text stays as typed: no completion from the items ("###0.##"
    // must not become "###0.###") and Enter adds nothing to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(x, y, 150, 24);
    return box;
}

// A fixed 150x18 caption placed above a mask box or the sample box.
QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, 150, 18);
    return l;
}

} // namespace

Tsayforayar::Tsayforayar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sayforayar"));
    setWindowTitle(QStringLiteral("Sayısal Format Ayarları"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(500, 330);

    caption(this, QStringLiteral("Görüntü Formatı"), 12, 10);
    Edit1 = maskBox(this, "Edit1", {QStringLiteral("#,###.00"), QStringLiteral("#,###0.00"), QStringLiteral("#,###.##")}, 12, 30);
    caption(this, QStringLiteral("Düzenleme Formatı"), 12, 62);
    Edit2 = maskBox(this, "Edit2", {QStringLiteral("###0.00"), QStringLiteral("###0.###")}, 12, 82);
    caption(this, QStringLiteral("Düz Format"), 12, 114);
    Edit3 = maskBox(this, "Edit3", {QStringLiteral("###")}, 12, 134);

    caption(this, QStringLiteral("Format Örnekleri"), 176, 10);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Read-only because it only shows output from FormatSampleLines.
    Memo1->setGeometry(176, 30, 312, 250);

    Button1 = new QPushButton(QStringLiteral("Kaydet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(322, 292, 80, 26);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(408, 292, 80, 26);

    // editTextChanged fires both for typing and for choosing an item, so the samples follow every
    // change in any of the three boxes.
    for (QComboBox *box : {Edit1, Edit2, Edit3})
        connect(box, &QComboBox::editTextChanged, this, &Tsayforayar::refreshSamples);
    connect(Button1, &QPushButton::clicked, this, &Tsayforayar::saveFormats);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    EnableWindowDrag(this, {this});
}

void Tsayforayar::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QDialog::showEvent(event);
        return;
    }
    // The call to refreshSamples after the three texts are set makes sure the samples match the
    // loaded masks even when no text changed.
    Edit1->setEditText(GDisplayFormat);
    Edit2->setEditText(GEditFormat);
    Edit3->setEditText(DEF_NAT_FOR);
    refreshSamples();
    QDialog::showEvent(event);
}

void Tsayforayar::refreshSamples()
{
    // The three current texts go to FormatSampleLines in display, edit, whole-number order, and
    // its lines are joined one per line.
    Memo1->setPlainText(FormatSampleLines(Edit1->currentText(), Edit2->currentText(), Edit3->currentText())
                            .join(u'\n'));
}

void Tsayforayar::saveFormats()
{
    // Checked in order display, edit, whole-number; the first mask that fails stops the save, its
    // box gets the focus and nothing is written.
    const struct {
        QComboBox *box;
        const char *caption;
    } masks[] = {{Edit1, "Görüntü Formatı"}, {Edit2, "Düzenleme Formatı"}, {Edit3, "Düz Format"}};
    for (const auto &m : masks) {
        if (isNumberMask(m.box->currentText()))
            continue;
        // The message names the failing mask's caption, quotes its text and explains the four
        // allowed symbols.
        msg::box(QStringLiteral("Dikkat"),
                 QStringLiteral("\r\n") + QString::fromUtf8(m.caption) + QStringLiteral(" geçerli bir sayı biçimi değil: \"") +
                     m.box->currentText() +
                     QStringLiteral("\"\r\n\r\nBiçim # (isteğe bağlı rakam), 0 (zorunlu rakam), , (binlik ayırıcı) ve . "
                                    "(ondalık ayırıcı) işaretlerinden oluşur; örnek: #,###0.00"),
                 msg::Icon::Warning, msg::Ok, msg::Ok, this);
        m.box->setFocus();
        return;
    }
    IniFile ini = Ayarlar();
    const QString section = QStringLiteral("ZVK_GENEL");
    // The || chain stops at the first failed write and returns before any global changes.
    if (!ini.writeString(section, QStringLiteral("GDisplayFormat"), Edit1->currentText()) ||
        !ini.writeString(section, QStringLiteral("GEditFormat"), Edit2->currentText()) ||
        !ini.writeString(section, QStringLiteral("DEF_NAT_FOR"), Edit3->currentText())) {
        msg::dialog(msg::Kind::Error, ini.writeFailureText(), msg::Ok, msg::Ok, this);
        return;
    }
    // The globals used by the rest of the program follow only after all three writes succeeded.
    // The dialog stays open after a save; Vazgeç or the close button closes it.
    GDisplayFormat = Edit1->currentText();
    GEditFormat = Edit2->currentText();
    DEF_NAT_FOR = Edit3->currentText();
    msg::dialog(msg::Kind::Information, QStringLiteral("\r\nDeğişiklikler uygulandı."), msg::Ok, msg::Ok, this);
}
