#include "stock/contacts/frm_adresler.h"

#include "db/db_connection.h"
#include "db/data_tablolar.h"
#include "db/failure_hook.h"
#include "db/sql_dataset.h"
#include "db/program_globals.h"
#include "db/user_rights.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/window_drag.h"
#include "stock/common/frm_picture_prew.h"
#include "stock/common/pictures.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include "platform/filedialogs.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

QPointer<Tfrm_adresler> frm_adresler;

namespace {

// The list shows the addresses whose search column starts with the search
// text; the address being added stays in it until it is saved.
class AddressFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setSearch(int column, const QString &text)
    {
        m_column = column;
        m_text = text;
        invalidateFilter();
    }
    void keepRow(int row)
    {
        m_keep = row;
        invalidateFilter();
    }
    const QString &text() const { return m_text; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_text.isEmpty() || row == m_keep || m_column < 0)
            return true;
        return MatchesSearch(sourceModel()->index(row, m_column, parent).data(Qt::EditRole).toString(), m_text);
    }

private:
    int m_column = -1;
    int m_keep = -1;
    QString m_text;
};

const QColor kFieldColor(231, 224, 209);

void paintField(QWidget *w, bool focused)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, focused ? QColor(Qt::white) : kFieldColor);
    w->setPalette(p);
}

} // namespace

Tfrm_adresler::Tfrm_adresler(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frm_adresler"));
    setWindowTitle(QStringLiteral("Adres Defteri"));
    setFixedSize(760, 530);
    m_addresses = DATA_TABLOLAR ? DATA_TABLOLAR->TADRES : nullptr;
    if (m_addresses) {
        // In the order they were added; a new address comes last.
        m_addresses->SortColumn = QStringLiteral("SN");
        m_addresses->setFieldTitle(QStringLiteral("ADI_SOYADI"), QStringLiteral("ADI SOYADI"));
    }
    buildControls();
    qApp->installEventFilter(this);
}

Tfrm_adresler::~Tfrm_adresler()
{
    if (frm_adresler == this)
        frm_adresler = nullptr;
}

void Tfrm_adresler::buildControls()
{
    QStyle *s = style();
    const auto tool = [](QWidget *parent, const char *name, const QString &text, const QString &hint,
                             const QIcon &icon, const QRect &r) {
        auto *b = ui::place<QToolButton>(parent, name, r);
        b->setText(text);
        b->setToolTip(hint.isEmpty() ? text : hint);
        b->setIcon(icon);
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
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
    connect(btnSAlani, &QToolButton::clicked, this,
            [this] { SAlani->popup(btnSAlani->mapToGlobal(QPoint(0, btnSAlani->height()))); });
    connect(btnYeniSorgu, &QToolButton::clicked, this, &Tfrm_adresler::newSearch);
    connect(edtAra, &QLineEdit::textChanged, this, &Tfrm_adresler::applyFilter);

    m_filter = new AddressFilter(this);
    grdAdresler = ui::make<QTableView>(list, "grdAdresler");
    grdAdresler->setGeometry(6, 50, 224, 418);
    grdAdresler->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAdresler->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAdresler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAdresler->verticalHeader()->hide();
    grdAdresler->verticalHeader()->setDefaultSectionSize(grdAdresler->fontMetrics().height() + 6);
    grdAdresler->horizontalHeader()->setStretchLastSection(true);
    if (m_addresses) {
        m_filter->setSourceModel(m_addresses->model());
        grdAdresler->setModel(m_filter);
        connect(m_addresses, &SqlDataSet::afterOpen, this, [this] {
            // Only the name is listed.
            const QSqlRecord r = m_addresses->columns();
            for (int c = 0; c < m_filter->columnCount(); ++c)
                grdAdresler->setColumnHidden(c, c >= r.count() || r.fieldName(c).compare(QStringLiteral("ADI_SOYADI"),
                                                                                         Qt::CaseInsensitive) != 0);
            applyFilter();
        });
        connect(grdAdresler->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    if (!m_loading && current.isValid())
                        moveToListRow(current.row());
                });
    }

    // The fields of the current address.
    auto *data = ui::place<QWidget>(this, "pnlBilgi", QRect(246, 52, 510, 474));
    const auto caption = [data](const char *name, const QString &text, const QRect &r) {
        return ui::place<QLabel>(data, name, r, text);
    };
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
    imgResim->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imgResim, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuResim->popup(imgResim->mapToGlobal(at)); });
    imgResim->installEventFilter(this);

    connect(btnYeni, &QToolButton::clicked, this, &Tfrm_adresler::newAddress);
    connect(btnKaydet, &QToolButton::clicked, this, [this] { saveAddress(); });
    connect(btnIlk, &QToolButton::clicked, this, [this] { moveToListRow(0); });
    connect(btnOnceki, &QToolButton::clicked, this, [this] { moveToListRow(listRow() - 1); });
    connect(btnSonraki, &QToolButton::clicked, this, [this] { moveToListRow(listRow() + 1); });
    connect(btnSon, &QToolButton::clicked, this, [this] { moveToListRow(shownCount() - 1); });
    connect(btnSil, &QToolButton::clicked, this, &Tfrm_adresler::deleteAddress);
    connect(btnIptal, &QToolButton::clicked, this, &Tfrm_adresler::cancelChanges);
    connect(btnGeriDon, &QToolButton::clicked, this, &QWidget::close);

    QList<QWidget *> handles{bar, list, data};
    handles << labels;
    for (QWidget *h : handles)
        EnableWindowDrag(this, {h});
}

