// Every top-level window of both programs, opened as the program opens it:
// keys go into its fields (and its grid) through the focus widget, then the
// window is minimised and restored, and a kept window is asked for again by
// its command while minimised. Whatever the user typed is still there.
#include "support/db_fixture.h"
#include "support/xlsx_writer.h"

#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/login_checks.h"
#include "db/program_globals.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "db/user_rights.h"
#include "label/frm_barform.h"
#include "label/label_group.h"
#include "platform/appdirs.h"
#include "platform/desktop.h"
#include "platform/filedialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "shell/depora_startup.h"
#include "shell/frm_acilis.h"
#include "shell/frm_anasayfa.h"
#include "shell/frm_error_form.h"
#include "shell/frm_first_start.h"
#include "shell/frm_islem_yapiliyordurlan.h"
#include "shell/frm_islem_yapiliyordurlan2.h"
#include "shell/frm_sifreyigirin.h"
#include "shell/frm_tekli_mesaj.h"
#include "shell/settings.h"
#include "stock/bulk/frm_yeni_hizli_hareket.h"
#include "stock/bulk/lines_model.h"
#include "stock/common/frm_bilgiliste.h"
#include "stock/common/frm_picture_prew.h"
#include "stock/common/frm_tarih_secimi_3.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/movements/frm_yeni_stok_hareketi.h"
#include "stock/contacts/frm_listelenen_iletiler.h"
#include "stock/stock_windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <map>
#include <set>

using namespace ProgramGlobals;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool ofClass(const QObject *o, const char *className)
{
    return qstrcmp(o->metaObject()->className(), className) == 0;
}

// The messages of the running case; steps queue their answers here.
msg::Recorder *answers = nullptr;

// ------------------------------------------------------------ what a window shows

// A widget's place in its window: names where it has one, the class and the
// place among its siblings where not.
QString pathOf(const QWidget *w, const QWidget *window)
{
    QStringList parts;
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        QString part = p->objectName();
        if (part.isEmpty()) {
            const QObject *parent = p->parent();
            const int index = parent ? int(parent->children().indexOf(const_cast<QWidget *>(p))) : 0;
            part = QString::fromLatin1(p->metaObject()->className()) + u'#' + QString::number(index);
        }
        parts.prepend(part);
    }
    return parts.join(u'/');
}

// Everything a user set in a window or could see change: texts and values of
// the fields, choices, check marks, pages, the cells and the current cell of
// the grids, labels, what is enabled or hidden, the menu items' state, the
// caption and the field that holds the focus.
QStringList snapshot(QWidget *window)
{
    QStringList out;
    out << QStringLiteral("title=") + window->windowTitle();
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (w->window() != window)
            continue; // a popup or another window of its own
        const QString at = pathOf(w, window) + u' ';
        // A tool bar hides what does not fit: that is its layout, not the window's state.
        const bool laidOut = qobject_cast<QToolBar *>(w->parentWidget());
        out << at + QStringLiteral("enabled=%1 hidden=%2").arg(w->isEnabled()).arg(!laidOut && w->isHidden());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            out << at + QStringLiteral("text=") + e->text();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            out << at + QStringLiteral("value=") + s->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            out << at + QStringLiteral("choice=%1:%2 of %3").arg(c->currentIndex()).arg(c->currentText()).arg(c->count());
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            out << at + QStringLiteral("text=") + t->toPlainText();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            out << at + QStringLiteral("text=") + t->toPlainText();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << at + QStringLiteral("caption=%1 checked=%2").arg(b->text()).arg(b->isChecked());
        else if (auto *l = qobject_cast<QLabel *>(w))
            out << at + QStringLiteral("label=") + l->text();
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            out << at + QStringLiteral("page=%1").arg(tabs->currentIndex());
        else if (auto *stack = qobject_cast<QStackedWidget *>(w))
            out << at + QStringLiteral("page=%1").arg(stack->currentIndex());
        else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model() && !qobject_cast<QHeaderView *>(w)) {
            const QAbstractItemModel *m = v->model();
            const QModelIndex root = v->rootIndex();
            out << at + QStringLiteral("rows=%1 current=%2,%3")
                            .arg(m->rowCount(root))
                            .arg(v->currentIndex().row())
                            .arg(v->currentIndex().column());
            for (int r = 0; r < std::min(m->rowCount(root), 40); ++r) {
                QStringList cells;
                for (int c = 0; c < std::min(m->columnCount(root), 30); ++c)
                    cells << m->index(r, c, root).data().toString();
                out << at + QStringLiteral("row %1: ").arg(r) + cells.join(u'|');
            }
        }
    }
    for (QAction *a : window->findChildren<QAction *>())
        if (!a->objectName().isEmpty())
            out << QStringLiteral("action ") + a->objectName() +
                       QStringLiteral(" enabled=%1 visible=%2 checked=%3")
                           .arg(a->isEnabled())
                           .arg(a->isVisible())
                           .arg(a->isChecked());
    if (QWidget *f = window->focusWidget())
        out << QStringLiteral("focus=") + pathOf(f, window);
    return out;
}

std::string differences(const QStringList &was, const QStringList &is)
{
    const std::set<QString> a(was.begin(), was.end()), b(is.begin(), is.end());
    std::string out;
    for (const QString &s : was)
        if (!b.count(s))
            out += "\n  - " + s.toStdString();
    for (const QString &s : is)
        if (!a.count(s))
            out += "\n  + " + s.toStdString();
    return out;
}

// ------------------------------------------------------------ typing

// The widget that takes the keys of `window` now.
QWidget *keyTaker(QWidget *window)
{
    QWidget *f = QApplication::focusWidget();
    return f && f->window() == window ? f : window->focusWidget();
}

void focusOn(QWidget *w)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::TabFocusReason);
    settle();
}

void typeKeys(QWidget *window, const QString &text)
{
    if (QWidget *f = keyTaker(window))
        QTest::keyClicks(f, text);
    settle();
}

void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget *f = keyTaker(window))
        QTest::keyClick(f, key, modifiers);
    settle();
}

bool inside(const QWidget *w, const char *className)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (p->inherits(className))
            return true;
    return false;
}

