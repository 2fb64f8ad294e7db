/*
 * Runs an address-book window over one SQL data set of addresses, which an AddressGridRows proxy
 * shows in a name-only grid, while a panel of editors, keyed by column name in m_fields, shows the
 * current address. Moving, saving, deleting and searching all pass through openList, takeListRow
 * and showAddress. m_new, m_modified and m_loading are shared by every method: m_loading stops
 * loads done by the code from counting as edits and from re-entering grid navigation. Each write
 * goes through runWrite or runUpdate and is followed by showStored, which reads the list again and
 * finds the address by its SN key. Pictures are files in RESIM_DIZINI, and an address names its
 * own picture in the RESADI column.
 */
#include "stock/contacts/frm_adresler.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"
#include "db/program_globals.h"
#include "db/user_rights.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/common/frm_picture_prew.h"
#include "stock/common/pictures.h"
#include "stock/contacts/closing_question.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include "platform/filedialogs.h"
#include "platform/window_opening.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

// Shared pointer to the open window; the destructor sets it back to null when it points at the
// window being destroyed.
QPointer<Tfrm_adresler> frm_adresler;

namespace {

// The grid's rows: the list's, then the new address while it is written,
// as an empty last row; it joins the list itself once saved.
class AddressGridRows : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Adds or removes the single extra row at index listRows(), inside begin/end calls so attached
    // views update. Asking for the state it already has does nothing, so the insert and remove
    // signals always stay paired. Example: with 5 listed rows, turning it on inserts row 5 and
    // rowCount becomes 6.
    void setPending(bool on)
    {
        if (on == m_pending)
            return;
        const int row = listRows();
        if (on) {
            beginInsertRows({}, row, row);
            m_pending = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, row, row);
            m_pending = false;
            endRemoveRows();
        }
    }
    // -1 when no new address is pending, which callers such as listRow pass on as "no row".
    int pendingRow() const { return m_pending ? listRows() : -1; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : listRows() + (m_pending ? 1 : 0);
    }
    // The source model has no row at the pending index, so that index is created here with no
    // internal data; every other index goes through the identity mapping.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        if (!parent.isValid() && row == pendingRow() && column >= 0 && column < columnCount())
            return createIndex(row, column);
        return QIdentityProxyModel::index(row, column, parent);
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        return isPending(child) ? QModelIndex() : QIdentityProxyModel::parent(child);
    }
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override
    {
        // Both a sibling taken from the pending row and a sibling that lands on it must come from
        // this model's own index(), not from the source.
        return isPending(idx) || row == pendingRow() ? index(row, column) : QIdentityProxyModel::sibling(row, column, idx);
    }
    QModelIndex mapToSource(const QModelIndex &proxy) const override
    {
        // The pending row maps to an invalid source index, so the source model never sees it.
        return isPending(proxy) ? QModelIndex() : QIdentityProxyModel::mapToSource(proxy);
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // No data in any role, so the new address shows as a blank grid row until it is saved.
        return isPending(index) ? QVariant() : QIdentityProxyModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Selectable so the grid can highlight it, but never editable.
        return isPending(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : QIdentityProxyModel::flags(index);
    }

private:
    int listRows() const { return sourceModel() ? sourceModel()->rowCount() : 0; }
    bool isPending(const QModelIndex &i) const
    {
        // The model check keeps a source index with the same row number from being taken for the
        // pending row; the row moves with listRows(), so it stays last whenever the source count
        // changes.
        return i.isValid() && i.model() == this && m_pending && i.row() == listRows();
    }
    bool m_pending = false;
};

// Background of a field without focus; paintField turns the focused one white.
const QColor kFieldColor(231, 224, 209);

// A column of an address; invalid when it has none (a new address).
QVariant addressValue(const QSqlRecord &address, const QString &column)
{
    // indexOf gives -1 for a missing column. An empty record, as held for a new address, therefore
    // yields an invalid variant, whose toString() is empty.
    const int i = address.indexOf(column);
    return i < 0 ? QVariant() : address.value(i);
}

// Stored text is never NULL: an emptied field reads back as it was left.
QVariant storedText(const QString &text)
{
    // A default QString is null, while the literal gives a non-null empty string, so the bound
    // value is an empty text rather than a missing one.
    return text.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Base is the palette role for an editor's background, so only the input area changes colour.
void paintField(QWidget *w, bool focused)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, focused ? QColor(Qt::white) : kFieldColor);
    w->setPalette(p);
}

} // namespace

// The fixed 760x530 size matches the absolute geometry given to every control in buildControls.
Tfrm_adresler::Tfrm_adresler(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm_adresler"));
    setWindowTitle(QStringLiteral("Adres Defteri"));
    setFixedSize(760, 530);
    // In the order they were added; a new address comes last.
    m_list = new SqlDataSet(SqlDataSet::Kind::Query, QStringLiteral("TADRES"), 0, this);
    // SN is the key by which rows are found again after the list is read anew (see locateKey in
    // showStored and moveToListRow).
    m_list->setWindowKey(QStringLiteral("SN"));
    m_list->setFieldTitle(QStringLiteral("ADI_SOYADI"), QStringLiteral("ADI SOYADI"));
    buildControls();
    // An application-wide filter lets eventFilter see focus changes and key presses of every child
    // widget; eventFilter itself limits key handling to widgets of this window.
    qApp->installEventFilter(this);
}

Tfrm_adresler::~Tfrm_adresler()
{
    // Only clears the shared pointer when it still refers to this window, so a newer window
    // registered there is left alone.
    if (frm_adresler == this)
        frm_adresler = nullptr;
}

