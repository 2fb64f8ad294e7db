#include "stock/browser/frm_stok_cikis_grafik.h"

#include "stock/browser/chart_query.h"

#include "db/data_tablolar.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "platform/window_opening.h"
#include "shell/widgets/builders.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QCategoryAxis>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QValueAxis>

QPointer<Tstok_cikis_grafik> stok_cikis_grafik;

Tstok_cikis_grafik::Tstok_cikis_grafik(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stok_cikis_grafik"));
    setWindowTitle(QStringLiteral("Stok Çıkış Grafiği"));
    resize(820, 520);
    ui::place<QLabel>(this, "Label1", QRect(8, 10, 100, 22), QStringLiteral("Başlangıç Tarihi"));
    basl = ui::datePicker(this, "basl", QRect(110, 10, 110, 24));
    ui::place<QLabel>(this, "Label2", QRect(232, 10, 80, 22), QStringLiteral("Bitiş Tarihi"));
    bits = ui::datePicker(this, "bits", QRect(314, 10, 110, 24));
    ui::place<QLabel>(this, "Label3", QRect(436, 10, 100, 22), QStringLiteral("Sat./Müş.Kodu :"));
    gislemturu = ui::place<QLineEdit>(this, "gislemturu", QRect(538, 10, 232, 24));
    gislemturu->setReadOnly(true);
    gislemturu->installEventFilter(this);
    SpeedButton1 = ui::place<QToolButton>(this, "SpeedButton1", QRect(774, 10, 28, 24));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Kayıtlı Ürün Satıcı/Ürün Alıcı bilgisi  [F11]"));
    ui::place<QLabel>(this, "Label4", QRect(8, 42, 160, 22), QStringLiteral("Grafik Hazırlanan Stok :"));
    cmbStok = ui::place<QComboBox>(this, "cmbStok", QRect(170, 42, 380, 24));
    Button1 = ui::place<QPushButton>(this, "Button1", QRect(560, 40, 118, 28), QStringLiteral("Grafik Hazırla"));
    Button1->setToolTip(QStringLiteral("Kısayol : F1"));
    Button2 = ui::place<QPushButton>(this, "Button2", QRect(684, 40, 118, 28), QStringLiteral("Grafik Yazdır"));

    auto *chart = new QChart;
    chart->legend()->hide();
    series = new QLineSeries;
    series->setName(QStringLiteral("Stok Çıkışları"));
    series->setPen(QPen(Qt::red, 2));
    series->setPointsVisible(true); // a day with one exit is a point, not a line
    chart->addSeries(series);
    // One point per exit, one after the other, each labelled with its date.
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Upright, a date takes a line's height of the axis: ten of them fit the
    // window's width whole, where lying they were cut.
    x->setLabelsAngle(-90);
    chart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    kGrafik = ui::place<QChartView>(this, "kGrafik", QRect(8, 76, 804, 436), chart);
    kGrafik->setRenderHint(QPainter::Antialiasing);

    connect(Button1, &QPushButton::clicked, this, &Tstok_cikis_grafik::buildChart);
    connect(Button2, &QPushButton::clicked, this, &Tstok_cikis_grafik::printChart);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tstok_cikis_grafik::pickCounterpartyClicked);
    // ShowOutgoingChart clears and refills the combo while m_showing is false, and showEvent picks
    // the index before setting it. Neither step starts a query, so the chart is built once, at the
    // end of showEvent.
    connect(cmbStok, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing)
            buildChart();
    });
}

SqlDataSet *Tstok_cikis_grafik::query() const
{
    return DATA_TABLOLAR ? DATA_TABLOLAR->StokHareketGrafik : nullptr;
}

void Tstok_cikis_grafik::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!showing::isOpening(this, event))
        return;
    // The counterparty picker is another window's; without it the button stays off.
    SpeedButton1->setEnabled(bool(pickCounterparty));
    // A count of 2 means the caller added its stock after "(Tüm Stoklar)", and that stock is
    // preselected. With only the "all" entry, index 0 is used.
    cmbStok->setCurrentIndex(cmbStok->count() == 2 ? 1 : 0);
    bits->setDate(QDate::currentDate());
    // The range starts 15 days before today and ends today.
    basl->setDate(QDate::currentDate().addDays(-15));
    gislemturu->clear();
    // Set just before the first build, so from here on the user's changes to the stock combo
    // rebuild the chart.
    m_showing = true;
    buildChart();
}

void Tstok_cikis_grafik::hideEvent(QHideEvent *event)
{
    // Each caller starts from an empty stock list.
    if (!event->spontaneous()) {
        // A spontaneous hide, such as one made by the window system, keeps everything. A hide by
        // the program clears m_showing before cmbStok->clear, so clearing the combo cannot trigger
        // a query.
        m_showing = false;
        if (SqlDataSet *q = query())
            q->close();
        cmbStok->clear();
    }
    QDialog::hideEvent(event);
}