// Goes through the window's fields in its tab order and types into each as a
// user would: text into text boxes, a step of the arrow keys into numbers,
// dates and lists, a space on check boxes, a move and a key into grids.
void typeIntoFields(QWidget *window)
{
    QList<QPointer<QWidget>> fields;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window)
            continue;
        if (inside(w, "QAbstractSpinBox") || inside(w, "QComboBox") || inside(w, "QAbstractItemView"))
            continue; // the box or the grid itself takes the keys
        fields << w;
    }
    for (const QPointer<QWidget> &w : fields) {
        if (!w || !w->isVisible() || !w->isEnabled() || !window->isVisible())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->isReadOnly())
                continue;
            focusOn(e);
            typeKeys(window, QStringLiteral("7K"));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            focusOn(c);
            if (c->isEditable())
                typeKeys(window, QStringLiteral("7K"));
            else
                pressKey(window, Qt::Key_Down);
        } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
            if (s->isReadOnly())
                continue;
            focusOn(s);
            pressKey(window, Qt::Key_Up);
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            if (t->isReadOnly())
                continue;
            focusOn(t);
            typeKeys(window, QStringLiteral("not"));
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            if (t->isReadOnly())
                continue;
            focusOn(t);
            typeKeys(window, QStringLiteral("not"));
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            focusOn(w);
            pressKey(window, Qt::Key_Space);
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            if (!v->model() || v->model()->rowCount(v->rootIndex()) == 0)
                continue;
            focusOn(v);
            pressKey(window, Qt::Key_Down);
            const QModelIndex at = v->currentIndex();
            if (at.isValid() && (at.flags() & Qt::ItemIsEditable) &&
                (v->editTriggers() & QAbstractItemView::AnyKeyPressed))
                typeKeys(window, QStringLiteral("7"));
        }
    }
    // Then the next page of each page control.
    for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
        if (!tabs->isVisible() || !tabs->isEnabled() || tabs->count() < 2 || tabs->window() != window)
            continue;
        focusOn(tabs);
        pressKey(window, Qt::Key_Right);
    }
    // Leaving the last field ends its edit, as a click elsewhere would.
    if (QWidget *f = keyTaker(window))
        f->clearFocus();
    settle();
}

// ------------------------------------------------------------ the walk

struct WindowCase {
    const char *name;
    const char *windowClass; // the class of the window walked
    // The user's steps that open it; they run again while it is minimised
    // for a window that stays open without holding the program.
    std::function<void()> open;
    // The user's part in the dialogs that come before it, if any.
    std::function<int(QDialog *)> before = {};
    // What the user types beyond its fields (lines of a grid), before them.
    std::function<void(QWidget *)> type = {};
    // Windows without a field still keep what they show.
    bool hasFields = true;
};

std::ostream &operator<<(std::ostream &os, const WindowCase &c)
{
    return os << c.name;
}

std::string caseName(const testing::TestParamInfo<WindowCase> &info)
{
    return info.param.name;
}

// Types, minimises, restores; returns what the window showed as typed.
QStringList typeMinimiseRestore(QWidget *window, const WindowCase &c)
{
    QApplication::setActiveWindow(window);
    settle();
    const QStringList untouched = snapshot(window);
    if (c.type)
        c.type(window);
    typeIntoFields(window);
    const QStringList typed = snapshot(window);
    if (c.hasFields) {
        EXPECT_NE(untouched, typed) << "no key took";
    }

    window->showMinimized();
    settle();
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    settle();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    const QStringList restored = snapshot(window);
    EXPECT_TRUE(restored == typed) << "restored from minimised:" << differences(typed, restored);
    return typed;
}

// Opens the case's window as the program does and walks it. Windows shown
// modally are walked while they run; the others after their command, and
// once more after the command asks for them while they are minimised.
void walk(const WindowCase &c)
{
    bool walkedModally = false;
    modal::ScopedHandler answer([&](QDialog *d) -> int {
        if (!walkedModally && ofClass(d, c.windowClass)) {
            walkedModally = true;
            typeMinimiseRestore(d, c);
            return QDialog::Rejected;
        }
        return c.before ? c.before(d) : int(QDialog::Rejected);
    });
    c.open();
    settle();
    if (walkedModally)
        return;
    QPointer<QWidget> walked;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (ofClass(w, c.windowClass) && w->isVisible())
            walked = w;
    ASSERT_TRUE(walked) << "the command opened no " << c.windowClass;
    const QStringList typed = typeMinimiseRestore(walked, c);

    walked->showMinimized();
    settle();
    c.open();
    settle();
    ASSERT_TRUE(walked);
    walked->showNormal();
    settle();
    const QStringList again = snapshot(walked);
    EXPECT_TRUE(again == typed) << "asked for again while minimised:" << differences(typed, again);
}

// ------------------------------------------------------------ Depora

QAction *action(const char *name)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (QAction *a = top->findChild<QAction *>(QString::fromLatin1(name)))
            return a;
    return nullptr;
}