QWidget *Tfrm_adresler::field(const QString &column) const
{
    const auto it = m_fields.find(column);
    return it == m_fields.end() ? nullptr : it->second;
}

QString Tfrm_adresler::fieldText(const QString &column) const
{
    QWidget *w = field(column);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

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

void Tfrm_adresler::showEvent(QShowEvent *event)
{
    if (SALAN.isEmpty())
        SALAN = SearchPrefix(QStringLiteral("ADI_SOYADI"));
    RESIM_DIZINI = pictures::AddressPictureDir();
    // The default folder is made at once, one named in the settings when a
    // picture is added.
    if (RESIM_DIZINI == ProgramGlobals::AppDir + QStringLiteral("resimler/adresdef/"))
        pictures::EnsureFolder(RESIM_DIZINI);
    mnuResim->findChild<QAction *>(QStringLiteral("ResmiOtomatikSigdir1"))->setChecked(pictures::AddressPictureFit());
    applyFit();
    if (m_addresses && !m_addresses->isOpen()) {
        try {
            m_addresses->open();
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("TADRES"), e.message(), e.statement());
        }
        m_new = false;
        m_row = m_addresses->isOpen() ? m_addresses->currentRow() : -1;
        applyFilter();
    }
    updateButtons();
    QWidget::showEvent(event);
    edtAra->setFocus();
}