// Builds, in order, the toolbar with its report menu, the list group with its search box, the
// field panel, and the picture group, then wires the toolbar commands. Every field editor is
// registered in m_fields under its column name, and the later methods depend on that.
void Tfrm_adresler::buildControls()
{
    QStyle *s = style();
    // Makes one toolbar button: an empty text gives an icon-only button, and an empty hint falls
    // back to the text as the tooltip.
    const auto tool = [](QWidget *parent, const char *name, const QString &text, const QString &hint,
                             const QIcon &icon, const QRect &r) {
        auto *b = ui::place<QToolButton>(parent, name, r);
        b->setText(text);
        b->setToolTip(hint.isEmpty() ? text : hint);
        b->setIcon(icon);
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        // Clicking a toolbar button does not pull keyboard focus out of the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto *bar = ui::place<QWidget>(this, "ToolBar1", QRect(0, 0, 760, 50));
    btnYeni = tool(bar, "btnYeni", QStringLiteral("Yeni"), QStringLiteral("yeni adres - F2"),
                   s->standardIcon(QStyle::SP_FileIcon), QRect(4, 3, 62, 44));
    btnKaydet = tool(bar, "btnKaydet", QStringLiteral("Kaydet"), QStringLiteral("değişiklik kaydet - F4"),
                     s->standardIcon(QStyle::SP_DialogSaveButton), QRect(68, 3, 62, 44));
    btnIlk = tool(bar, "btnIlk", {}, QStringLiteral("ilk kayıt"), s->standardIcon(QStyle::SP_MediaSkipBackward),
                  QRect(140, 3, 36, 44));
    btnOnceki = tool(bar, "btnOnceki", {}, QStringLiteral("Önceki Kayıt"), s->standardIcon(QStyle::SP_MediaSeekBackward),
                     QRect(178, 3, 36, 44));
    btnSonraki = tool(bar, "btnSonraki", {}, QStringLiteral("Sonraki Kayıt"),
                      s->standardIcon(QStyle::SP_MediaSeekForward), QRect(216, 3, 36, 44));
    btnSon = tool(bar, "btnSon", {}, QStringLiteral("Son Kayıt"), s->standardIcon(QStyle::SP_MediaSkipForward),
                  QRect(254, 3, 36, 44));
    btnSil = tool(bar, "btnSil", QStringLiteral("Sil"), QStringLiteral("aktif adresi siler - F9"),
                  s->standardIcon(QStyle::SP_TrashIcon), QRect(300, 3, 62, 44));
    btnIptal = tool(bar, "btnIptal", QStringLiteral("İptal"), QStringLiteral("yapılan değişiklikleri iptal eder"),
                    s->standardIcon(QStyle::SP_DialogCancelButton), QRect(364, 3, 62, 44));
    btnRaporla = tool(bar, "btnRaporla", QStringLiteral("Raporla"), {}, s->standardIcon(QStyle::SP_FileDialogContentsView),
                      QRect(436, 3, 72, 44));
    btnGeriDon = tool(bar, "btnGeriDon", QStringLiteral("Geri Dön"), QStringLiteral("adres defteri kapat - F12"),
                      s->standardIcon(QStyle::SP_ArrowBack), QRect(690, 3, 66, 44));
    mnuRaporla = new QMenu(this);
    mnuRaporla->setObjectName(QStringLiteral("mnuRaporla"));
    // Each report action captures its report kind by value, so every entry prints its own report.
    for (const AddressReportItem &r : AddressReports()) {
        QAction *a = mnuRaporla->addAction(r.caption);
        const AddressReport kind = r.kind;
        connect(a, &QAction::triggered, this, [this, kind] { printReport(kind); });
    }
    btnRaporla->setMenu(mnuRaporla);
    btnRaporla->setPopupMode(QToolButton::InstantPopup);

    // The list and its search.
    auto *list = ui::place<QGroupBox>(this, "grpListe", QRect(4, 52, 236, 474));
    list->setTitle(QStringLiteral("KAYITLI ADRES LİSTESİ"));
    edtAra = ui::place<QLineEdit>(list, "edtAra", QRect(6, 22, 150, 24));
    btnSAlani = ui::place<QToolButton>(list, "btnSAlani", QRect(158, 22, 34, 24));
    btnSAlani->setText(QStringLiteral("S.A."));
    btnSAlani->setToolTip(QStringLiteral("S.Alanı"));
    btnYeniSorgu = ui::place<QToolButton>(list, "btnYeniSorgu", QRect(194, 22, 36, 24));
    btnYeniSorgu->setText(QStringLiteral("Yeni"));
    btnYeniSorgu->setToolTip(QStringLiteral("ESC -> Yeni Sorgu"));
    SAlani = new QMenu(QStringLiteral("S.Alanı"), this);
    SAlani->setObjectName(QStringLiteral("SAlani"));
    auto *group = new QActionGroup(SAlani);
    // The search-column actions share one exclusive group, so exactly one column stays checked.
    // ADI_SOYADI starts checked, matching the SALAN default set in showEvent.
    for (const SearchColumn &c : AddressSearchColumns()) {
        QAction *a = SAlani->addAction(c.caption);
        a->setObjectName(QStringLiteral("mnu") + c.column);
        a->setToolTip(c.column);
        a->setCheckable(true);
        a->setChecked(c.column == QLatin1String("ADI_SOYADI"));
        group->addAction(a);
        const QString column = c.column;
        connect(a, &QAction::triggered, this, [this, column] { chooseSearchColumn(column); });
    }
    // The column menu opens just below the S.A. button; handleKey opens it at the same spot on
    // Enter in the search box.
    connect(btnSAlani, &QToolButton::clicked, this,
            [this] { SAlani->popup(btnSAlani->mapToGlobal(QPoint(0, btnSAlani->height()))); });
    connect(btnYeniSorgu, &QToolButton::clicked, this, &Tfrm_adresler::newSearch);
    // Every change of the search text reopens the list through applyFilter.
    connect(edtAra, &QLineEdit::textChanged, this, &Tfrm_adresler::applyFilter);

    grdAdresler = ui::make<QTableView>(list, "grdAdresler");
    grdAdresler->setGeometry(6, 50, 224, 418);
    grdAdresler->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAdresler->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is for navigation only: whole rows, one at a time, and no editing in place.
    grdAdresler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAdresler->verticalHeader()->hide();
    grdAdresler->verticalHeader()->setDefaultSectionSize(grdAdresler->fontMetrics().height() + 6);
    grdAdresler->horizontalHeader()->setStretchLastSection(true);
    // The proxy sits between the data set and the grid, so the pending new-address row can be
    // added without touching the data set.
    m_gridRows = new AddressGridRows(this);
    m_gridRows->setSourceModel(m_list->model());
    grdAdresler->setModel(m_gridRows);
    m_list->setCountAfterPaintOf(grdAdresler->viewport());
    // Runs each time the list is read: every column except ADI_SOYADI is hidden, the name compared
    // case-insensitively. Columns past the record's count are hidden as well.
    connect(m_list, &SqlDataSet::afterOpen, this, [this] {
        // Only the name is listed.
        const QSqlRecord r = m_list->columns();
        for (int c = 0; c < m_gridRows->columnCount(); ++c)
            grdAdresler->setColumnHidden(c, c >= r.count() || r.fieldName(c).compare(QStringLiteral("ADI_SOYADI"),
                                                                                     Qt::CaseInsensitive) != 0);
    });
    // Selections made by code run under m_loading, so only a user's move in the grid reaches
    // moveToListRow, which may save before it moves.
    connect(grdAdresler->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_loading && current.isValid())
                    moveToListRow(current.row());
            });

    // The fields of the current address.
    auto *data = ui::place<QWidget>(this, "pnlBilgi", QRect(246, 52, 510, 474));
    const auto caption = [data](const char *name, const QString &text, const QRect &r) {
        return ui::place<QLabel>(data, name, r, text);
    };
    // Makes a one-line field whose object name is its column. textEdited fires only for typing,
    // never for setText, so only the user's edits set m_modified.
    const auto line = [this, data](const char *column, int size, const QRect &r) {
        auto *e = ui::place<QLineEdit>(data, column, r);
        e->setMaxLength(size);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_modified = true;
        });
        m_fields[QString::fromLatin1(column)] = e;
        return e;
    };
    // QPlainTextEdit has no length limit, so typing or pasting past size is cut back with CutText.
    // The signal blocker keeps the cut from re-entering this handler. textChanged also fires when
    // showAddress fills the field, hence the m_loading check.
    const auto memo = [this, data](const char *column, int size, const QRect &r) {
        auto *e = ui::place<QPlainTextEdit>(data, column, r);
        e->setTabChangesFocus(true);
        connect(e, &QPlainTextEdit::textChanged, this, [this, e, size] {
            if (e->toPlainText().size() > size) {
                QSignalBlocker block(e);
                e->setPlainText(CutText(e->toPlainText(), size));
                e->moveCursor(QTextCursor::End);
            }
            if (!m_loading)
                m_modified = true;
        });
        m_fields[QString::fromLatin1(column)] = e;
        return e;
    };
    QList<QWidget *> labels;
    labels << caption("lblAdi", QStringLiteral("Adı Soyadı"), QRect(4, 6, 96, 22));
    // The numbers are each field's maximum length in characters; saveAddress also fits each value
    // to the sizes given by AddressFields before writing.
    line("ADI_SOYADI", 40, QRect(104, 4, 262, 24));
    labels << caption("lblVD", QStringLiteral("Vergi Dairesi"), QRect(4, 34, 96, 22));
    line("VD", 35, QRect(104, 32, 128, 24));
    labels << caption("lblVNO", QStringLiteral("V.No"), QRect(238, 34, 34, 22));
    line("VNO", 35, QRect(272, 32, 94, 24));
    labels << caption("lblEvAdresi", QStringLiteral("Ev Adresi"), QRect(4, 62, 96, 22));
    memo("EVADRESI", 150, QRect(104, 60, 262, 52));
    labels << caption("lblIsAdresi", QStringLiteral("İş Adresi"), QRect(4, 118, 96, 22));
    memo("ISADRESI", 150, QRect(104, 116, 262, 52));
    auto *phones = ui::place<QGroupBox>(data, "grpTelefon", QRect(0, 174, 370, 90));
    phones->setTitle(QStringLiteral("Telefon Bilgileri"));
    labels << ui::place<QLabel>(phones, "lblEv", QRect(8, 24, 30, 22), QStringLiteral("Ev"));
    labels << ui::place<QLabel>(phones, "lblIs", QRect(188, 24, 30, 22), QStringLiteral("İş"));
    labels << ui::place<QLabel>(phones, "lblCep", QRect(8, 56, 30, 22), QStringLiteral("Cep"));
    labels << ui::place<QLabel>(phones, "lblFaks", QRect(188, 56, 36, 22), QStringLiteral("Faks"));
    // Phone fields are line fields limited to 15 characters, placed inside the phone group box.
    const auto phone = [this, phones](const char *column, const QRect &r) {
        auto *e = ui::place<QLineEdit>(phones, column, r);
        e->setMaxLength(15);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_modified = true;
        });
        m_fields[QString::fromLatin1(column)] = e;
    };
    phone("EVTELEFONU", QRect(40, 22, 138, 24));
    phone("ISTELEFONU", QRect(224, 22, 138, 24));
    phone("CEPTELEFONU", QRect(40, 54, 138, 24));
    phone("FAKS", QRect(224, 54, 138, 24));
    labels << caption("lblPosta", QStringLiteral("@ Posta"), QRect(4, 272, 96, 22));
    line("EMAIL", 25, QRect(104, 270, 232, 24));
    btnMail = ui::place<QToolButton>(data, "btnMail", QRect(338, 270, 28, 24));
    btnMail->setText(QStringLiteral("..."));
    labels << caption("lblWww", QStringLiteral("www."), QRect(4, 300, 96, 22));
    line("WWW", 35, QRect(104, 298, 232, 24));
    btnWeb = ui::place<QToolButton>(data, "btnWeb", QRect(338, 298, 28, 24));
    btnWeb->setText(QStringLiteral("..."));
    labels << caption("lblAciklama", QStringLiteral("Açıklama & Notlar"), QRect(4, 328, 120, 22));
    memo("ACIKLAMALAR", 240, QRect(4, 350, 502, 120));
    // The two "..." buttons act on the field beside them without taking focus from it.
    for (QToolButton *b : {btnMail, btnWeb})
        b->setFocusPolicy(Qt::NoFocus);
    connect(btnMail, &QToolButton::clicked, this, &Tfrm_adresler::openMail);
    connect(btnWeb, &QToolButton::clicked, this, &Tfrm_adresler::openWeb);
    // Focus changes reach eventFilter through the application-wide filter.
    for (const auto &[column, w] : m_fields)
        paintField(w, false);

    // The picture.
    auto *picture = ui::place<QGroupBox>(data, "grpResim", QRect(374, 0, 134, 264));
    picture->setTitle(QStringLiteral("Kişi Resmi"));
    imgResim = ui::place<QLabel>(picture, "imgResim", QRect(6, 22, 122, 170));
    imgResim->setAlignment(Qt::AlignCenter);
    imgResim->setFrameShape(QFrame::StyledPanel);
    imgResim->setWordWrap(true);
    imgResim->setMargin(4);
    btnResimEkle = ui::place<QToolButton>(picture, "btnResimEkle", QRect(6, 198, 122, 28));
    btnResimEkle->setText(QStringLiteral("Resim Ekle..."));
    btnResimTemizle = ui::place<QToolButton>(picture, "btnResimTemizle", QRect(6, 230, 122, 28));
    btnResimTemizle->setText(QStringLiteral("Resim Temizle"));
    mnuResim = new QMenu(this);
    mnuResim->setObjectName(QStringLiteral("mnuResim"));
    // Adds a picture-menu action, named so it can be found again with findChild, that runs the
    // given member function.
    const auto pictureItem = [this](const char *name, const QString &text, void (Tfrm_adresler::*run)()) {
        QAction *a = mnuResim->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    pictureItem("ResimYukle1", QStringLiteral("Resim Yükle"), &Tfrm_adresler::addPicture);
    pictureItem("ResimTemizle1", QStringLiteral("Resim Temizle"), &Tfrm_adresler::removePicture);
    pictureItem("ResmiOrijinalBoyutundaGoster1", QStringLiteral("Resmi Orijinal Boyutunda Göster"),
                &Tfrm_adresler::showPictureFullSize);
    // The fit setting is checkable; its stored value is read back into the check each time the
    // window opens (showEvent).
    QAction *fit = mnuResim->addAction(QStringLiteral("Resmi Otomatik Sığdır"));
    fit->setObjectName(QStringLiteral("ResmiOtomatikSigdir1"));
    fit->setCheckable(true);
    // The check has flipped when triggered arrives.
    connect(fit, &QAction::triggered, this, [this](bool checked) {
        pictures::WritePictureFit(checked);
        applyFit();
    });
    connect(btnResimEkle, &QToolButton::clicked, this, &Tfrm_adresler::addPicture);
    connect(btnResimTemizle, &QToolButton::clicked, this, &Tfrm_adresler::removePicture);
    // The picture menu opens where the label was right-clicked.
    imgResim->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imgResim, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuResim->popup(imgResim->mapToGlobal(at)); });
    // A double click on the picture runs addPicture through eventFilter.
    imgResim->installEventFilter(this);

    connect(btnYeni, &QToolButton::clicked, this, &Tfrm_adresler::newAddress);
    connect(btnKaydet, &QToolButton::clicked, this, [this] { saveAddress(); });
    // Each navigation button passes a target row to moveToListRow, which clamps it, so Previous on
    // the first row stays on the first row.
    connect(btnIlk, &QToolButton::clicked, this, [this] { moveToListRow(0); });
    connect(btnOnceki, &QToolButton::clicked, this, [this] { moveToListRow(listRow() - 1); });
    connect(btnSonraki, &QToolButton::clicked, this, [this] { moveToListRow(listRow() + 1); });
    connect(btnSon, &QToolButton::clicked, this, [this] { moveToListRow(lastListRow()); });
    connect(btnSil, &QToolButton::clicked, this, &Tfrm_adresler::deleteAddress);
    connect(btnIptal, &QToolButton::clicked, this, &Tfrm_adresler::cancelChanges);
    // Closing goes through closeEvent, which may ask about unsaved changes and refuse.
    connect(btnGeriDon, &QToolButton::clicked, this, &QWidget::close);

    // The toolbar, both panels and the field labels are handed to EnableWindowDrag one by one; the
    // editors and buttons are left out.
    QList<QWidget *> handles{bar, list, data};
    handles << labels;
    for (QWidget *h : handles)
        EnableWindowDrag(this, {h});
}