void trigger(const char *name)
{
    QAction *a = action(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    settle();
}

QWidget *shownWindow(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (ofClass(w, className) && w->isVisible())
            return w;
    return nullptr;
}

// ------------------------------------------------------------ on screen

// Whether the window, frame and all, lies inside the available area of its
// screen; one wider or taller than the area (its least size is) keeps its
// caption and left edge inside.
testing::AssertionResult insideTheScreen(const QWidget *w)
{
    const QRect area = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    const bool across = frame.width() > area.width() ? frame.left() == area.left()
                                                     : frame.left() >= area.left() && frame.right() <= area.right();
    const bool down = frame.height() > area.height() ? frame.top() == area.top()
                                                     : frame.top() >= area.top() && frame.bottom() <= area.bottom();
    if (across && down)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << w->metaObject()->className() << " at " << frame.x() << "," << frame.y()
                                       << " " << frame.width() << "x" << frame.height() << " outside "
                                       << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
}

// Where the user once left a window: reaching past the lower right corner.
void leavePartlyOffTheScreen(QWidget *w)
{
    w->move(w->screen()->availableGeometry().bottomRight() - QPoint(120, 80));
}

// Opens the case's window as the program does, then once more after the
// user left it partly off the screen and it was closed: both times it
// opens inside the screen. `again` false opens it once.
void openInsideTheScreen(const WindowCase &c, bool again = true)
{
    int modalOpenings = 0;
    modal::ScopedHandler answer([&](QDialog *d) -> int {
        if (!ofClass(d, c.windowClass))
            return c.before ? c.before(d) : int(QDialog::Rejected);
        ++modalOpenings;
        EXPECT_TRUE(insideTheScreen(d)) << "opening " << modalOpenings;
        leavePartlyOffTheScreen(d);
        return QDialog::Rejected;
    });
    c.open();
    settle();
    if (modalOpenings > 0) {
        if (again) {
            c.open();
            settle();
            EXPECT_EQ(modalOpenings, 2);
        }
        return;
    }
    QPointer<QWidget> window = shownWindow(c.windowClass);
    ASSERT_TRUE(window) << "the command opened no " << c.windowClass;
    EXPECT_TRUE(insideTheScreen(window)) << "first opening";
    if (!again)
        return;
    leavePartlyOffTheScreen(window);
    window->hide();
    settle();
    c.open();
    settle();
    // A window that no command shows again (the main window, the splash)
    // the program shows again itself.
    if (window && !window->isVisible())
        window->show();
    settle();
    QWidget *opened = shownWindow(c.windowClass);
    ASSERT_TRUE(opened) << "opened again";
    EXPECT_TRUE(insideTheScreen(opened)) << "opened again";
}

// What the window system reports of a window's state. Qt marks a window
// minimised as soon as it asks; a window manager minimises it in its own
// time, and a restore asked for before then is undone by its late report.
class WindowSystemReports : public QObject
{
public:
    explicit WindowSystemReports(QWindow *window) : m_window(window) { window->installEventFilter(this); }
    bool minimised = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange && event->spontaneous())
            minimised = m_window->windowStates() & Qt::WindowMinimized;
        return false;
    }

private:
    QWindow *m_window;
};

// A kept window asked for again by its command while the user has it
// minimised: it comes back in front, active, with what was typed. Under a
// window manager show(), raise() and activateWindow() alone leave it
// minimised.
void askAgainWhileMinimised(const WindowCase &c, QWidget *main)
{
    c.open();
    settle();
    QPointer<QWidget> window = shownWindow(c.windowClass);
    ASSERT_TRUE(window) << "the command opened no " << c.windowClass;
    // On the screen and active before the user works in it: a window
    // manager maps and focuses a window in its own time. (QWindow::isActive()
    // is true for a window whose owner is active, so it cannot tell.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.data(); }))
        << "the window did not become active";
    const QStringList untouched = snapshot(window);
    if (c.type)
        c.type(window);
    typeIntoFields(window);
    const QStringList typed = snapshot(window);
    if (c.hasFields) {
        EXPECT_NE(untouched, typed) << "no key took";
    }

    const WindowSystemReports reports(window->windowHandle());
    window->showMinimized();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.minimised; })) << "the window system did not minimise it";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; })) << "the main window is not active";
    c.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window || QApplication::activeWindow() == window.data(); }));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), window.data());
    // The typing left no field focused; an activated window focuses its first.
    const auto held = [](QStringList shown) {
        shown.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("focus=")); });
        return shown;
    };
    const QStringList again = held(snapshot(window));
    EXPECT_TRUE(again == held(typed)) << "asked for again while minimised:" << differences(held(typed), again);
}

template <class W = QAbstractButton>
W *childOf(QObject *window, const char *name)
{
    return window ? window->findChild<W *>(QString::fromLatin1(name)) : nullptr;
}

void click(const char *windowClass, const char *button)
{
    auto *b = childOf(shownWindow(windowClass), button);
    ASSERT_NE(b, nullptr) << windowClass << "/" << button;
    b->click();
    settle();
}

// A step of a dialog on the way: the action in it, then its own result.
std::function<int(QDialog *)> inDialog(const char *className, std::function<void(QDialog *)> act)
{
    return [className, act](QDialog *d) {
        if (ofClass(d, className))
            act(d);
        return d->result();
    };
}

// Two lines typed into the multi-line entry's grid through its editors, as a
// user types them.
void typeBulkLines(QWidget *window)
{
    auto *d = static_cast<Tyeni_hizli_hareket *>(window);
    using M = bulk::BulkLinesModel;
    const struct {
        const char *code;
        const char *quantity;
    } lines[] = {{"KALEM", "3"}, {"DEFTER", "2"}};
    for (int row = 0; row < 2; ++row) {
        pressKey(d, Qt::Key_F5);
        d->w_toplu_hareket->setCurrentIndex(d->lines()->index(row, M::STOK_KODU));
        settle();
        typeKeys(d, QString::fromLatin1(lines[row].code));
        pressKey(d, Qt::Key_Return);
        d->w_toplu_hareket->setCurrentIndex(d->lines()->index(row, M::MIKTAR));
        settle();
        pressKey(d, Qt::Key_A, Qt::ControlModifier);
        typeKeys(d, QString::fromLatin1(lines[row].quantity));
        pressKey(d, Qt::Key_Return);
    }
}

// A small sheet for the import, chosen and read as the user does.
void readSheet(QWidget *window)
{
    const QString path = AppDir + QStringLiteral("liste.xlsx");
    writeXlsx(path, [](lxw_workbook *, lxw_worksheet *ws) {
        const char *rows[][4] = {{"Stok Kodu", "Barkod", "Stok Adı", "Birim"},
                                 {"ÇAY-001", "8690001000011", "Rize Çayı", "PAKET"},
                                 {"ŞEKER-002", "", "Toz Şeker", "KG"},
                                 {"KAYISI-03", "", "Kayısı", "KG"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (*rows[r][c])
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c], nullptr);
    });
    {
        filedlg::ScopedHandler choose([path](const filedlg::Request &) { return path; });
        childOf(window, "Button2")->click();
    }
    answers->answer(msg::Yes); // start the transfer
    childOf(window, "Button1")->click();
    settle();
}