void Tfrm_adresler::closeEvent(QCloseEvent *event)
{
    // Typed changes go only when the user says so; an empty new address
    // goes without a word.
    if (m_addresses && m_addresses->isOpen() && m_modified) {
        switch (msg::dialog(msg::Kind::Confirmation, QStringLiteral("\r\nDeğişiklikler kaydedilsin mi?"),
                            msg::Yes | msg::No | msg::Cancel, msg::Yes, this)) {
        case msg::Yes:
            if (!saveAddress()) {
                event->ignore();
                return;
            }
            break;
        case msg::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    if (m_addresses) {
        dropPending();
        m_addresses->close();
    }
    m_row = -1;
    m_new = m_modified = false;
    QWidget::closeEvent(event);
}

void Tfrm_adresler::dropPending()
{
    // The list reacts to the dropped row; it must not move the window then.
    const bool loading = m_loading;
    m_loading = true;
    m_addresses->cancel();
    m_loading = loading;
}

void Tfrm_adresler::updateButtons()
{
    const TFormRights &rights = FormRightsTable[RightsForm::frm_adresler];
    const bool open = m_addresses && m_addresses->isOpen();
    btnYeni->setEnabled(open && rights.Insx);
    btnSil->setEnabled(open && rights.Delx);
    updatePictureCommands();
}

void Tfrm_adresler::updatePictureCommands()
{
    const bool change = m_addresses && m_addresses->isOpen() && FormRightsTable[RightsForm::frm_adresler].Updx;
    btnResimEkle->setEnabled(change);
    btnResimTemizle->setEnabled(change);
    mnuResim->findChild<QAction *>(QStringLiteral("ResimYukle1"))->setEnabled(change);
    mnuResim->findChild<QAction *>(QStringLiteral("ResimTemizle1"))->setEnabled(change);
}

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

void Tfrm_adresler::applyFilter()
{
    if (!m_addresses)
        return;
    auto *f = static_cast<AddressFilter *>(m_filter);
    const QString column = SearchColumnOf(SALAN);
    const int source = m_addresses->columns().indexOf(column);
    // The address being written stays in the list until it is saved.
    const bool editing = m_new || m_modified;
    f->keepRow(editing ? m_row : -1);
    f->setSearch(source, edtAra->text());
    if (editing) {
        selectInList();
        return;
    }
    // A new search starts at the first address it finds.
    m_row = shownCount() > 0 ? m_filter->mapToSource(m_filter->index(0, 0)).row() : -1;
    showAddress();
}

void Tfrm_adresler::newSearch()
{
    edtAra->clear();
    applyFilter();
    edtAra->setFocus();
}

void Tfrm_adresler::chooseSearchColumn(const QString &column)
{
    SALAN = SearchPrefix(column);
    // The list follows the new column with the next change of the search text.
    edtAra->setFocus();
}

int Tfrm_adresler::shownCount() const
{
    return m_filter ? m_filter->rowCount() : 0;
}

int Tfrm_adresler::listRow() const
{
    if (!m_addresses || m_row < 0 || !m_addresses->isOpen())
        return -1;
    return m_filter->mapFromSource(m_addresses->model()->index(m_row, 0)).row();
}

void Tfrm_adresler::selectInList()
{
    m_loading = true;
    const int row = listRow();
    if (row >= 0)
        grdAdresler->selectRow(row);
    else
        grdAdresler->clearSelection();
    m_loading = false;
}

void Tfrm_adresler::showAddress()
{
    m_loading = true;
    const bool has = m_addresses && m_addresses->isOpen() && m_row >= 0 && m_row < m_addresses->rowCount();
    for (const auto &[column, w] : m_fields) {
        const QString text = has ? m_addresses->value(m_row, column).toString() : QString();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(text);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setPlainText(text);
        w->setEnabled(has);
    }
    m_modified = false;
    m_loading = false;
    if (has)
        m_addresses->setCurrentRow(m_row);
    selectInList();
    RESIM_YUKLE();
}

void Tfrm_adresler::RESIM_YUKLE()
{
    imgResim->setPixmap(QPixmap());
    imgResim->setText(QStringLiteral("Resim Yüklenmemiş"));
    m_shownPicture.clear();
    m_picture = QImage();
    if (!m_addresses || !m_addresses->isOpen() || m_row < 0)
        return;
    const QString name = m_addresses->value(m_row, QStringLiteral("RESADI")).toString();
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

void Tfrm_adresler::toggleFit()
{
    mnuResim->findChild<QAction *>(QStringLiteral("ResmiOtomatikSigdir1"))->trigger();
}

bool Tfrm_adresler::writePictureName(const QString &name)
{
    try {
        if (!m_addresses->setValue(m_row, QStringLiteral("RESADI"), name))
            throw DbError(QStringLiteral("Resim adı yazılamadı."), m_addresses->TableName);
        m_addresses->post();
        return true;
    } catch (const DbError &e) {
        dropPending();
        ReportSqlFailure(QStringLiteral("RESADI"), e.message(), e.statement());
        return false;
    }
}

void Tfrm_adresler::addPicture()
{
    if (!btnResimEkle->isEnabled() || !FormRightsTable[RightsForm::frm_adresler].Updx)
        return;
    if (!pictures::EnsureFolder(RESIM_DIZINI)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim klasörü oluşturulamadı:\r\n") + RESIM_DIZINI, msg::Ok,
                    msg::Ok, this);
        return;
    }
    if (!m_addresses || shownCount() == 0 || m_row < 0)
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
    const std::int32_t sn = m_addresses->value(m_row, QStringLiteral("SN")).toInt();
    const QString name = pictures::AddressPictureName(sn, QDateTime::currentDateTime(), file);
    if (name.size() > 40 || !pictures::IsBareFileName(name)) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim dosyasının adı kullanılamıyor:\r\n") + file, msg::Ok,
                    msg::Ok, this);
        return;
    }
    const QString target = RESIM_DIZINI + name;
    pictures::StagedCopy copy;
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
    const QString previous = m_addresses->value(m_row, QStringLiteral("RESADI")).toString();
    if (!writePictureName(name))
        return; // the staged copy goes when it leaves scope
    if (copy.staged() && !copy.commit()) {
        // The row must not name a file that is not there.
        writePictureName(previous);
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nResim kopyalanamadı:\r\n") + copy.error(), msg::Ok, msg::Ok,
                    this);
    }
    showAddress();
}