// Null for a column that has no editor.
QWidget *Tfrm_adresler::field(const QString &column) const
{
    const auto it = m_fields.find(column);
    return it == m_fields.end() ? nullptr : it->second;
}

// Empty for an unknown column or a widget that is neither a line nor a memo field.
QString Tfrm_adresler::fieldText(const QString &column) const
{
    QWidget *w = field(column);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

// Unlike showAddress, a write made here counts as a user change unless m_loading is set.
void Tfrm_adresler::setFieldText(const QString &column, const QString &text)
{
    QWidget *w = field(column);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(text);
    if (!m_loading)
        m_modified = true;
}

// The setup runs only for the show that opens the window; any other show event passes straight to
// QWidget.
void Tfrm_adresler::showEvent(QShowEvent *event)
{
    if (!showing::isOpening(this, event)) {
        QWidget::showEvent(event);
        return;
    }
    // SALAN is kept between openings; only an empty one is set to the name column.
    if (SALAN.isEmpty())
        SALAN = SearchPrefix(QStringLiteral("ADI_SOYADI"));
    RESIM_DIZINI = pictures::AddressPictureDir();
    // The default folder is made at once, one named in the settings when a
    // picture is added.
    if (RESIM_DIZINI == ProgramGlobals::AppDir + QStringLiteral("resimler/adresdef/"))
        pictures::EnsureFolder(RESIM_DIZINI);
    // The fit check must be set before applyFit reads it.
    mnuResim->findChild<QAction *>(QStringLiteral("ResmiOtomatikSigdir1"))->setChecked(pictures::AddressPictureFit());
    applyFit();
    // The list is closed on every close, so each opening reads it again. The flags are cleared
    // first so that applyFilter takes its fresh-search path and shows the first address.
    if (!isListOpen()) {
        setNew(false);
        m_modified = false;
        applyFilter();
    }
    updateButtons();
    QWidget::showEvent(event);
    // Typing starts in the search box.
    edtAra->setFocus();
}

// Returns true when the window may close. The second argument passed on is whether saving is
// allowed at all: always for a new address, otherwise only with the update right. The message
// explains a refused save, and the callback saves.
bool Tfrm_adresler::mayCloseOverChanges()
{
    // Typed changes go only when the user says so; an empty new address
    // goes without a word.
    if (!isListOpen() || !m_modified)
        return true;
    return MayCloseOverChanges(this, m_new || FormRightsTable[RightsForm::frm_adresler].Updx,
                               QStringLiteral("Adres kaydını değiştirme yetkiniz yok; değişiklikler kaydedilemez."),
                               [this] { return saveAddress(); });
}

// A refused close keeps the window open with the user's changes intact.
void Tfrm_adresler::closeEvent(QCloseEvent *event)
{
    if (!mayCloseOverChanges()) {
        event->ignore();
        return;
    }
    // m_loading covers the list's close, so the grid emptying does not start a move. The state is
    // then cleared, so the next opening starts from a fresh list.
    m_loading = true;
    m_list->close();
    m_loading = false;
    m_row = -1;
    m_address = QSqlRecord();
    setNew(false);
    m_modified = false;
    QWidget::closeEvent(event);
}

// New and Delete follow the insert and delete rights; Save stays enabled, and saveAddress itself
// handles a missing update right.
void Tfrm_adresler::updateButtons()
{
    const TFormRights &rights = FormRightsTable[RightsForm::frm_adresler];
    const bool open = isListOpen();
    btnYeni->setEnabled(open && rights.Insx);
    btnSil->setEnabled(open && rights.Delx);
    updatePictureCommands();
}

// Adding or clearing a picture writes the row, so both need an open list and the update right.
void Tfrm_adresler::updatePictureCommands()
{
    const bool change = isListOpen() && FormRightsTable[RightsForm::frm_adresler].Updx;
    btnResimEkle->setEnabled(change);
    btnResimTemizle->setEnabled(change);
    mnuResim->findChild<QAction *>(QStringLiteral("ResimYukle1"))->setEnabled(change);
    mnuResim->findChild<QAction *>(QStringLiteral("ResimTemizle1"))->setEnabled(change);
}

// Sees events of the whole application. Focus events repaint only the registered field that gained
// or lost focus. A key is taken only when its widget belongs to this window and the window is
// visible, and returning true consumes it.
bool Tfrm_adresler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (const auto &[column, w] : m_fields)
            if (w == watched)
                paintField(w, event->type() == QEvent::FocusIn);
    }
    if (watched == imgResim && event->type() == QEvent::MouseButtonDblClick) {
        addPicture();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && target->window() == this && isVisible() && handleKey(target, static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key was handled here. F2, F4, F9 and F12 act only without modifiers.
// Keypad Enter arrives with KeypadModifier, which is why that still counts as plain.
bool Tfrm_adresler::handleKey(QWidget *target, QKeyEvent *key)
{
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (key->modifiers() == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_F2: newAddress(); return true;
        case Qt::Key_F4: saveAddress(); return true;
        case Qt::Key_F9: deleteAddress(); return true;
        case Qt::Key_F12: close(); return true;
        default: break;
        }
    }
    // In the search box, Esc starts a new search and Enter opens the column menu; other keys go on
    // to the box.
    if (target == edtAra) {
        if (key->key() == Qt::Key_Escape && plain) {
            newSearch();
            return true;
        }
        if (enter && plain) {
            SAlani->popup(btnSAlani->mapToGlobal(QPoint(0, btnSAlani->height())));
            return true;
        }
        return false;
    }
    auto *memo = qobject_cast<QPlainTextEdit *>(target);
    // Plain Enter moves to the next field, so Ctrl+Enter is how a line break is typed in a memo.
    if (memo && enter && key->modifiers() == Qt::ControlModifier) {
        memo->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    if (enter && plain && (memo || qobject_cast<QLineEdit *>(target))) {
        focusNextChild();
        return true;
    }
    return false;
}

// Everything that acts on an address checks this first; a closed list means no address is shown.
bool Tfrm_adresler::isListOpen() const
{
    return m_list->isOpen();
}

// Reads the list anew for the active company, the search column and the search text. The list is
// closed first and m_row cleared, so a failure leaves a closed list and no current row. Failures
// are reported rather than thrown, and the result tells whether the list opened.
bool Tfrm_adresler::openList()
{
    // The grid's reaction to the list read again must not move the window.
    const bool loading = m_loading;
    m_loading = true;
    m_list->close();
    m_row = -1;
    bool opened = false;
    // The company code goes into the table name, so it is checked before any statement is built.
    const QString company = ProgramGlobals::ActiveCompanyCode;
    DbConnection *c = appdb::current();
    if (!c) {
        ReportSqlFailure(QStringLiteral("TADRES"), QStringLiteral("Veri tabanı bağlantısı yok."), {});
    } else if (!isValidCompanyCode(company)) {
        ReportSqlFailure(QStringLiteral("TADRES"), QStringLiteral("Geçersiz şirket kodu"), company);
    } else {
        // The search text travels as a parameter, apart from the statement lines.
        const AddressListStatement st = AddressList(company, SearchColumnOf(SALAN), edtAra->text(), c->dialect());
        m_list->SQL = st.lines;
        m_list->setParams(st.params);
        try {
            m_list->open();
            opened = true;
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("TADRES"), e.message(), e.statement());
        }
    }
    // Restoring the caller's m_loading, not clearing it, keeps an outer load such as showAddress
    // covered.
    m_loading = loading;
    return opened;
}

// Reopens the list for the current search. While an address is being written, its typed fields
// stay and only the list's selection follows. Otherwise the first address found is shown, or empty
// fields when none is found.
void Tfrm_adresler::applyFilter()
{
    const bool editing = m_new || m_modified;
    const QVariant keep = currentKey();
    const bool opened = openList();
    if (editing) {
        // The address being written stays on screen; the list marks it when
        // it is among those found.
        m_row = opened && keep.isValid() ? m_list->locateKey(keep) : -1;
        selectInList();
        return;
    }
    // A new search starts at the first address it finds.
    takeListRow(opened && shownCount() > 0 ? 0 : -1);
    updateButtons();
}

// Clearing a non-empty box already runs applyFilter through textChanged; the explicit call covers
// a box that was already empty.
void Tfrm_adresler::newSearch()
{
    edtAra->clear();
    applyFilter();
    edtAra->setFocus();
}

// SALAN keeps the column as a prefix; openList gets the column back with SearchColumnOf.
void Tfrm_adresler::chooseSearchColumn(const QString &column)
{
    SALAN = SearchPrefix(column);
    // The list follows the new column with the next change of the search text.
    edtAra->setFocus();
}

// The rows the data set holds at the moment; fetchCount is called where the full count is needed.
int Tfrm_adresler::shownCount() const
{
    return isListOpen() ? m_list->rowCount() : 0;
}

// While a new address is pending, its blank last row is the current one.
int Tfrm_adresler::listRow() const
{
    if (!isListOpen())
        return -1;
    return m_new ? static_cast<AddressGridRows *>(m_gridRows)->pendingRow() : m_row;
}

// Keeps m_new and the proxy's blank row in step; both always change together.
void Tfrm_adresler::setNew(bool on)
{
    m_new = on;
    static_cast<AddressGridRows *>(m_gridRows)->setPending(on);
}

// Reads the whole count first, so Last reaches the true last address and not the last one fetched
// so far.
int Tfrm_adresler::lastListRow()
{
    if (!isListOpen())
        return -1;
    if (m_new)
        return listRow();
    m_list->fetchCount();
    return shownCount() - 1;
}

// A new address has no key yet, and neither does an empty record.
QVariant Tfrm_adresler::currentKey() const
{
    return m_new ? QVariant() : addressValue(m_address, QStringLiteral("SN"));
}

// A row out of range, including -1, gives no current address. showAddress then empties and
// disables the fields.
void Tfrm_adresler::takeListRow(int row)
{
    m_row = row >= 0 && row < shownCount() ? row : -1;
    m_address = m_row >= 0 ? m_list->record(m_row) : QSqlRecord();
    showAddress();
}

// Reads one address by key with the list's own select, used when the saved address falls outside
// the current search. An empty record comes back on no connection, a bad key or company, a
// failure, or no row.
QSqlRecord Tfrm_adresler::readAddress(const QVariant &sn) const
{
    DbConnection *c = appdb::current();
    if (!c || !sn.isValid() || !isValidCompanyCode(ProgramGlobals::ActiveCompanyCode))
        return {};
    const QString text =
        AddressList(ProgramGlobals::ActiveCompanyCode, {}, {}, c->dialect()).lines.first() + QStringLiteral(" WHERE SN = ?");
    QSqlQuery q(c->db());
    QString error;
    if (!sqlrun::execValues(q, text, {sn}, &error)) {
        ReportSqlFailure(QStringLiteral("TADRES"), error, text);
        return {};
    }
    const QSqlRecord r = q.next() ? q.record() : QSqlRecord();
    q.finish();
    return r;
}

// When the address is not among those found, m_row is -1 and the record is read on its own. The
// fields still show what was saved, but no grid row is selected.
void Tfrm_adresler::showStored(const QVariant &sn)
{
    // The list is read again, so it shows what the database now holds.
    const bool opened = openList();
    m_row = opened && sn.isValid() ? m_list->locateKey(sn) : -1;
    m_address = m_row >= 0 ? m_list->record(m_row) : readAddress(sn);
    showAddress();
}

// Runs an UPDATE and counts it as done only when a row changed. Zero changed rows gives a warning
// and false, so the caller keeps what was typed.
bool Tfrm_adresler::runUpdate(const QString &tag, const QString &text, const QVariantList &values)
{
    int changed = 0;
    if (!runWrite(tag, text, values, nullptr, &changed))
        return false;
    if (changed > 0)
        return true;
    // Another user deleted it meanwhile: nothing was written, which is said.
    msg::dialog(msg::Kind::Warning,
                QStringLiteral("\r\nBu adres artık kayıtlı değil; başka bir kullanıcı silmiş olabilir."), msg::Ok,
                msg::Ok, this);
    return false;
}

// When inserted is given, the statement must return a row whose first value is the new key, and a
// missing row is a failure. When changed is given, it receives the affected-row count.
bool Tfrm_adresler::runWrite(const QString &tag, const QString &text, const QVariantList &values, QVariant *inserted,
                             int *changed)
{
    // Nothing of the connection stays open while the table changes.
    m_list->release();
    DbConnection *c = appdb::current();
    if (!c) {
        ReportSqlFailure(tag, QStringLiteral("Veri tabanı bağlantısı yok."), text);
        return false;
    }
    QSqlQuery q(c->db());
    QString error;
    if (!sqlrun::execValues(q, text, values, &error)) {
        ReportSqlFailure(tag, error, text);
        return false;
    }
    if (inserted) {
        if (!q.next()) {
            ReportSqlFailure(tag, QStringLiteral("Yeni kaydın numarası okunamadı."), text);
            return false;
        }
        *inserted = q.value(0);
    }
    if (changed)
        *changed = q.numRowsAffected();
    q.finish();
    return true;
}

// Selecting by code runs under m_loading so the grid's currentRowChanged does not call
// moveToListRow. The caller's flag is restored afterwards.
void Tfrm_adresler::selectInList()
{
    const bool loading = m_loading;
    m_loading = true;
    const int row = listRow();
    if (row >= 0)
        grdAdresler->selectRow(row);
    else
        grdAdresler->clearSelection();
    m_loading = loading;
}

// Fills every field from m_address, or empties them; fields stay enabled only when there is an
// address or a new one. The filling runs under m_loading and clears m_modified afterwards, so this
// also throws away unsaved edits, which is how cancelChanges reverts.
void Tfrm_adresler::showAddress()
{
    m_loading = true;
    const bool has = isListOpen() && (m_new || !m_address.isEmpty());
    for (const auto &[column, w] : m_fields) {
        const QString text = has ? addressValue(m_address, column).toString() : QString();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(text);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setPlainText(text);
        w->setEnabled(has);
    }
    m_modified = false;
    m_loading = false;
    if (m_row >= 0)
        m_list->setCurrentRow(m_row);
    selectInList();
    RESIM_YUKLE();
}

// Starts from the placeholder text and no picture, and stays so for a new address, an address
// without a picture, or a file that is missing or cannot be read.
void Tfrm_adresler::RESIM_YUKLE()
{
    imgResim->setPixmap(QPixmap());
    imgResim->setText(QStringLiteral("Resim Yüklenmemiş"));
    m_shownPicture.clear();
    m_picture = QImage();
    if (!isListOpen() || m_new)
        return;
    const QString name = addressValue(m_address, QStringLiteral("RESADI")).toString();
    if (!pictures::StoredPictureExists(RESIM_DIZINI, name))
        return;
    const QImage picture(pictures::StoredPicturePath(RESIM_DIZINI, name));
    if (picture.isNull())
        return;
    m_picture = picture;
    m_shownPicture = name;
    imgResim->setText(QString());
    applyFit();
}

// Does nothing when no picture is loaded. contentsRect leaves out the label's frame and its
// 4-pixel margin, so a fitted picture fills only the inner area.
void Tfrm_adresler::applyFit()
{
    if (m_picture.isNull())
        return;
    const bool fit = mnuResim->findChild<QAction *>(QStringLiteral("ResmiOtomatikSigdir1"))->isChecked();
    const QSize box = imgResim->contentsRect().size();
    // Fitted: stretched to the box, as the original picture box does; else centred at its own size.
    imgResim->setPixmap(QPixmap::fromImage(fit ? m_picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                               : m_picture));
}

// trigger() flips the check and emits triggered, so the setting is both stored and applied.
void Tfrm_adresler::toggleFit()
{
    mnuResim->findChild<QAction *>(QStringLiteral("ResmiOtomatikSigdir1"))->trigger();
}

// The shown address's RESADI is updated only after the database write succeeds, so a later
// rollback can name the previous picture again. There is no key for a new address, so this fails
// for one.
bool Tfrm_adresler::writePictureName(const QString &name)
{
    const QVariant sn = currentKey();
    if (!sn.isValid() || !runUpdate(QStringLiteral("RESADI"),
                                    QStringLiteral("UPDATE ") + AddressTable(ProgramGlobals::ActiveCompanyCode) +
                                        QStringLiteral(" SET RESADI = ? WHERE SN = ?"),
                                    {storedText(name), sn}))
        return false;
    const int column = m_address.indexOf(QStringLiteral("RESADI"));
    if (column >= 0)
        m_address.setValue(column, name);
    return true;
}

// Checks, in order: rights, the picture folder, a saved current address, and unsaved edits, which
// are saved first. The user then picks a file, which must read as an image. Its stored name is
// made from the key, the current time and the file, and the copy is staged before the row is
// written.
void Tfrm_adresler::addPicture()
{
    if (!btnResimEkle->isEnabled() || !FormRightsTable[RightsForm::frm_adresler].Updx)
        return;
    if (!pictures::EnsureFolder(RESIM_DIZINI)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim klasörü oluşturulamadı:\r\n") + RESIM_DIZINI, msg::Ok,
                    msg::Ok, this);
        return;
    }
    if (!isListOpen() || (!m_new && m_address.isEmpty()))
        return;
    if (m_new) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nAktif kayda resim yüklemek için önce kaydı kaydedin..."),
                    msg::Ok, msg::Ok, this);
        return;
    }
    // Writing the picture's name writes the row: what was typed is saved first.
    if (m_modified && !saveAddress())
        return;
    const QString file = filedlg::openFile(
        this, QStringLiteral("En uyun Ebat : Genişlik : 117 mm    Yükseklik : 135 mm     (117x135)"), {},
        QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif *.JPG *.JPEG *.PNG *.BMP *.GIF);;Tüm Dosyalar (*)"));
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile() || QImageReader(file).read().isNull()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim okunamadı:\r\n") + file, msg::Ok, msg::Ok, this);
        return;
    }
    // The key is passed to AddressPictureName as a 32-bit number.
    const std::int32_t sn = currentKey().toInt();
    const QString name = pictures::AddressPictureName(sn, QDateTime::currentDateTime(), file);
    // A name over 40 characters, or one that is not a bare file name, is refused before anything
    // is copied.
    if (name.size() > 40 || !pictures::IsBareFileName(name)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim dosyasının adı kullanılamıyor:\r\n") + file, msg::Ok,
                    msg::Ok, this);
        return;
    }
    const QString target = RESIM_DIZINI + name;
    pictures::StagedCopy copy;
    // When a file of that name already exists and the user goes on, no copy is staged, so the row
    // simply names the existing file.
    if (QFileInfo::exists(target)) {
        if (msg::dialog(msg::Kind::Warning,
                        target + QStringLiteral("\r\n") + QStringLiteral("Yüklemeye çalıştığınız resim mevcut.") +
                            QStringLiteral("\r\n\r\n") + QStringLiteral("Devam edilsin mi?"),
                        msg::Yes | msg::No, msg::No, this) != msg::Yes)
            return;
        // The file there stays: nothing is overwritten.
    } else if (!copy.stage(file, RESIM_DIZINI, name)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim kopyalanamadı:\r\n") + copy.error(), msg::Ok, msg::Ok,
                    this);
        return;
    }
    const QString previous = addressValue(m_address, QStringLiteral("RESADI")).toString();
    if (!writePictureName(name))
        return; // the staged copy goes when it leaves scope
    // The copy is committed only after the row names it; a failed commit puts the previous name
    // back.
    if (copy.staged() && !copy.commit()) {
        // The row must not name a file that is not there.
        writePictureName(previous);
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim kopyalanamadı:\r\n") + copy.error(), msg::Ok, msg::Ok,
                    this);
    }
    // The list holds the picture's old name: it is read again.
    showStored(currentKey());
}

