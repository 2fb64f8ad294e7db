/*
 * Builds the printing page's layout controls at fixed pixel positions and converts between them
 * and a LabelLayout. DecimalEdit shows and accepts numbers with a decimal comma, and ColorBox
 * offers a fixed list of colours matched by value. Each orientation and traversal choice has two
 * pictures stacked in one spot, and showPictures() leaves only the matching one visible. The
 * constructor creates every control before it loads LabelLayout::initial() through setValues().
 * From then on the widgets themselves hold the layout in force, and values() copies all of them
 * back into a new LabelLayout.
 */
#include "label/layout_panel.h"

#include "platform/messages.h"
#include "platform/numberformat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <cmath>

// ---------------------------------------------------------------- DecimalEdit

DecimalEdit::DecimalEdit(int decimals, QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(decimals);
    // Lengths and the font size share this 0..9999 range, which layout_file::kMaxLength also
    // states; validate() and fixup() read it back through minimum() and maximum().
    setRange(0, 9999);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
}

QString DecimalEdit::textFromValue(double value) const
{
    // Rounds to the edit's own number of decimals before formatting, so with 6 decimals a value of
    // 25.9999999 becomes 26000000 / 1e6 and shows as 26 rather than a long tail of nines.
    const double scale = std::pow(10.0, decimals());
    return formatGeneral(std::nearbyint(value * scale) / scale, u',');
}

double DecimalEdit::valueFromText(const QString &text) const
{
    // Uses the same parser as validate() and fixup(), so any text validate() accepted converts to
    // the value it checked.
    return parseNumber(text);
}