const WindowCase kDeporaWindows[] = {
    {"MainWindow", "Tfrmana", [] {}, {}, {}, false},
    {"Splash", "Tfrm_acilis",
     [] {
         // As the start shows it while the windows are made.
         if (!frm_acilis) {
             frm_acilis = new Tfrm_acilis;
             frm_acilis->rpth = AppDir + QStringLiteral("interface/");
         }
         frm_acilis->show();
     },
     {}, {}, false},
    {"CardEditor", "Tyeni_stok_karti", [] { trigger("YENSTOKGR1"); }},
    {"StockBrowser", "Tstok_karti", [] { trigger("STOKBLGDZENLEME1"); }},
    {"QuickExit", "Thizli_stok_cik", [] { trigger("Hzlk1"); }},
    {"MovementCard", "Tyeni_stok_hareketi", [] { trigger("YENSTOKHAREKET1"); }},
    {"BulkWindow", "Thizli_stok_girisi", [] { trigger("HIZLIHAREKETGR1"); }},
    {"BulkEntry", "Tyeni_hizli_hareket", [] { trigger("TopluStokGirisi1"); }, {}, typeBulkLines},
    {"BulkExit", "Tyeni_hizli_hareket", [] { trigger("TopluStokCikisi1"); }, {}, typeBulkLines},
    {"MovementBrowser", "Tstok_hareketleri", [] { trigger("ESKSTOKHAREKETLER1"); }},
    {"CriticalList", "Tkritikseviyedekistoklar", [] { trigger("KritikSeviyedekiStoklar1"); }},
    {"Import", "Tininex", [] { trigger("StokVeriAlFiyatGncelle1"); }, {}, readSheet},
    {"CarryOverDates", "Tdevir_tarihislemleri", [] { trigger("DevirTarihiniDuzelt1"); }},
    {"AddressBook", "Tfrm_adresler", [] { trigger("ADRESDEFTER1"); }},
    {"Notes", "Tfrm_notlar", [] { trigger("NOTLAR1"); }},
    {"Definitions", "Tbirimler_formu", [] { trigger("BRMLER1"); }},
    {"Recipes", "TreceteTanimlari", [] { trigger("Receteler1"); }},
    {"RecipeChoice", "TreceteTanimlari", [] { trigger("TopluStokGirisi1"); },
     inDialog("Tyeni_hizli_hareket", [](QDialog *d) { childOf(d, "btnReceteSec")->click(); })},
    {"VatRate", "Tkdv_orani_degis", [] { trigger("KDVORANI1"); }},
    {"ScreenLock", "Tekran_kilit", [] { trigger("EkranKilitle1"); }},
    {"GeneralSettings", "Tgenel_ayarlar", [] { trigger("AYARLAR1"); }},
    {"CompanyHeader", "Tf_blg", [] { trigger("FirmaBilgileri1"); }},
    {"ContactForm", "Tiletisim_formu", [] { trigger("IletisimFormu1"); }, {}, {}, false},
    {"Reminders", "Tcek_uyari_sistemi_uyari",
     [] {
         // The page comes shortly after the main window's first activation
         // (its command builds the page anew each time).
         QFile::copy(QStringLiteral(DEPORA_SOURCE_DIR "/stock/contacts/alertsystem.txt"),
                     AppDir + QStringLiteral("alertsystem.txt"));
         if (auto *timer = frmana->findChild<QTimer *>(QStringLiteral("tmr1x")); timer && timer->isActive())
             timer->start(0);
         settle();
     },
     {}, {}, false},
    {"RemindedNotes", "Tlistelenen_iletiler", [] { iletileri_goster_(QDate::currentDate()); }, {}, {}, false},
    {"ExitWindow", "Tcikis_formu", [] { trigger("Cikis1"); }},
    // The movement card's pickers.
    {"StockPicker", "Tstok_sorgulama_listesi",
     [] {
         trigger("YENSTOKHAREKET1");
         click("Tyeni_stok_hareketi", "btnStokListesi");
     }},
    {"CounterpartyPicker", "TSAMU_LIS",
     [] {
         trigger("YENSTOKHAREKET1");
         click("Tyeni_stok_hareketi", "btnSaMu");
     }},
    // The stock browser's dialogs, on its first card.
    {"Barcodes", "Tbarkod_tanimla",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("DudodeTanimla1");
     }},
    {"CardMovements", "Thareketleri_gosterem",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("KayitHareketleri1");
     }},
    {"Chart", "Tstok_cikis_grafik",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("KayitCikisHareketleri1");
     }},
    {"PriceLevel", "Tfiyatbelirle",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("StokKarZararDurum1");
     }},
    {"Repricing", "Tstok_fiyatlandirma_sec2",
     [] {
         trigger("STOKBLGDZENLEME1");
         click("Tstok_karti", "MBtn1");
     }},
    {"TransferCompanies", "Tsirket_secimi",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("saktar1");
     }},
    {"LabelExport", "Turun_dudode_basimi",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("StokDudodeBasminExport1");
     }},
    {"BalanceReportOptions", "Tkayit_gezgini_rapor_sec",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("StokBakiyeListesiStandart1");
     }},
    {"CriticalQuantity", "Tkritik_miktar_sec",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("KritikSeviyedekiStoklar2");
     },
     inDialog("Tkayit_gezgini_rapor_sec", [](QDialog *d) { d->accept(); })},
    {"ListPreview", "QPrintPreviewDialog",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("StokListesiStandart1");
     }},
    {"ExportDialog", "TExportDialog",
     [] {
         trigger("STOKBLGDZENLEME1");
         trigger("Export1");
     }},
    {"ClassChoice", "Tcoklu_secim",
     [] {
         trigger("YENSTOKGR1");
         click("Tyeni_stok_karti", "btnSinif");
     }},
    // The movement browser's dialogs.
    {"CounterpartyMovements", "TSAMU_FIL",
     [] {
         trigger("ESKSTOKHAREKETLER1");
         trigger("UrunSaticiAliciHareketListele1");
     }},
    {"QueryWizard", "Tstok_hareket_sorgula",
     [] {
         trigger("ESKSTOKHAREKETLER1");
         trigger("YeniSorguSihirbazi1");
     }},
    {"SimpleQueryWizard", "Tstok_hareket_sorgula2",
     [] {
         trigger("ESKSTOKHAREKETLER1");
         trigger("BasitSorguSihirbazi1");
     }},
    {"FieldValueList", "Tfrm_bilgiliste", [] { PickMovementFieldValue(QStringLiteral("STOK_KODU"), frmana); }},
    {"DateRange", "Ttarih_secimi_3", [] { tarih_secimi_3()->ask(); }},
    {"NoteReminderDate", "Ttarih_secimi",
     [] {
         trigger("NOTLAR1");
         click("Tfrm_notlar", "SpeedButton1");
     }},
    {"ReceiptPageSetup", "Tpage_tp", [] { trigger("TopluStokGirisi1"); },
     inDialog("Tyeni_hizli_hareket",
              [](QDialog *d) { childOf<QAction>(d, "RaporAyarlari1")->trigger(); })},
    {"CompactCard", "Thareketten_stok_tanimlama",
     [] {
         QString code = QStringLiteral("YENİ");
         CreateCardOnTheSpot(code);
     }},
    {"PicturePreview", "Tpicture_prew",
     [] {
         const QString file = AppDir + QStringLiteral("resim.png");
         QImage picture(40, 30, QImage::Format_RGB32);
         picture.fill(Qt::darkCyan);
         picture.save(file);
         ShowPictureFile(file, frmana);
     },
     {}, {}, false},
    {"ErrorWindow", "Terror_form", [] { error_form()->showError(QStringLiteral("DENEME"), QStringLiteral("Hata")); },
     {}, {}, false},
    {"SingleMessage", "Ttekli_mesaj", [] { tekli_mesaj->ask(); }},
    {"ProgressWindow", "Tislem_yapiliyordurlan",
     [] {
         islem_yapiliyordurlan->Bilgi->setText(QStringLiteral("Aktarılıyor..."));
         islem_yapiliyordurlan->show();
     },
     {}, {}, false},
    {"WaitWindow", "Tislem_yapiliyordurlan2",
     [] { islem_yapiliyordurlan2->showNow(QStringLiteral("İŞLEM YAPILIYOR... LÜTFEN BEKLEYİN...")); }, {}, {},
     false},
    {"RecipeName", "InputPromptForm",
     [] {
         trigger("Receteler1");
         click("TreceteTanimlari", "btnYeniRecete");
     }},
};