// Asks first, with No as the default. Unsaved edits are saved before the picture's name is
// cleared.
void Tfrm_adresler::removePicture()
{
    if (!btnResimTemizle->isEnabled() || !FormRightsTable[RightsForm::frm_adresler].Updx)
        return;
    if (!isListOpen() || (!m_new && m_address.isEmpty()))
        return;
    if (m_new) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nŞuan yeni kayıt modundasınız..."), msg::Ok, msg::Ok, this);
        return;
    }
    const QString name = addressValue(m_address, QStringLiteral("RESADI")).toString();
    if (name.isEmpty()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nAktif Kaydın Resmi Yok..."), msg::Ok, msg::Ok, this);
        return;
    }
    if (msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nAKTİF KAYDIN RESMİ SİLİNECEK.\r\n\r\nDEVAM EDİLSİN Mİ?"),
                    msg::Yes | msg::No, msg::No, this) == msg::No)
        return;
    if (m_modified && !saveAddress())
        return;
    // The row lets go of the file first, so a failed write leaves both as they were.
    if (!writePictureName(QString()))
        return;
    // The file goes only after the row no longer names it.
    pictures::RemovePicture(RESIM_DIZINI, name);
    showStored(currentKey());
}

// Works for a saved address only; a missing file or a viewer that fails both give the same "not
// found" message.
void Tfrm_adresler::showPictureFullSize()
{
    const QString name = m_new ? QString() : addressValue(m_address, QStringLiteral("RESADI")).toString();
    if (name.isEmpty()) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nAktif Kişinin Resmi Yok..."), msg::Ok, msg::Ok, this);
        return;
    }
    const QString path = RESIM_DIZINI + name;
    if (!pictures::StoredPictureExists(RESIM_DIZINI, name) ||
        !ShowPictureFile(pictures::StoredPicturePath(RESIM_DIZINI, name), this))
        msg::dialog(msg::Kind::Warning, path + QStringLiteral("\r\n") + QStringLiteral("Resim bulunamadı..."), msg::Ok,
                    msg::Ok, this);
}