void Tstok_cikis_grafik::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1: buildChart(); return;
    case Qt::Key_F11: pickCounterpartyClicked(); return;
    case Qt::Key_F12: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool Tstok_cikis_grafik::eventFilter(QObject *watched, QEvent *event)
{
    // Delete is the only way to empty the read-only counterparty field. The key is consumed and
    // the chart is not rebuilt until the next build.
    if (watched == gislemturu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        gislemturu->clear();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tstok_cikis_grafik::buildChart()
{
    SqlDataSet *q = query();
    if (!q)
        return;
    // An end date before the start pulls the start back to it, which leaves a one-day range.
    if (bits->date() < basl->date())
        basl->setDate(bits->date());
    // Index 0 is "all stocks" and gives an empty code. Any other index stands for the caller's
    // stock, whose code comes from sStokNo and not from the combo text.
    const QString code = cmbStok->currentIndex() >= 1 ? sStokNo : QString();
    q->close();
    while (q->SQL.size() < 3)
        q->SQL << QString();
    QVariantMap params;
    // NamedMarks turns the filter line into one with named marks and collects their values in
    // params. Each of those values is then bound to the dataset by name.
    q->SQL[2] = NamedMarks(ChartFilterLine(basl->date(), bits->date(), gislemturu->text(), code), QStringLiteral("GR"),
                           params);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->setParam(it.key(), it.value());
    QList<QPointF> points;
    QStringList labels;
    // On a DbError the failure is reported and the chart shows whatever points were gathered
    // before it, possibly none.
    try {
        q->open();
        for (int row = 0; row < q->rowCount(); ++row) {
            labels << q->value(row, QStringLiteral("TARIHI")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
            // X is the row index, not the date, so the points are evenly spaced however far apart
            // their dates are. The date is only the label.
            points << QPointF(row, q->value(row, QStringLiteral("CIKAN")).toDouble());
        }
    } catch (const DbError &e) {
        ReportSqlFailure(QStringLiteral("StokHareketGrafik"), e.message(), e.statement());
    }
    series->replace(points);
    const auto axes = kGrafik->chart()->axes();
    for (QAbstractAxis *axis : axes) {
        if (auto *x = qobject_cast<QCategoryAxis *>(axis)) {
            // Old labels are removed first, or the new categories would pile onto the previous
            // build's.
            for (const QString &old : x->categoriesLabels())
                x->remove(old);
            // The axis keeps one label per text: a second exit of a day gets
            // its date followed by invisible zero-width spaces.
            QHash<QString, int> seen;
            for (qsizetype i = 0; i < labels.size(); ++i)
                x->append(labels[i] + QString(seen[labels[i]]++, QChar(0x200B)), double(i));
            // There is half a step of margin on each side so the end points are not on the edges.
            // Three rows give -0.5 to 2.5, and no rows give -0.5 to 0.5.
            x->setRange(-0.5, std::max<double>(0.5, double(labels.size()) - 0.5));
        } else if (auto *y = qobject_cast<QValueAxis *>(axis)) {
            // A category axis is a value axis too: only the other one is the y axis.
            double top = 0;
            for (const QPointF &p : points)
                top = std::max(top, p.y());
            // The scale adds 10% headroom above the highest exit, so a top of 50 gives 0 to 55.
            // With no rows, or all zeros, the range is 0 to 1 so the axis still has a span.
            y->setRange(0, top > 0 ? top * 1.1 : 1);
        }
    }
}

void Tstok_cikis_grafik::printChart()
{
    printing::Request r;
    r.output = printing::Output::Printer;
    r.title = windowTitle();
    // The page is A4 landscape with 12 mm margins on every side.
    r.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                           QPageLayout::Millimeter);
    printing::run(
        r,
        [this](QPrinter &printer) {
            QPainter p;
            // The lambda's result tells printing::run whether the page was drawn. It is false when
            // the painter cannot start on the printer, and otherwise the result of end().
            if (!p.begin(&printer))
                return false;
            // The chart view is scaled to the printer's full paintable width and height.
            kGrafik->render(&p, QRectF(QPointF(0, 0), QSizeF(printer.width(), printer.height())));
            return p.end();
        },
        this);
}

void Tstok_cikis_grafik::pickCounterpartyClicked()
{
    // Without a wired-in picker nothing happens. showEvent has also disabled the button in that
    // case, but F11 still reaches this method.
    if (!pickCounterparty)
        return;
    // An empty pick is a pick too: all counterparties again.
    const std::optional<QString> picked = pickCounterparty();
    if (!picked)
        return;
    // The picked text, which may be empty, replaces the filter, and the chart is rebuilt with it.
    gislemturu->setText(*picked);
    gislemturu->setFocus();
    buildChart();
}

void ShowOutgoingChart(const QString &stockCode, const QString &stockName, QWidget *parent)
{
    // The QPointer becomes null once the dialog is deleted, and a new one is made then. Otherwise
    // the existing dialog keeps the parent from the call that created it.
    if (!stok_cikis_grafik)
        stok_cikis_grafik = new Tstok_cikis_grafik(parent);
    Tstok_cikis_grafik *w = stok_cikis_grafik;
    w->sStokNo = stockCode;
    // The combo is refilled on every call. The dialog is hidden at this point, so m_showing is
    // false and no chart is built until showEvent.
    w->cmbStok->clear();
    w->cmbStok->addItem(QStringLiteral("(Tüm Stoklar)"));
    if (!stockCode.isEmpty())
        w->cmbStok->addItem(stockCode + QStringLiteral(" - ") + stockName);
    modal::exec(w);
}