// The stock program after a login: its folder, a database on the backend
// with a company, a user holding every right and a few records of each kind,
// and the windows the program makes behind its splash.
template <class Case>
class DeporaProgram : public testing::TestWithParam<std::tuple<Case, Backend>>
{
protected:
    void SetUp() override
    {
        answers = &messages;
        ASSERT_TRUE(dir.isValid());
        appdirs::setAppDir(dir.filePath("app"));
        appdirs::setWinDir(dir.filePath("win"));
        QDir().mkpath(dir.filePath("app"));
        QApplication::setQuitOnLastWindowClosed(false);
        PrepareFoldersAndSettings();
        ExtractResourceToFile(QStringLiteral("RESOURCE_1"), AyarlarPath(), false);
        // Today's notes are reported, so the reminder page has something to show.
        Ayarlar().writeBool(QStringLiteral("ZVK_GENEL"), QStringLiteral("AY9"), true);

        QString why;
        const auto settings = FreshDatabase(std::get<1>(this->GetParam()), AppDir, &why);
        if (!settings) {
            if (qEnvironmentVariableIntValue("DEPORA_REQUIRE_PG") == 1)
                FAIL() << "PostgreSQL required but not available: " << why.toStdString();
            GTEST_SKIP() << why.toStdString();
        }
        QString error;
        ASSERT_TRUE(appdb::open(*settings, &error)) << error.toStdString();
        DbConnection &c = *appdb::current();
        ASSERT_TRUE(dbadmin::CreateDatabase(c).ok);
        ASSERT_TRUE(dbadmin::AddCompany(c, "001", "Bir").ok);
        ASSERT_TRUE(dbadmin::AddCompany(c, "002", "İki").ok);
        std::int32_t user = 0;
        ASSERT_TRUE(dbadmin::AddUser(c, "DENEME", "gizli", &user).ok);
        for (const QString &form : RightsFormNames())
            ASSERT_TRUE(dbadmin::GrantRights(c, "DENEME", form, {true, true, true, true}).ok);
        // What the login leaves.
        CurrentUserID = user;
        ActiveCompanyCode = QStringLiteral("001");
        ActiveCompanyName = QStringLiteral("Bir");
        LoginPassword = *PasswordDigest(QStringLiteral("gizli"));
        addRecords();

        CreateProgramWindows(createStockWindows);
        ASSERT_NE(frmana, nullptr);
        frmana->show();
        frmana->activateWindow();
        settle();
    }
    void TearDown() override
    {
        if (this->HasFailure())
            ADD_FAILURE() << "messages: " << messages.texts().join(u'|').toStdString()
                          << "\nfailures: " << failures.logLines().join(u'|').toStdString();
        ShutdownStockProgram();
        appdirs::setAppDir({});
        appdirs::setWinDir({});
        AppDir.clear();
        ActiveCompanyCode.clear();
        ActiveCompanyName.clear();
        CurrentUserID = 0;
        FormRightsTable = {};
    }