// Moves to a list row, clamped to the rows found: -1 becomes 0, and a row past the end becomes the
// last. Unsaved edits, and a typed new address, are saved first, and a failed save puts the
// selection back and stays. Focus goes to the name field afterwards.
void Tfrm_adresler::moveToListRow(int row)
{
    if (!isListOpen())
        return;
    // An address added and left empty is dropped before any move, the
    // move to itself too.
    if (m_new && !m_modified)
        cancelChanges();
    // The new address is the last row: a move to it stays there.
    if (m_new && row >= listRow()) {
        if (QWidget *name = field(QStringLiteral("ADI_SOYADI")))
            name->setFocus();
        return;
    }
    // A row past those read so far needs the whole count.
    if (row >= shownCount())
        m_list->fetchCount();
    if (shownCount() == 0)
        return;
    row = std::clamp(row, 0, shownCount() - 1);
    // In new mode even the same row index must be taken, so that the new address is left.
    if (row != m_row || m_new) {
        if (m_new || m_modified) {
            // Saving reads the list again: the target is found by its key.
            const QVariant target = m_list->value(row, QStringLiteral("SN"));
            if (!saveAddress()) {
                selectInList();
                return;
            }
            // The list was read anew by the save, so the row index may have shifted; takeListRow
            // clears the fields for a row out of range.
            row = m_list->locateKey(target);
        }
        takeListRow(row);
    }
    if (QWidget *name = field(QStringLiteral("ADI_SOYADI")))
        name->setFocus();
}

