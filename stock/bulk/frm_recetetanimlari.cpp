/*
 * Runs the recipe window: the recipe names on the left and the components of the current recipe on
 * the right, with the recipes:: routines for every change. reload refills the recipe grid and
 * keeps the selection by id, then showComponents refills m_components and the second grid; the
 * same m_components is what chosenComponents hands to a caller. In select mode (rsec) the bottom
 * panel is shown, F3 or "Reçete Seç" sets drm and accepts, and recipeCount gives the multiplier.
 * Each opening resets the panel, the rights, the count and drm. done clears rsec, so the next
 * opening without it is plain management.
 */
#include "stock/bulk/frm_recetetanimlari.h"

#include "common/input_prompt.h"
#include "db/user_rights.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"
#include "shell/widgets/fixed_edit.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QPointer<TreceteTanimlari> receteTanimlari;

// Made on first use with no parent; the QPointer turns null if the window is deleted, so the next
// call builds a new one.
TreceteTanimlari *RecipeWindow()
{
    if (!receteTanimlari)
        receteTanimlari = new TreceteTanimlari;
    return receteTanimlari;
}

namespace {

const QString kTitle = QStringLiteral("Dikkat");

void warn(const QString &text, QWidget *parent, msg::Icon icon = msg::Icon::Warning)
{
    msg::box(kTitle, text, icon, msg::Ok, msg::Ok, parent);
}

bool ask(const QString &text, QWidget *parent)
{
    return msg::box(kTitle, text, msg::Icon::Warning, msg::Yes | msg::No, msg::No, parent) == msg::Yes;
}

// Rows are read-only and selected one at a time, so currentRow is the single row every action
// works on.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &titles)
{
    auto *g = ui::make<QTableWidget>(parent, name);
    g->setColumnCount(static_cast<int>(titles.size()));
    g->setHorizontalHeaderLabels(titles);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Auto-default is off so Enter in the search box or the count box never clicks one of these
// buttons.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint = {})
{
    auto *b = ui::make<QPushButton>(parent, name, caption);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TreceteTanimlari::TreceteTanimlari(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("receteTanimlari"));
    setWindowTitle(QStringLiteral("Reçeteler"));
    resize(760, 460);

    auto *tools = new QHBoxLayout;
    btnYeniRecete = button(this, "btnYeniRecete", QStringLiteral("Yeni Reçete"));
    btnReceteDuzelt = button(this, "btnReceteDuzelt", QStringLiteral("Reçete Düzelt"));
    btnReceteSil = button(this, "btnReceteSil", QStringLiteral("Reçete Sil"));
    btnStokEkle = button(this, "btnStokEkle", QStringLiteral("Stok Ekle"), QStringLiteral("F1: Stok Seç"));
    btnStokCikart = button(this, "btnStokCikart", QStringLiteral("Stok Çıkart"));
    for (QPushButton *b : {btnYeniRecete, btnReceteDuzelt, btnReceteSil, btnStokEkle, btnStokCikart})
        tools->addWidget(b);
    tools->addStretch();

    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Edit1->setMaxLength(50);
    wwDBGrid1 = grid(this, "wwDBGrid1", {QStringLiteral("Reçete")});
    wwDBGrid2 = grid(this, "wwDBGrid2", {QStringLiteral("Stok No"), QStringLiteral("Cinsi"), QStringLiteral("Grubu"),
                                         QStringLiteral("Miktarı")});

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tanımlı Reçeteler :"), this));
    left->addWidget(Edit1);
    left->addWidget(wwDBGrid1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Aktif Reçeteye Ait Ürünler :"), this));
    right->addWidget(wwDBGrid2);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);

    ToolButton8 = ui::make<QWidget>(this, "ToolButton8");
    auto *select = new QHBoxLayout(ToolButton8);
    btnReceteSec = button(ToolButton8, "btnReceteSec", QStringLiteral("Reçete Seç"), QStringLiteral("F3: Reçete Seç"));
    btnVazgec = button(ToolButton8, "btnVazgec", QStringLiteral("Vazgeç"), QStringLiteral("F12: Vazgeç"));
    miktar = ui::make<FixedEdit>(ToolButton8, "miktar");
    // The count is kept as a Fixed value and shown with two decimals, negatives with a leading
    // minus.
    miktar->setDisplayMask(QStringLiteral(",0.00;-,0.00"));
    miktar->setToolTip(QStringLiteral("Reçete Miktarı * Miktar"));
    btnArti = button(ToolButton8, "btnArti", QStringLiteral("+"));
    btnEksi = button(ToolButton8, "btnEksi", QStringLiteral("-"));
    select->addWidget(btnReceteSec);
    select->addWidget(btnVazgec);
    select->addStretch();
    select->addWidget(new QLabel(QStringLiteral("Miktar :"), ToolButton8));
    select->addWidget(miktar);
    select->addWidget(btnArti);
    select->addWidget(btnEksi);

    auto *main = new QVBoxLayout(this);
    main->addLayout(tools);
    main->addLayout(lists);
    main->addWidget(ToolButton8);

    connect(btnYeniRecete, &QPushButton::clicked, this, &TreceteTanimlari::newRecipe);
    connect(btnReceteDuzelt, &QPushButton::clicked, this, &TreceteTanimlari::renameRecipe);
    connect(wwDBGrid1, &QTableWidget::cellDoubleClicked, this, &TreceteTanimlari::renameRecipe);
    connect(btnReceteSil, &QPushButton::clicked, this, &TreceteTanimlari::deleteRecipe);
    connect(btnStokEkle, &QPushButton::clicked, this, &TreceteTanimlari::addStock);
    connect(btnStokCikart, &QPushButton::clicked, this, &TreceteTanimlari::removeStock);
    connect(btnReceteSec, &QPushButton::clicked, this, &TreceteTanimlari::chooseRecipe);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // Each step is kFixedScale, the value the count is reset to at every opening.
    connect(btnArti, &QPushButton::clicked, this, [this] { miktar->stepBy(kFixedScale); });
    connect(btnEksi, &QPushButton::clicked, this, [this] { miktar->stepBy(-kFixedScale); });
    connect(Edit1, &QLineEdit::textChanged, this, &TreceteTanimlari::search);
    // The cell arguments are dropped; showComponents reads the current row itself.
    connect(wwDBGrid1, &QTableWidget::currentCellChanged, this, [this] { showComponents(); });
}

Fixed TreceteTanimlari::recipeCount() const
{
    return miktar->value();
}

int TreceteTanimlari::currentRecipe() const
{
    const int row = wwDBGrid1->currentRow();
    // A row outside m_recipes counts as none (-1), so callers can index m_recipes only after this
    // check.
    return row >= 0 && row < m_recipes.size() ? row : -1;
}

void TreceteTanimlari::reload(int keepId)
{
    const int current = currentRecipe();
    // The id to reselect is read before list() replaces m_recipes: keepId when given, else the
    // current recipe's id, else 0. After a delete nothing is passed, so the deleted id is not
    // found and the first row is selected.
    const int id = keepId ? keepId : (current >= 0 ? m_recipes[current].id : 0);
    // A failed read shows empty grids instead of the rows of the previous read.
    if (!recipes::list(m_recipes))
        m_recipes.clear();
    // Signals are blocked so filling the grid does not run showComponents once per row; it runs
    // once below.
    const QSignalBlocker block(wwDBGrid1);
    wwDBGrid1->setRowCount(static_cast<int>(m_recipes.size()));
    // With no match for the id the first row is chosen; with no recipes no row is current.
    int select = m_recipes.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_recipes.size(); ++i) {
        wwDBGrid1->setItem(i, 0, new QTableWidgetItem(m_recipes[i].name));
        if (m_recipes[i].id == id)
            select = i;
    }
    wwDBGrid1->setCurrentCell(select, 0);
    showComponents();
}

void TreceteTanimlari::showComponents()
{
    // Cleared first, so with no current recipe, or with a failed read, the grid and
    // chosenComponents are both empty.
    m_components.clear();
    const int row = currentRecipe();
    if (row >= 0 && !recipes::components(m_recipes[row].id, m_components))
        m_components.clear();
    wwDBGrid2->setRowCount(static_cast<int>(m_components.size()));
    for (int i = 0; i < m_components.size(); ++i) {
        const recipes::Component &c = m_components[i];
        wwDBGrid2->setItem(i, 0, new QTableWidgetItem(c.code));
        wwDBGrid2->setItem(i, 1, new QTableWidgetItem(c.name));
        wwDBGrid2->setItem(i, 2, new QTableWidgetItem(c.group));
        // Quantities are right-aligned and shown with thousands grouping.
        auto *qty = new QTableWidgetItem(formatMask(QStringLiteral("#,###0.###"), c.quantity));
        qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wwDBGrid2->setItem(i, 3, qty);
    }
    if (!m_components.isEmpty())
        wwDBGrid2->setCurrentCell(0, 0);
}

// The guard every recipe action uses before it indexes m_recipes through currentRecipe(); it warns
// and returns true when no row is current.
bool TreceteTanimlari::noRecipes()
{
    if (currentRecipe() >= 0)
        return false;
    warn(QStringLiteral("\r\nTanımlı hiçbir reçete kaydı yok."), this);
    return true;
}

bool TreceteTanimlari::mayEdit() const
{
    // The definitions right that opens this window from the menu.
    return FormRightsTable[RightsForm::tanimlar].Enterx;
}

void TreceteTanimlari::newRecipe()
{
    if (!mayEdit())
        return;
    QString name;
    if (!InputPromptDialog(QStringLiteral("Yeni Reçete"), QStringLiteral("Tanımlanacak reçete adını giriniz."), name))
        return;
    // The typed name is only rejected here when recipeName gives an empty result; the name passed
    // to add is the one typed.
    if (recipes::recipeName(name).isEmpty())
        return;
    std::int32_t id = 0;
    // Every Result value has its case; a failure shows nothing and leaves the list as it is.
    switch (recipes::add(name, &id)) {
    case recipes::Result::Duplicate:
        warn(QStringLiteral("\r\nGirdiğiniz reçete tanımlı!"), this);
        return;
    case recipes::Result::Failed:
        return;
    case recipes::Result::Ok:
        // The new id is passed so the new recipe becomes the current row.
        reload(id);
        return;
    }
}

void TreceteTanimlari::renameRecipe()
{
    if (!mayEdit() || noRecipes())
        return;
    // A copy, since reload replaces m_recipes while r is still used.
    const recipes::Recipe r = m_recipes[currentRecipe()];
    QString name = r.name;
    if (!InputPromptDialog(QStringLiteral("Reçete Düzelt"), QStringLiteral("Yeni reçete adını giriniz."), name))
        return;
    if (recipes::recipeName(name).isEmpty())
        return;
    // Only a duplicate name is reported; on any outcome the list is reread and the same recipe
    // stays selected.
    if (recipes::rename(r.id, name) == recipes::Result::Duplicate)
        warn(QStringLiteral("\r\nGirdiğiniz reçete tanımlı!"), this);
    reload(r.id);
}

void TreceteTanimlari::deleteRecipe()
{
    if (!mayEdit() || noRecipes())
        return;
    // m_components holds the current recipe's components, so a recipe with any component is
    // refused before the question is asked.
    if (!m_components.isEmpty()) {
        warn(QStringLiteral("\r\nTanımlı reçeteye bağlı stok mevcut. reçeteyi silebilmek için bağlı kayıtları siliniz."),
             this);
        return;
    }
    if (!ask(QStringLiteral("\r\nAktif Reçete kaydı silinecek.\r\n\r\nİşleme devam edilsin mi?"), this))
        return;
    const std::int32_t id = m_recipes[currentRecipe()].id;
    // A Duplicate result from remove shows the same message about linked stock.
    if (recipes::remove(id) == recipes::Result::Duplicate)
        warn(QStringLiteral("\r\nTanımlı reçeteye bağlı stok mevcut. reçeteyi silebilmek için bağlı kayıtları siliniz."),
             this);
    // No id is kept: after a delete the first row is selected, after a refused delete the recipe
    // stays current.
    reload();
}

void TreceteTanimlari::addStock()
{
    if (!mayEdit() || noRecipes())
        return;
    const std::int32_t id = m_recipes[currentRecipe()].id;
    // The picker is shared; StokSecimOK tells whether a stock was chosen and is read only after
    // the modal run ends.
    Tstok_sorgulama_listesi *picker = StockPicker();
    modal::exec(picker);
    if (!StokSecimOK)
        return;
    // The component is added with the picker's OTOSN and MIKTAR.
    switch (recipes::addComponent(id, picker->stokvalues.OTOSN, picker->stokvalues.MIKTAR)) {
    case recipes::Result::Duplicate:
        warn(QStringLiteral("\r\nAktif reçete için seçtiğiniz stok daha önceden seçilmiş."), this,
             msg::Icon::Information);
        return;
    case recipes::Result::Failed:
        warn(QStringLiteral("\r\nİşlem başarısız!"), this);
        return;
    case recipes::Result::Ok:
        showComponents();
        return;
    }
}

void TreceteTanimlari::removeStock()
{
    const int row = wwDBGrid2->currentRow();
    // The row is checked against m_components, the list the second grid was filled from.
    if (!mayEdit() || row < 0 || row >= m_components.size())
        return;
    if (!ask(QStringLiteral("\r\nAktif Stok Kaydı Aktif reçete Kaydından çıkartılacak.\r\n\r\nİşleme devam edilsin mi?"),
             this))
        return;
    if (!recipes::removeComponent(m_components[row].rid))
        warn(QStringLiteral("\r\nİşlem başarısız!"), this);
    showComponents();
}

void TreceteTanimlari::chooseRecipe()
{
    // The panel is shown only in select mode, so F3 in plain management does nothing.
    if (!ToolButton8->isVisibleTo(this))
        return;
    if (noRecipes())
        return;
    // A recipe with no components has nothing to expand, so it cannot be chosen.
    if (m_components.isEmpty()) {
        warn(QStringLiteral("\r\nSeçtiğiniz reçeteye bağlı stok yok. Önce reçeteye stok ekleyiniz."), this);
        return;
    }
    // drm is set before accept so the caller sees it once exec returns.
    drm = true;
    accept();
}

void TreceteTanimlari::search(const QString &text)
{
    // No match leaves the current row where it was.
    const int row = recipes::findByName(m_recipes, text);
    if (row >= 0)
        wwDBGrid1->setCurrentCell(row, 0);
}

void TreceteTanimlari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Everything below runs only for a showing that isQueued as an opening, not for every show
    // event.
    if (!showing::isOpening(this, event))
        return;
    // rsec decides whether the select panel, and so choosing a recipe, is available this time.
    ToolButton8->setVisible(rsec);
    // Without the right the five editing buttons are disabled; selecting a recipe stays possible.
    const bool edit = mayEdit();
    for (QPushButton *b : {btnYeniRecete, btnReceteDuzelt, btnReceteSil, btnStokEkle, btnStokCikart})
        b->setEnabled(edit);
    // The count starts again at kFixedScale and drm is cleared, so an earlier choice never carries
    // over.
    miktar->setValue(kFixedScale);
    drm = false;
    reload();
}

void TreceteTanimlari::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        addStock();
        return;
    case Qt::Key_F3:
        chooseRecipe();
        return;
    case Qt::Key_F12:
        reject();
        return;
    // Escape clears the search box instead of closing the dialog.
    case Qt::Key_Escape:
        Edit1->clear();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TreceteTanimlari::done(int result)
{
    // Cleared on every close, accepted or not; a caller that wants select mode sets rsec again
    // before each opening.
    rsec = false;
    QDialog::done(result);
}