    void addRecords()
    {
        const auto card = [](std::int32_t id, const char *code, const char *name, double price, double critical) {
            const auto s = [](const char *t) { return TextValue(QString::fromUtf8(t)); };
            const QList<SqlValue> values{IntValue(id),       s(code),          s(name),         s("ADET"),
                                         s("GIDA"),          s("KIRTASİYE"),   s(""),           s(""),
                                         s(""),              CurrValue(toFixed(price)), CurrValue(0), CurrValue(0),
                                         CurrValue(0),       CurrValue(toFixed(critical)), CurrValue(toFixed(18)),
                                         CurrValue(0),       s(""),            s(""),           s(""),
                                         CurrValue(toFixed(5)), CurrValue(0), s("R1"),          s("G1"),
                                         DateValue(QDate(2026, 1, 2))};
            ASSERT_TRUE(InsertSQL(values, QStringLiteral("anastokgirisi")));
        };
        card(1, "KALEM", "Kurşun kalem", 2.5, 10);
        card(2, "ŞİŞE", "Şişe", 4, 0);
        card(3, "DEFTER", "Defter", 5, 0);
        const auto movement = [](std::int32_t id, const char *code, double in, double out) {
            const auto s = [](const char *t) { return TextValue(QString::fromUtf8(t)); };
            const QList<SqlValue> values{IntValue(id), s(code), s("Ürün"), DateValue(QDate::currentDate()),
                                         s("AHMET"), s("açıklama"), s("E-1"), CurrValue(toFixed(in)),
                                         CurrValue(toFixed(out)), CurrValue(toFixed(2)), CurrValue(toFixed(2 * (in + out))),
                                         CurrValue(0), CurrValue(0), s(""), s(""), CurrValue(0), CurrValue(0),
                                         s(""), s(""), IntValue(0), BoolValue(false), s("ADET"), IntValue(0),
                                         BoolValue(false), s("")};
            ASSERT_TRUE(InsertSQL(values, QStringLiteral("stokhareketi")));
        };
        movement(1, "KALEM", 5, 0);
        movement(2, "ŞİŞE", 0, 2);
        movement(3, "DEFTER", 4, 0);
        for (const char *recipe : {"KIRTASİYE SETİ", "OKUL SETİ"})
            ASSERT_TRUE(InsertSQL({TextValue(QString::fromUtf8(recipe))}, QStringLiteral("Receteler"),
                                  QStringLiteral(" (RECETE) ")));
        ASSERT_TRUE(InsertSQL({IntValue(1), IntValue(1), CurrValue(toFixed(2))}, QStringLiteral("recete2stok"),
                              QStringLiteral(" (recete_id,stok_id,miktar) ")));
        ASSERT_TRUE(InsertSQL({TextValue(QStringLiteral("Ayşe Yılmaz")), TextValue(QStringLiteral("Müdür"))},
                              QStringLiteral("Adresler"), QStringLiteral(" (ADI_SOYADI,UNVANI) ")));
        ASSERT_TRUE(InsertSQL({TextValue(QStringLiteral("Ali Veli")), TextValue(QStringLiteral("Usta"))},
                              QStringLiteral("Adresler"), QStringLiteral(" (ADI_SOYADI,UNVANI) ")));
        for (int sn : {1, 2})
            ASSERT_TRUE(InsertSQL({IntValue(sn), DateValue(QDate::currentDate()),
                                   TextValue(QStringLiteral("Not %1").arg(sn)), BoolValue(false),
                                   IntValue(QDate::currentDate().day()), IntValue(QDate::currentDate().month()),
                                   IntValue(QDate::currentDate().year())},
                                  QStringLiteral("Notlar")));
        for (const char *unit : {"ADET", "KG"})
            ASSERT_TRUE(InsertSQL({TextValue(QString::fromLatin1(unit))}, QStringLiteral("birimtanimlari")));
    }

    QTemporaryDir dir;
    msg::Recorder messages;
    desktop::Recorder opened;
    FailureSpy failures;
};

class DeporaWindows : public DeporaProgram<WindowCase>
{
};

TEST_P(DeporaWindows, TypedWorkSurvivesMinimiseAndRestore)
{
    walk(std::get<0>(GetParam()));
}

TEST_P(DeporaWindows, OpensInsideTheScreen)
{
    openInsideTheScreen(std::get<0>(GetParam()));
}

// The kept windows of the main window's commands (a card window already
// open says so first), and the due notes its reminder page asks for.
const WindowCase kKeptDeporaWindows[] = {
    {"CardEditor", "Tyeni_stok_karti", [] { trigger("YENSTOKGR1"); }},
    {"StockBrowser", "Tstok_karti", [] { trigger("STOKBLGDZENLEME1"); }},
    {"QuickExit", "Thizli_stok_cik", [] { trigger("Hzlk1"); }},
    {"MovementCard", "Tyeni_stok_hareketi", [] { trigger("YENSTOKHAREKET1"); }},
    {"BulkWindow", "Thizli_stok_girisi", [] { trigger("HIZLIHAREKETGR1"); }},
    {"MovementBrowser", "Tstok_hareketleri", [] { trigger("ESKSTOKHAREKETLER1"); }},
    {"CriticalList", "Tkritikseviyedekistoklar", [] { trigger("KritikSeviyedekiStoklar1"); }},
    {"Import", "Tininex", [] { trigger("StokVeriAlFiyatGncelle1"); }, {}, readSheet},
    {"AddressBook", "Tfrm_adresler", [] { trigger("ADRESDEFTER1"); }},
    {"Notes", "Tfrm_notlar", [] { trigger("NOTLAR1"); }},
    {"Recipes", "TreceteTanimlari", [] { trigger("Receteler1"); }},
    {"ContactForm", "Tiletisim_formu", [] { trigger("IletisimFormu1"); }, {}, {}, false},
    // Asked for again by a link of the reminder page.
    {"RemindedNotes", "Tlistelenen_iletiler", [] { iletileri_goster_(QDate::currentDate()); }, {}, {}, false},
};

class KeptDeporaWindows : public DeporaWindows
{
};

TEST_P(KeptDeporaWindows, ItsCommandBringsItBackFromMinimised)
{
    askAgainWhileMinimised(std::get<0>(GetParam()), frmana);
}

template <class Case>
std::string deporaCaseName(const testing::TestParamInfo<std::tuple<Case, Backend>> &info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Backend::SQLite ? "_SQLite" : "_PostgreSQL");
}

INSTANTIATE_TEST_SUITE_P(Windows, DeporaWindows,
                         testing::Combine(testing::ValuesIn(kDeporaWindows),
                                          testing::Values(Backend::SQLite, Backend::PostgreSQL)),
                         deporaCaseName<WindowCase>);