// Saves anything pending, then shows empty, enabled fields for a new address. A second press with
// an empty new address on screen does nothing.
void Tfrm_adresler::newAddress()
{
    if (!btnYeni->isEnabled() || !isListOpen())
        return;
    if (m_new && !m_modified)
        return; // an empty new address is on screen already
    if ((m_new || m_modified) && !saveAddress())
        return;
    // The new address is the list's last row; it joins the list itself
    // when it is saved.
    m_list->fetchCount();
    // The whole count is read just before, so the blank row lands after the true last address.
    setNew(true);
    m_row = -1;
    m_address = QSqlRecord();
    showAddress();
    field(QStringLiteral("ADI_SOYADI"))->setFocus();
}

// Returns true when nothing is left unsaved. Without the update right, a saved address's edits are
// thrown away and true is returned, so moves go on. A name is required. A new address is inserted
// and gets its key back from RETURNING; a saved one is updated by key. Either way the list is read
// again and the address shown as stored.
bool Tfrm_adresler::saveAddress()
{
    if (!isListOpen() || (!m_new && m_address.isEmpty()))
        return false;
    // Changing a saved address needs the change right; a new one does not.
    if (!m_new && !FormRightsTable[RightsForm::frm_adresler].Updx) {
        cancelChanges();
        return true;
    }
    // Pending input reaches the row first.
    if (QWidget *f = focusWidget(); f && f->window() == this)
        for (const auto &[column, w] : m_fields)
            if (w == f)
                btnKaydet->setFocus();
    if (!m_modified)
        return true;
    // Only the name is trimmed before it is written; the other texts are written as typed, fitted
    // to their size.
    const QString name = fieldText(QStringLiteral("ADI_SOYADI")).trimmed();
    if (name.isEmpty()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("KAYDIN ADI-SOYADI BÖLÜMÜNÜ GİRERSENİZ DAHA İYİ OLUR."), msg::Ok,
                    msg::Ok, this);
        field(QStringLiteral("ADI_SOYADI"))->setFocus();
        return false;
    }
    QStringList columns;
    QVariantList values;
    for (const AddressField &f : AddressFields()) {
        const QString column = QString::fromLatin1(f.column);
        columns << column;
        values << storedText(FitText(column == QLatin1String("ADI_SOYADI") ? name : fieldText(column), f.size));
    }
    const QString table = AddressTable(ProgramGlobals::ActiveCompanyCode);
    QVariant sn;
    // What was typed stays on screen when the write fails.
    if (m_new) {
        // The two texts without a field start empty as well, never NULL.
        columns << QStringLiteral("UNVANI") << QStringLiteral("RESADI");
        values << storedText({}) << storedText({});
        // One mark for each column. Example: 13 columns give "?, " twelve times and a last "?".
        const QString marks = QStringLiteral("?, ").repeated(columns.size() - 1) + u'?';
        if (!runWrite(QStringLiteral("Kaydet"),
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING SN")
                          .arg(table, columns.join(QStringLiteral(", ")), marks),
                      values, &sn))
            return false;
    } else {
        // The key is appended last for the WHERE clause. The template's " = ?" after %2 completes
        // the join, so columns A, B give "A = ?, B = ? WHERE SN = ?".
        sn = currentKey();
        values << sn;
        if (!runUpdate(QStringLiteral("Kaydet"),
                       QStringLiteral("UPDATE %1 SET %2 = ? WHERE SN = ?")
                           .arg(table, columns.join(QStringLiteral(" = ?, "))),
                       values))
            return false;
    }
    // setNew(false) must come before showStored, so the blank row is gone when the list is read
    // again.
    setNew(false);
    showStored(sn);
    return true;
}