QValidator::State DecimalEdit::validate(QString &input, int &) const
{
    // An empty field is Intermediate rather than Invalid, so the user can clear it while retyping;
    // fixup() fills it in when editing ends.
    if (input.isEmpty())
        return QValidator::Intermediate;
    // Only digits with at most one ',' or '.' pass; a sign, a space or a second separator is
    // refused as it is typed, so negative values cannot be entered.
    static const QRegularExpression shape(QStringLiteral("^[0-9]*([,.][0-9]*)?$"));
    if (!shape.match(input).hasMatch())
        return QValidator::Invalid;
    // Counts the digits after the separator: with 2 decimals "1,25" passes and "1,255" is Invalid.
    // Extra precision is refused at the keystroke rather than rounded away later.
    const int sep = input.indexOf(QRegularExpression(QStringLiteral("[,.]")));
    if (sep >= 0 && input.size() - sep - 1 > decimals())
        return QValidator::Invalid;
    bool ok = false;
    const double v = parseNumber(input, &ok);
    // Text of the right shape that the parser still cannot read stays Intermediate, so typing can
    // continue.
    if (!ok)
        return QValidator::Intermediate;
    // A readable number outside 0..9999 is only Intermediate, so the user can type through it;
    // fixup() brings it into range once editing ends.
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void DecimalEdit::fixup(QString &input) const
{
    bool ok = false;
    const double v = parseNumber(input, &ok);
    // A readable number is clamped, so "12000" becomes 9999. Unreadable text falls back to the
    // current value, so the edit never keeps text it cannot convert.
    input = textFromValue(ok ? std::clamp(v, minimum(), maximum()) : value());
}

// ---------------------------------------------------------------- ColorBox

ColorBox::ColorBox(QWidget *parent) : QComboBox(parent)
{
    // Each item stores its QColor as item data, so color() and setColor() work by value and the
    // captions play no part in them.
    const std::pair<const char *, QColor> colours[] = {
        {"Siyah", QColor(0, 0, 0)},           {"Bordo", QColor(128, 0, 0)},    {"Yeşil", QColor(0, 128, 0)},
        {"Zeytin", QColor(128, 128, 0)},      {"Lacivert", QColor(0, 0, 128)}, {"Mor", QColor(128, 0, 128)},
        {"Petrol", QColor(0, 128, 128)},      {"Gri", QColor(128, 128, 128)},  {"Gümüş", QColor(192, 192, 192)},
        {"Kırmızı", QColor(255, 0, 0)},       {"Açık Yeşil", QColor(0, 255, 0)}, {"Sarı", QColor(255, 255, 0)},
        {"Mavi", QColor(0, 0, 255)},          {"Pembe", QColor(255, 0, 255)},  {"Açık Mavi", QColor(0, 255, 255)},
        {"Beyaz", QColor(255, 255, 255)},
    };
    for (const auto &[name, colour] : colours) {
        QPixmap swatch(14, 10);
        swatch.fill(colour);
        // A 1-pixel frame keeps white and other light swatches visible. The painter lives only for
        // this statement, so it has finished before the pixmap goes into the icon.
        QPainter(&swatch).drawRect(0, 0, 13, 9);
        addItem(QIcon(swatch), QString::fromUtf8(name), colour);
    }
    // Black, the first entry, is the colour in force until setColor() picks another.
    setCurrentIndex(0);
}

QColor ColorBox::color() const
{
    return currentData().value<QColor>();
}

void ColorBox::setColor(const QColor &c)
{
    // Matches by stored QColor; a colour that is not in the list leaves the current choice
    // unchanged instead of clearing it.
    const int i = findData(c);
    if (i >= 0)
        setCurrentIndex(i);
}

// ---------------------------------------------------------------- pictures

namespace {

// A sheet with three label columns and an arrow of the traversal.
QPixmap traversalPicture(bool leftToRight)
{
    // Draws a 32×32 transparent picture: a white page, a 3×4 grid of grey labels 7 px apart, and a
    // blue arrow along the first row or down the first column.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::gray);
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 26, 30);
    p.setBrush(QColor(200, 200, 200));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            p.drawRect(6 + c * 7, 4 + r * 7, 5, 4);
    p.setPen(QPen(QColor(0, 90, 200), 2));
    QPainterPath arrow;
    // Each arrow is a shaft plus a two-stroke head that starts with its own moveTo, so the path
    // stays open.
    if (leftToRight) {
        arrow.moveTo(6, 9);
        arrow.lineTo(26, 9);
        arrow.moveTo(22, 6);
        arrow.lineTo(26, 9);
        arrow.lineTo(22, 12);
    } else {
        arrow.moveTo(8, 5);
        arrow.lineTo(8, 27);
        arrow.moveTo(5, 23);
        arrow.lineTo(8, 27);
        arrow.lineTo(11, 23);
    }
    // Clears the grey label brush so the open arrow path is only stroked, not filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    return pm;
}

QPixmap orientationPicture(bool landscape)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::white);
    // The same 28×19 page stands upright or lies flat. Its ruled lines run 4 px apart from 4 px
    // below the top until 2 px above the bottom: portrait gets 6 lines (y 6..26) and landscape 3
    // (y 11..19).
    const QRect page = landscape ? QRect(2, 7, 28, 19) : QRect(7, 2, 19, 28);
    p.drawRect(page);
    p.setPen(QColor(0, 90, 200));
    for (int y = page.top() + 4; y < page.bottom() - 2; y += 4)
        p.drawLine(page.left() + 3, y, page.right() - 3, y);
    return pm;
}

QLabel *picture(const QString &name, const QPixmap &pm, QWidget *parent, const QRect &geometry)
{
    // Both pictures of a choice are placed at the same geometry; showPictures() decides which one
    // is seen.
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(pm);
    l->setGeometry(geometry);
    return l;
}

} // namespace

// ---------------------------------------------------------------- LayoutPanel