INSTANTIATE_TEST_SUITE_P(Windows, KeptDeporaWindows,
                         testing::Combine(testing::ValuesIn(kKeptDeporaWindows),
                                          testing::Values(Backend::SQLite, Backend::PostgreSQL)),
                         deporaCaseName<WindowCase>);

// ------------------------------------------------------------ kept record windows

// A list window's command that shows a record in a kept window (the card
// editor, the movement card) while the user has that window minimised: the
// window comes back with the record asked for, or with the one it holds
// when that one was asked for again.
struct RecordCase {
    const char *name;
    const char *listClass; // the window the user gives the command in
    const char *keptClass; // the window that shows the record
    std::function<void(QWidget *list)> first;
    std::function<void(QWidget *list)> again;
    bool another; // `again` asks for another record than `first`
};

std::ostream &operator<<(std::ostream &os, const RecordCase &c)
{
    return os << c.name;
}

QString recordIn(QWidget *kept)
{
    if (auto *card = qobject_cast<Tyeni_stok_karti *>(kept))
        return card->SCRD.STOK_KODU;
    if (auto *movement = qobject_cast<Tyeni_stok_hareketi *>(kept))
        return QString::number(movement->HCRD.GIZLI_NO);
    return {};
}

// A click on a row of a grid, in its first column shown.
void clickRow(QWidget *list, const char *grid, int row)
{
    auto *view = childOf<QTableView>(list, grid);
    ASSERT_NE(view, nullptr) << grid;
    int column = 0;
    while (column < view->model()->columnCount() && view->isColumnHidden(column))
        ++column;
    ASSERT_GT(view->model()->rowCount(), row) << grid;
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
}

void clickIn(QWidget *list, const char *button)
{
    auto *b = childOf(list, button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
    settle();
}

void keyOnGrid(QWidget *list, const char *grid, Qt::Key key)
{
    focusOn(childOf<QTableView>(list, grid));
    pressKey(list, key);
}

const RecordCase kRecordCases[] = {
    {"BrowserShowCardKey", "Tstok_karti", "Tyeni_stok_karti",
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 0);
         keyOnGrid(l, "wwDBGrid1", Qt::Key_F3);
     },
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 1);
         keyOnGrid(l, "wwDBGrid1", Qt::Key_F3);
     },
     true},
    {"BrowserNextButton", "Tstok_karti", "Tyeni_stok_karti",
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 0);
         clickIn(l, "MBtn13");
     },
     [](QWidget *l) { clickIn(l, "MBtn8"); }, true},
    {"BrowserSameCard", "Tstok_karti", "Tyeni_stok_karti",
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 0);
         clickIn(l, "MBtn13");
     },
     [](QWidget *l) { keyOnGrid(l, "wwDBGrid1", Qt::Key_F3); }, false},
    {"BulkWindowEdit", "Thizli_stok_girisi", "Tyeni_stok_hareketi",
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 0);
         clickIn(l, "btnHareketDuzenle");
     },
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 1);
         clickIn(l, "btnHareketDuzenle");
     },
     true},
    {"BulkWindowSameMovement", "Thizli_stok_girisi", "Tyeni_stok_hareketi",
     [](QWidget *l) {
         clickRow(l, "wwDBGrid1", 0);
         clickIn(l, "btnHareketDuzenle");
     },
     [](QWidget *l) { clickIn(l, "btnHareketDuzenle"); }, false},
    {"MovementBrowserNextButton", "Tstok_hareketleri", "Tyeni_stok_hareketi",
     [](QWidget *l) {
         clickRow(l, "DBGrid1", 0);
         clickIn(l, "KaydiGoster");
     },
     [](QWidget *l) { clickIn(l, "Sonraki"); }, true},
    {"MovementBrowserEnterKey", "Tstok_hareketleri", "Tyeni_stok_hareketi",
     [](QWidget *l) {
         clickRow(l, "DBGrid1", 0);
         keyOnGrid(l, "DBGrid1", Qt::Key_Return);
     },
     [](QWidget *l) {
         clickRow(l, "DBGrid1", 1);
         keyOnGrid(l, "DBGrid1", Qt::Key_Return);
     },
     true},
    {"MovementBrowserSameMovement", "Tstok_hareketleri", "Tyeni_stok_hareketi",
     [](QWidget *l) {
         clickRow(l, "DBGrid1", 0);
         clickIn(l, "KaydiGoster");
     },
     [](QWidget *l) { clickIn(l, "KaydiGoster"); }, false},
};

class KeptRecordWindows : public DeporaProgram<RecordCase>
{
};

TEST_P(KeptRecordWindows, AskedForARecordItComesBackFromMinimised)
{
    const RecordCase &c = std::get<0>(GetParam());
    static const std::map<std::string, const char *> listCommands = {
        {"Tstok_karti", "STOKBLGDZENLEME1"},
        {"Thizli_stok_girisi", "HIZLIHAREKETGR1"},
        {"Tstok_hareketleri", "ESKSTOKHAREKETLER1"},
    };
    trigger(listCommands.at(c.listClass));
    QPointer<QWidget> list = shownWindow(c.listClass);
    ASSERT_TRUE(list) << c.listClass;
    QApplication::setActiveWindow(list);
    c.first(list);
    QPointer<QWidget> kept = shownWindow(c.keptClass);
    ASSERT_TRUE(kept) << "the first command showed no " << c.keptClass;
    const QString first = recordIn(kept);
    ASSERT_FALSE(first.isEmpty());

    kept->showMinimized();
    settle();
    ASSERT_TRUE(kept->isMinimized());
    list->activateWindow();
    QApplication::setActiveWindow(list);
    settle();
    c.again(list);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_FALSE(kept->isMinimized()) << "left minimised";
    EXPECT_EQ(QApplication::activeWindow(), kept.data());
    if (c.another)
        EXPECT_NE(recordIn(kept), first) << "another record was asked for";
    else
        EXPECT_EQ(recordIn(kept), first);
}

INSTANTIATE_TEST_SUITE_P(Windows, KeptRecordWindows,
                         testing::Combine(testing::ValuesIn(kRecordCases),
                                          testing::Values(Backend::SQLite, Backend::PostgreSQL)),
                         deporaCaseName<RecordCase>);