// A new address is dropped and the list's last address is shown. A saved one is shown again from
// its record, which discards the typed changes.
void Tfrm_adresler::cancelChanges()
{
    if (!isListOpen())
        return;
    if (m_new) {
        // As after an address was appended and dropped: on the list's last.
        setNew(false);
        takeListRow(lastListRow());
        return;
    }
    showAddress();
}

// Asks first, with No as the default. Deleting a new address only drops it. A saved one is deleted
// by key and the list is read again, staying at the same position. Example: deleting row 4 of 5
// leaves 4 rows, so row 3, the new last one, is shown; an emptied list shows no address.
void Tfrm_adresler::deleteAddress()
{
    if (!btnSil->isEnabled() || !FormRightsTable[RightsForm::frm_adresler].Delx || !isListOpen())
        return;
    // Focus leaves the fields before the question is asked.
    btnSil->setFocus();
    if (!m_new && m_address.isEmpty())
        return;
    if (msg::box(QStringLiteral("DİKKAT"), QStringLiteral("AKTİF KAYIT SİLİNECEK. ONAYLIYOR MUSUNUZ?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    if (m_new) {
        cancelChanges();
    } else {
        const int listed = std::max(m_row, 0);
        runWrite(QStringLiteral("Sil"),
                 QStringLiteral("DELETE FROM ") + AddressTable(ProgramGlobals::ActiveCompanyCode) +
                     QStringLiteral(" WHERE SN = ?"),
                 {currentKey()});
        openList();
        // The old position may lie past the rows fetched so far, so the whole count is read first.
        if (listed >= shownCount())
            m_list->fetchCount();
        takeListRow(std::min(listed, shownCount() - 1));
    }
    if (QWidget *name = field(QStringLiteral("ADI_SOYADI")))
        name->setFocus();
}

// Opens the mail program for the typed address. An empty field does nothing; no usable link, or a
// failed open, gives a warning.
void Tfrm_adresler::openMail()
{
    const QString address = fieldText(QStringLiteral("EMAIL"));
    if (address.trimmed().isEmpty())
        return;
    const std::optional<QUrl> link = MailLink(address);
    if (!link || !desktop::openMail(link->toString()))
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nE-posta adresi açılamadı: \"") + address.trimmed() + QStringLiteral("\""),
                    msg::Ok, msg::Ok, this);
}