LayoutPanel::LayoutPanel(QWidget *parent, QObject *dragFilter) : QWidget(parent)
{
    setObjectName(QStringLiteral("layoutControls"));
    // Only the panel, its group boxes and its captions receive the drag filter; the input controls
    // and pictures do not.
    auto drag = [dragFilter](QWidget *w) {
        if (dragFilter)
            w->installEventFilter(dragFilter);
    };
    drag(this);
    auto caption = [&](const QString &text, QWidget *in, int x, int y, int w) {
        auto *l = new QLabel(text, in);
        l->setGeometry(x, y, w, 18);
        drag(l);
        return l;
    };
    auto spin = [](const QString &name, QWidget *in, int x, int y) {
        auto *s = new QSpinBox(in);
        s->setObjectName(name);
        // Margins take whole millimetres 0..999, the range layout_file::kMaxMargin states.
        s->setRange(0, 999);
        s->setGeometry(x, y, 40, 22);
        return s;
    };

    // Page: margins, orientation, traversal, paper.
    auto *margins = new QGroupBox(QStringLiteral("Sayfa Boşlukları"), this);
    margins->setObjectName(QStringLiteral("GroupBox1"));
    margins->setGeometry(0, 0, 206, 72);
    drag(margins);
    caption(QStringLiteral("Üst Boşluk"), margins, 6, 20, 56);
    MarginTopx = spin(QStringLiteral("MarginTopx"), margins, 60, 18);
    caption(QStringLiteral("Alt Boşluk"), margins, 106, 20, 56);
    MarginBottomx = spin(QStringLiteral("MarginBottomx"), margins, 162, 18);
    caption(QStringLiteral("Sol Boşluk"), margins, 6, 46, 56);
    MarginLeftx = spin(QStringLiteral("MarginLeftx"), margins, 60, 44);
    caption(QStringLiteral("Sağ Boşluk"), margins, 106, 46, 56);
    MarginRightx = spin(QStringLiteral("MarginRightx"), margins, 162, 44);

    auto choice = [&](const QString &title, const QString &name, const QStringList &items, int y, int h,
                      bool stacked) {
        // Builds one framed choice of radio buttons whose group ids are the item indexes, so
        // checkedId() is directly the 0 or 1 stored in LabelLayout. Buttons sit 70 px apart side
        // by side, or 20 px apart when stacked.
        auto *box = new QGroupBox(title, this);
        box->setObjectName(name + QStringLiteral("_box"));
        box->setGeometry(0, y, 206, h);
        drag(box);
        // The group has the panel as its parent because a QButtonGroup is not a widget; the
        // buttons take the group's name plus "_0", "_1".
        auto *group = new QButtonGroup(this);
        group->setObjectName(name);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i], box);
            b->setObjectName(name + QStringLiteral("_%1").arg(i));
            b->setGeometry(stacked ? 8 : 8 + i * 70, stacked ? 18 + i * 20 : 20, stacked ? 140 : 66, 18);
            group->addButton(b, i);
        }
        // Checking the first button here means checkedId() is never -1 before setValues() runs.
        group->button(0)->setChecked(true);
        return std::pair{box, group};
    };
    auto [orientBox, orient] = choice(QStringLiteral("Sayfa Yönü"), QStringLiteral("orientationx"),
                                      {QStringLiteral("Dikey"), QStringLiteral("Yatay")}, 76, 48, false);
    orientationx = orient;
    // Both orientation pictures share one spot; showPictures() keeps only the one that matches the
    // checked button.
    ry_0 = picture(QStringLiteral("ry_0"), orientationPicture(false), orientBox, QRect(166, 12, 32, 32));
    ry_1 = picture(QStringLiteral("ry_1"), orientationPicture(true), orientBox, QRect(166, 12, 32, 32));
    auto [travBox, trav] =
        choice(QStringLiteral("Geçiş"), QStringLiteral("rColumnTraversal"),
               {QStringLiteral("Yukarıdan Aşağıya"), QStringLiteral("Soldan Sağa")}, 128, 64, true);
    rColumnTraversal = trav;
    rx_0 = picture(QStringLiteral("rx_0"), traversalPicture(false), travBox, QRect(166, 20, 32, 32));
    rx_1 = picture(QStringLiteral("rx_1"), traversalPicture(true), travBox, QRect(166, 20, 32, 32));

    caption(QStringLiteral("Sayfa Türü"), this, 0, 202, 64);
    pgtp = new QComboBox(this);
    pgtp->setObjectName(QStringLiteral("pgtp"));
    // The combo's items follow layout_file::kPaperNames, so the stored pgtp index maps into that
    // list (9, kPaperA4, is A4). All ten names show without scrolling.
    pgtp->addItems(layout_file::kPaperNames);
    pgtp->setMaxVisibleItems(layout_file::kPaperNames.size());
    pgtp->setGeometry(70, 200, 136, 22);

    // Label and barcode sizes.
    auto edit = [&](const QString &name, const QString &text, int decimals, int x, int y, int labelWidth) {
        // Each decimal edit gets a caption named "lbl_" plus the edit's own name, which the
        // tooltip lookups below depend on. Caption and edit share 202 px, so a wider caption
        // narrows the edit.
        QLabel *l = caption(text, this, x, y + 2, labelWidth);
        l->setObjectName(QStringLiteral("lbl_") + name);
        auto *e = new DecimalEdit(decimals, this);
        e->setObjectName(name);
        e->setGeometry(x + labelWidth + 2, y, 200 - labelWidth - 2, 22);
        return e;
    };
    // bx and cx are the left edges of the second and third columns; the first column, 206 px wide,
    // holds the page boxes. Rows are 28 px apart.
    const int bx = 214, cx = 422, step = 28;
    bilgilerxxx = edit(QStringLiteral("bilgilerxxx"), QStringLiteral("Etiket Yüksekliği *"), 6, bx, 0, 116);
    ColumnWidthx = edit(QStringLiteral("ColumnWidthx"), QStringLiteral("Etiken Genişliği *"), 6, bx, step, 116);
    RzSpinEdit3 = edit(QStringLiteral("RzSpinEdit3"), QStringLiteral("Etiket Üst Boşluk"), 6, bx, 2 * step, 116);
    RzSpinEdit4 = edit(QStringLiteral("RzSpinEdit4"), QStringLiteral("Etiket Sol Boşluk"), 6, bx, 3 * step, 116);
    RzSpinEdit1 = edit(QStringLiteral("RzSpinEdit1"), QStringLiteral("Vovada Yüksekliği"), 6, bx, 4 * step, 116);
    RzSpinEdit2 = edit(QStringLiteral("RzSpinEdit2"), QStringLiteral("Vovada Genişliği"), 6, bx, 5 * step, 116);
    aralik_boslugux =
        edit(QStringLiteral("aralik_boslugux"), QStringLiteral("Kayıtlar Arası Boşluk"), 6, bx, 6 * step, 116);
    // Finds the caption by the name edit() gave it, so that name and this string must stay the
    // same.
    findChild<QLabel *>(QStringLiteral("lbl_bilgilerxxx"))
        ->setToolTip(msg::displayText(QStringLiteral(
            "Bir etiketin yüksekliği. \r* Vovada yazıcıları için sayfa yüksekliği olarak düşünülebilir")));
    findChild<QLabel *>(QStringLiteral("lbl_ColumnWidthx"))
        ->setToolTip(msg::displayText(QStringLiteral(
            "Bir etiketin genişliği. \r* Vovada yazıcıları için sayfa genişliği olarak düşünülebilir")));

    // Texts and colours.
    RzSpinEdit5 = edit(QStringLiteral("RzSpinEdit5"), QStringLiteral("Yazı Boyutu"), 0, cx, 0, 100);
    // The font size above is the only edit with 0 decimals, so its validate() refuses any digit
    // after a separator; the description height keeps six.
    SpinEdit1 = edit(QStringLiteral("SpinEdit1"), QStringLiteral("Açıklama Yüks."), 6, cx, step, 100);
    SpinEdit1->setToolTip(QStringLiteral("Açıklama Yazı Fontu 8 olduğunda yükseklik tek satır için 4 yeterlidir, "
                                         "iki satır için 7 yeterlidir"));
    caption(QStringLiteral("Bar genişliği"), this, cx, 2 * step + 2, 100);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // LabelLayout stores this combo's index. Its text goes out through moduleWidthText() for
    // layout_file::moduleWidthMm() to read.
    ComboBox1->addItems(layout_file::kModuleWidths);
    ComboBox1->setGeometry(cx + 102, 2 * step, 98, 22);
    caption(QStringLiteral("Vovada Rengi"), this, cx, 3 * step + 2, 100);
    // Colours are not part of LabelLayout: values() and setValues() leave both boxes alone, and
    // barColor() and textColor() read them directly.
    ColorBox1 = new ColorBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(cx + 102, 3 * step, 98, 22);
    caption(QStringLiteral("Açıklama Rengi"), this, cx, 4 * step + 2, 100);
    ColorBox2 = new ColorBox(this);
    ColorBox2->setObjectName(QStringLiteral("ColorBox2"));
    ColorBox2->setGeometry(cx + 102, 4 * step, 98, 22);
    PrintHumanReadablex = new QCheckBox(QStringLiteral("Vovada Numarasını Göster"), this);
    PrintHumanReadablex->setObjectName(QStringLiteral("PrintHumanReadablex"));
    PrintHumanReadablex->setGeometry(cx, 5 * step + 2, 200, 18);
    aciklamax = new QCheckBox(QStringLiteral("Açıklamayı Göster"), this);
    aciklamax->setObjectName(QStringLiteral("aciklamax"));
    aciklamax->setGeometry(cx, 6 * step + 2, 200, 18);

    // A change to either choice refreshes the pictures; setValues() also calls showPictures()
    // itself.
    connect(orientationx, &QButtonGroup::idToggled, this, &LayoutPanel::showPictures);
    connect(rColumnTraversal, &QButtonGroup::idToggled, this, &LayoutPanel::showPictures);
    // Loads the initial layout last, once every control exists and the connections are made.
    setValues(LabelLayout::initial());
}