// ------------------------------------------------------------ Depora's start

// The windows before the main window: the first start (no database yet), the
// login and the two windows the login opens.
const WindowCase kStartWindows[] = {
    {"FirstStart", "FirstStartDialog", [] {}},
    {"Login", "Tsifreyigirin", [] {}},
    {"NumberFormats", "Tsayforayar", [] {},
     inDialog("Tsifreyigirin", [](QDialog *d) { static_cast<Tsifreyigirin *>(d)->NumberFormatsClick(); })},
    {"OtherSettings", "Tkullanici_islemleri", [] {},
     inDialog("Tsifreyigirin", [](QDialog *d) { static_cast<Tsifreyigirin *>(d)->OtherSettingsClick(); })},
};

class DeporaStart : public testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appdirs::setAppDir(dir.filePath("app"));
        appdirs::setWinDir(dir.filePath("win"));
        QDir().mkpath(dir.filePath("app"));
        if (qstrcmp(GetParam().windowClass, "FirstStartDialog") == 0)
            return;
        QString error;
        ASSERT_TRUE(appdb::open(DbSettings::sqlite(dir.filePath("app/Stok_DB.sqlite")), &error)) << error.toStdString();
        ASSERT_TRUE(dbadmin::CreateDatabase(*appdb::current()).ok);
        ASSERT_TRUE(dbadmin::AddCompany(*appdb::current(), "001", "Bir").ok);
        ASSERT_TRUE(dbadmin::AddUser(*appdb::current(), "DENEME", "gizli").ok);
        appdb::close();
    }
    void TearDown() override
    {
        delete sifreyigirin.data();
        ShutdownStockProgram();
        appdirs::setAppDir({});
        appdirs::setWinDir({});
        AppDir.clear();
    }

    QTemporaryDir dir;
    msg::Recorder messages;
    desktop::Recorder opened;
};

TEST_P(DeporaStart, TypedWorkSurvivesMinimiseAndRestore)
{
    const WindowCase &c = GetParam();
    DeporaStartup startup(dir.filePath("Depora.lock"));
    WindowCase starting = c;
    // The start itself opens the window; the login is closed afterwards.
    starting.open = [&startup] { EXPECT_FALSE(startup.run(createStockWindows)); };
    walk(starting);
}

TEST_P(DeporaStart, OpensInsideTheScreen)
{
    DeporaStartup startup(dir.filePath("Depora.lock"));
    WindowCase starting = GetParam();
    starting.open = [&startup] { EXPECT_FALSE(startup.run(createStockWindows)); };
    openInsideTheScreen(starting, false);
}

INSTANTIATE_TEST_SUITE_P(Windows, DeporaStart, testing::ValuesIn(kStartWindows), caseName);

// ------------------------------------------------------------ Vovada

Tbarform *labelWindow()
{
    return static_cast<Tbarform *>(shownWindow("Tbarform"));
}

// A label typed into the grid and saved, so the record commands have one.
void saveALabel()
{
    Tbarform *w = labelWindow();
    childOf(w, "RzBitBtn1")->click();
    settle();
    typeKeys(w, QStringLiteral("8690001"));
    childOf(w, "RzBitBtn2")->click();
    settle();
}

// A new label typed into the grid, left unsaved.
void typeALabel(QWidget *window)
{
    childOf(window, "RzBitBtn1")->click();
    settle();
    typeKeys(window, QStringLiteral("4242"));
    pressKey(window, Qt::Key_Tab);
    typeKeys(window, QStringLiteral("Yeni etiket"));
}

const WindowCase kVovadaWindows[] = {
    {"LabelMainWindow", "Tbarform", [] {}, {}, typeALabel},
    {"CopyCount", "Tkayitkopyala",
     [] {
         saveALabel();
         click("Tbarform", "RzBitBtn13");
     }},
    {"Find", "Tfind_rec", [] { click("Tbarform", "RzBitBtn19"); }},
    {"SerialNumbers", "Tnumfrom", [] { click("Tbarform", "RzBitBtn20"); }},
    {"NewGroupName", "Tinput_form", [] { click("Tbarform", "RzBitBtn9"); }},
    {"GroupPicker", "Tgrup_islemleri", [] { click("Tbarform", "RzBitBtn10"); }},
    {"Information", "Tucretsiz_bilgi", [] { click("Tbarform", "btnDikkat"); }, {}, {}, false},
};

class VovadaWindows : public testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appdirs::setAppDir(dir.path());
        QApplication::setApplicationName(QStringLiteral("Vovada Basım"));
        // A second group, so the group picker has one to offer.
        QDir().mkpath(dir.filePath("Veriler"));
        window = std::make_unique<Tbarform>();
        window->show();
        settle();
        ASSERT_FALSE(window->startupFailed());
        QString error;
        ASSERT_TRUE(LabelGroup::create(dir.filePath("Veriler/CDGrubu.dat"), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        window.reset();
        appdirs::setAppDir({});
    }

    QTemporaryDir dir;
    msg::Recorder messages;
    desktop::Recorder opened;
    std::unique_ptr<Tbarform> window;
};

TEST_P(VovadaWindows, TypedWorkSurvivesMinimiseAndRestore)
{
    walk(GetParam());
}

TEST_P(VovadaWindows, OpensInsideTheScreen)
{
    openInsideTheScreen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Windows, VovadaWindows, testing::ValuesIn(kVovadaWindows), caseName);

const WindowCase kKeptVovadaWindows[] = {
    {"Information", "Tucretsiz_bilgi", [] { click("Tbarform", "btnDikkat"); }, {}, {}, false},
};

class KeptVovadaWindows : public VovadaWindows
{
};

TEST_P(KeptVovadaWindows, ItsCommandBringsItBackFromMinimised)
{
    askAgainWhileMinimised(GetParam(), window.get());
}

INSTANTIATE_TEST_SUITE_P(Windows, KeptVovadaWindows, testing::ValuesIn(kKeptVovadaWindows), caseName);

} // namespace