void Tfrm_adresler::removePicture()
{
    if (!btnResimTemizle->isEnabled() || !FormRightsTable[RightsForm::frm_adresler].Updx)
        return;
    if (!m_addresses || shownCount() == 0 || m_row < 0)
        return;
    if (m_new) {
        msg::dialog(msg::Kind::Warning, QStringLiteral("\r\nŞuan yeni kayıt modundasınız..."), msg::Ok, msg::Ok, this);
        return;
    }
    const QString name = m_addresses->value(m_row, QStringLiteral("RESADI")).toString();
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
    pictures::RemovePicture(RESIM_DIZINI, name);
    showAddress();
}

void Tfrm_adresler::showPictureFullSize()
{
    const QString name = m_addresses && m_row >= 0 ? m_addresses->value(m_row, QStringLiteral("RESADI")).toString()
                                                   : QString();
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

int Tfrm_adresler::rowOfKey(int sn) const
{
    for (int row = 0; row < m_addresses->rowCount(); ++row)
        if (m_addresses->value(row, QStringLiteral("SN")).toInt() == sn)
            return row;
    return -1;
}

int Tfrm_adresler::lastRowByKey() const
{
    int best = -1, bestKey = 0;
    for (int row = 0; row < m_addresses->rowCount(); ++row) {
        const QVariant key = m_addresses->value(row, QStringLiteral("SN"));
        if (!key.isNull() && (best < 0 || key.toInt() > bestKey)) {
            best = row;
            bestKey = key.toInt();
        }
    }
    return best;
}

void Tfrm_adresler::moveToListRow(int row)
{
    if (!m_addresses || !m_addresses->isOpen() || shownCount() == 0)
        return;
    // An address added and left empty is dropped before any move, the
    // move to itself (the last row) too; it is the list's last row, so
    // the rows before it keep their places.
    if (m_new && !m_modified) {
        cancelChanges();
        if (shownCount() == 0)
            return;
    }
    row = std::clamp(row, 0, shownCount() - 1);
    const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
    if (source != m_row) {
        const QVariant target = m_addresses->value(source, QStringLiteral("SN"));
        if ((m_new || m_modified) && !saveAddress()) {
            selectInList();
            return;
        }
        m_row = target.isNull() ? source : rowOfKey(target.toInt());
        showAddress();
    }
    if (QWidget *name = field(QStringLiteral("ADI_SOYADI")))
        name->setFocus();
}

void Tfrm_adresler::newAddress()
{
    if (!btnYeni->isEnabled() || !m_addresses || !m_addresses->isOpen())
        return;
    if (m_new && !m_modified)
        return; // an empty new address is on screen already
    if ((m_new || m_modified) && !saveAddress())
        return;
    field(QStringLiteral("ADI_SOYADI"))->setFocus();
    const int row = m_addresses->append();
    if (row < 0)
        return;
    m_row = row;
    m_new = true;
    static_cast<AddressFilter *>(m_filter)->keepRow(row);
    showAddress();
    field(QStringLiteral("ADI_SOYADI"))->setFocus();
}

bool Tfrm_adresler::saveAddress()
{
    if (!m_addresses || !m_addresses->isOpen() || m_row < 0)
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
    const QString name = fieldText(QStringLiteral("ADI_SOYADI")).trimmed();
    if (name.isEmpty()) {
        msg::dialog(msg::Kind::Error, QStringLiteral("KAYDIN ADI-SOYADI BÖLÜMÜNÜ GİRERSENİZ DAHA İYİ OLUR."), msg::Ok,
                    msg::Ok, this);
        field(QStringLiteral("ADI_SOYADI"))->setFocus();
        return false;
    }
    const int row = m_row;
    const QVariant key = m_addresses->value(row, QStringLiteral("SN"));
    try {
        for (const AddressField &f : AddressFields()) {
            const QString column = QString::fromLatin1(f.column);
            const QString text = column == QLatin1String("ADI_SOYADI") ? name : fieldText(column);
            if (!m_addresses->setValue(row, column, FitText(text, f.size)))
                throw DbError(QStringLiteral("Adres yazılamadı."), m_addresses->TableName);
        }
        m_addresses->post();
    } catch (const DbError &e) {
        // What was typed stays on screen; only the table's copy is undone.
        dropPending();
        if (m_new) {
            m_row = m_addresses->append();
            static_cast<AddressFilter *>(m_filter)->keepRow(m_row);
        }
        ReportSqlFailure(QStringLiteral("Kaydet"), e.message(), e.statement());
        return false;
    }
    m_row = key.isNull() ? lastRowByKey() : rowOfKey(key.toInt());
    m_new = false;
    static_cast<AddressFilter *>(m_filter)->keepRow(-1);
    showAddress();
    return true;
}

void Tfrm_adresler::cancelChanges()
{
    if (!m_addresses || !m_addresses->isOpen())
        return;
    dropPending();
    if (m_new) {
        m_new = false;
        static_cast<AddressFilter *>(m_filter)->keepRow(-1);
        m_row = shownCount() > 0 ? m_filter->mapToSource(m_filter->index(shownCount() - 1, 0)).row() : -1;
    }
    showAddress();
}

void Tfrm_adresler::deleteAddress()
{
    if (!btnSil->isEnabled() || !FormRightsTable[RightsForm::frm_adresler].Delx || !m_addresses ||
        !m_addresses->isOpen())
        return;
    btnSil->setFocus();
    if (m_row < 0 || shownCount() == 0)
        return;
    if (msg::box(QStringLiteral("DİKKAT"), QStringLiteral("AKTİF KAYIT SİLİNECEK. ONAYLIYOR MUSUNUZ?"),
                 msg::Icon::Warning, msg::Yes | msg::No, msg::No, this) != msg::Yes)
        return;
    if (m_new) {
        cancelChanges();
    } else {
        const int listed = listRow();
        try {
            dropPending();
            m_addresses->deleteRow(m_row);
        } catch (const DbError &e) {
            ReportSqlFailure(QStringLiteral("Sil"), e.message(), e.statement());
        }
        const int count = shownCount();
        m_row = count > 0 ? m_filter->mapToSource(m_filter->index(std::min(listed, count - 1), 0)).row() : -1;
        showAddress();
    }
    if (QWidget *name = field(QStringLiteral("ADI_SOYADI")))
        name->setFocus();
}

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

std::vector<QSqlRecord> Tfrm_adresler::shownAddresses() const
{
    std::vector<QSqlRecord> out;
    for (int row = 0; row < shownCount(); ++row) {
        const int source = m_filter->mapToSource(m_filter->index(row, 0)).row();
        const QSqlRecord r = m_addresses->record(source);
        if (!r.value(QStringLiteral("SN")).isNull())
            out.push_back(r);
    }
    return out;
}

bool Tfrm_adresler::askPictureInReport()
{
    return msg::dialog(msg::Kind::Confirmation,
                       QStringLiteral("\r\nKİŞİ RESMİNİN RAPORDA GÖSTERİLMESİNİ İSTER MİSİNİZ?"), msg::Yes | msg::No,
                       msg::No, this) == msg::Yes;
}

void Tfrm_adresler::printReport(AddressReport kind)
{
    if (!m_addresses || !m_addresses->isOpen())
        return;
    switch (kind) {
    case AddressReport::Phones:
    case AddressReport::MailAndWeb:
    case AddressReport::Tax:
        RunListReport(AddressListReport(kind, shownAddresses()), printing::Output::Preview, this);
        return;
    case AddressReport::DetailCurrent: {
        if (m_row < 0 || m_new)
            return;
        const QSqlRecord a = m_addresses->record(m_row);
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