LabelLayout LayoutPanel::values() const
{
    LabelLayout l;
    // checkedId() is -1 when no button is checked; max() maps that to 0, the first choice.
    l.rColumnTraversal = std::max(0, rColumnTraversal->checkedId());
    l.MarginTopx = MarginTopx->value();
    l.MarginBottomx = MarginBottomx->value();
    l.MarginLeftx = MarginLeftx->value();
    l.MarginRightx = MarginRightx->value();
    l.orientationx = std::max(0, orientationx->checkedId());
    l.pgtp = pgtp->currentIndex();
    l.aralik_boslugux = aralik_boslugux->value();
    l.bilgilerxxx = bilgilerxxx->value();
    l.RzSpinEdit3 = RzSpinEdit3->value();
    l.RzSpinEdit4 = RzSpinEdit4->value();
    l.ColumnWidthx = ColumnWidthx->value();
    l.RzSpinEdit1 = RzSpinEdit1->value();
    l.RzSpinEdit2 = RzSpinEdit2->value();
    l.RzSpinEdit5 = RzSpinEdit5->value();
    l.SpinEdit1 = SpinEdit1->value();
    l.PrintHumanReadablex = PrintHumanReadablex->isChecked();
    l.aciklamax = aciklamax->isChecked();
    l.ComboBox1 = ComboBox1->currentIndex();
    return l;
}