// Opens the typed web address. An empty field does nothing; anything WebLink does not accept, or
// that fails to open, gives the warning about http and https.
void Tfrm_adresler::openWeb()
{
    const QString text = fieldText(QStringLiteral("WWW"));
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QUrl> link = WebLink(text);
    if (!link || !desktop::openUrl(link->toString()))
        msg::dialog(msg::Kind::Warning,
                    QStringLiteral("\r\nYalnızca http ve https ile başlayan web adresleri açılabilir: \"") +
                        text.trimmed() + QStringLiteral("\""),
                    msg::Ok, msg::Ok, this);
}

// Returns nothing when the list is closed or when wholeListOrReport gives no data set.
std::vector<QSqlRecord> Tfrm_adresler::shownAddresses() const
{
    // Every address the search finds, read by a statement of its own.
    std::vector<QSqlRecord> out;
    if (!isListOpen())
        return out;
    if (const std::unique_ptr<SqlDataSet> whole = m_list->wholeListOrReport())
        for (int row = 0; row < whole->rowCount(); ++row)
            out.push_back(whole->record(row));
    return out;
}

// No is the default, so pressing Enter leaves pictures out.
bool Tfrm_adresler::askPictureInReport()
{
    return msg::dialog(msg::Kind::Confirmation,
                       QStringLiteral("\r\nKİŞİ RESMİNİN RAPORDA GÖSTERİLMESİNİ İSTER MİSİNİZ?"), msg::Yes | msg::No,
                       msg::No, this) == msg::Yes;
}

// The three list reports all print every address found. The detail report for the current address
// asks about the picture only when its file exists. The detail report for all addresses asks once,
// before the loop, and the answer applies to each address whose picture file exists.
void Tfrm_adresler::printReport(AddressReport kind)
{
    if (!isListOpen())
        return;
    switch (kind) {
    case AddressReport::Phones:
    case AddressReport::MailAndWeb:
    case AddressReport::Tax:
        RunListReport(AddressListReport(kind, shownAddresses()), printing::Output::Preview, this);
        return;
    case AddressReport::DetailCurrent: {
        if (m_new || m_address.isEmpty())
            return;
        const QSqlRecord a = m_address;
        DetailBlock block = AddressDetailBlock(a);
        const QString picture = a.value(QStringLiteral("RESADI")).toString();
        if (pictures::StoredPictureExists(RESIM_DIZINI, picture) && askPictureInReport())
            block.picture = QImage(pictures::StoredPicturePath(RESIM_DIZINI, picture));
        RunDetailReport({QStringLiteral("Detaylı Rapor ( Aktif Kayıt )"), QStringLiteral("ADRES DEFTERİ"), {block}, true},
                        printing::Output::Preview, this);
        return;
    }
    case AddressReport::DetailAll: {
        KR = askPictureInReport();
        DetailReport r{QStringLiteral("Detaylı Rapor ( Tüm Kayıtlar )"), QStringLiteral("ADRES DEFTERİ"), {}, false};
        for (const QSqlRecord &a : shownAddresses()) {
            DetailBlock block = AddressDetailBlock(a);
            const QString picture = a.value(QStringLiteral("RESADI")).toString();
            if (KR && pictures::StoredPictureExists(RESIM_DIZINI, picture))
                block.picture = QImage(pictures::StoredPicturePath(RESIM_DIZINI, picture));
            r.blocks.push_back(block);
        }
        RunDetailReport(r, printing::Output::Preview, this);
        return;
    }
    }
}