void LayoutPanel::setValues(const LabelLayout &l)
{
    // Any value other than 1 checks the first button, so a stray number reads as top to bottom, or
    // as portrait for the orientation.
    rColumnTraversal->button(l.rColumnTraversal == 1 ? 1 : 0)->setChecked(true);
    MarginTopx->setValue(l.MarginTopx);
    MarginBottomx->setValue(l.MarginBottomx);
    MarginLeftx->setValue(l.MarginLeftx);
    MarginRightx->setValue(l.MarginRightx);
    orientationx->button(l.orientationx == 1 ? 1 : 0)->setChecked(true);
    // The index is not range-checked here; layout_file::read() already turns out-of-range indexes
    // into defaults.
    pgtp->setCurrentIndex(l.pgtp);
    // QDoubleSpinBox::setValue clamps to 0..9999 and rounds to the edit's decimals, so values()
    // can return a layout that differs slightly from the one set.
    aralik_boslugux->setValue(l.aralik_boslugux);
    bilgilerxxx->setValue(l.bilgilerxxx);
    RzSpinEdit3->setValue(l.RzSpinEdit3);
    RzSpinEdit4->setValue(l.RzSpinEdit4);
    ColumnWidthx->setValue(l.ColumnWidthx);
    RzSpinEdit1->setValue(l.RzSpinEdit1);
    RzSpinEdit2->setValue(l.RzSpinEdit2);
    RzSpinEdit5->setValue(l.RzSpinEdit5);
    SpinEdit1->setValue(l.SpinEdit1);
    PrintHumanReadablex->setChecked(l.PrintHumanReadablex);
    aciklamax->setChecked(l.aciklamax);
    ComboBox1->setCurrentIndex(l.ComboBox1);
    // Called directly because setChecked() on a button that is already checked emits no toggle. At
    // construction the first buttons are already checked, and without this call all four pictures
    // would stay visible.
    showPictures();
}

void LayoutPanel::showPictures()
{
    // A checkedId() of -1 counts as the first choice here, as it does in values().
    const bool leftToRight = rColumnTraversal->checkedId() == 1;
    rx_0->setVisible(!leftToRight);
    rx_1->setVisible(leftToRight);
    const bool landscape = orientationx->checkedId() == 1;
    ry_0->setVisible(!landscape);
    ry_1->setVisible(landscape);
}
