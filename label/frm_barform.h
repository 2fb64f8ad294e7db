#pragma once
#include "label/label_group.h"

#include <QDate>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class LabelTable;
class LayoutPanel;
class NumberServiceClient;
struct LabelReport;
struct PrintSettings;
namespace number_service {
struct Reply;
}
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class Tfind_rec;
class Tgrup_islemleri;
class Tinput_form;
class Tkayitkopyala;
class Tnumfrom;
class Tucretsiz_bilgi;

// The label program's one window: the open label group in a grid, its
// record and group commands, the imports, and the printing page.
class Tbarform : public QMainWindow
{
    Q_OBJECT
public:
    // `arguments` are the command line after the program name.
    explicit Tbarform(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~Tbarform() override;

    // Today's date for the daily group and the number service's token;
    // tests set another clock.
    static void setClock(std::function<QDate()> clock);
    static QDate today();

    // The start-up work of the first showing; false when it stopped on an
    // error (already shown), and the program should end.
    bool FormShow();
    bool startupFailed() const { return m_startupFailed; }

    // State of the window (names as the program has always used them).
    QString pbdzn;           // program folder, ending in "/"
    QString DATADIR;         // pbdzn + "Veriler"
    QString OPENFILEX;       // file name of the open group
    QString web_pg;          // number-service address; empty = free mode
    QString yapilandirma_fl; // active layout file name (in pbdzn)
    QString rapxTemplate;    // full path of "rapx.rtm" when present
    QString rap2Template;    // full path of "rap2.rtm" when present
    bool serviceMode() const { return !web_pg.isEmpty(); }

    LabelTable *table() const { return m_table; }

    // Shared by every command that must not run over an unsaved edit
    // (delete, copy, printing, switching groups): shows the warning and
    // returns true when the current record has unsaved changes.
    bool refusePendingChange();

    // Runs a long job with the progress bar (0..maximum) while the window
    // stays alive but takes no input; the job reports progress through the
    // function it is given, which answers false once the user stopped the
    // run. With `stopText` a progress window with "İptal" shows that text,
    // and a request to close the window stops the run too (the window then
    // closes once the job has ended). Without it the window cannot be
    // closed until the job ends. Errors of the job are shown from the
    // table's last error; a stopped run shows none.
    bool runLong(qint64 maximum, bool hideGrid,
                 const std::function<bool(const LabelGroup::Progress &)> &job,
                 const QString &stopText = {});
    // Above this many labels a run that makes labels asks first, and one
    // that prints them as well.
    static constexpr qint64 kLargeRun = 100000;
    static constexpr qint64 kLargePrintRun = 10000;
    // Milliseconds of a run before its stop window shows.
    static constexpr int kStopWindowDelayMs = 500;
    // The question "... etiket <action>. Devam edilsin mi?" for a run of
    // more than `limit` labels; true when the run may go on.
    bool largeRunAccepted(qint64 labels, qint64 limit, const QString &action);
    // True while the user has asked the running job to stop.
    bool stopRequested() const { return m_stopRequested; }

    // Closes the open group and opens another of the data folder.
    bool openGroup(const QString &fileName);
    // Loads the active layout file into the printing page.
    void loadLayoutFile();
    // Without a layout file: the values of "Varsayılan Ayarlar".
    void useDefaultLayout();
    void setLayoutPanel(const QString &fileName);

    // Printing: the print routine of the print menu's tags 1 to 6, and what
    // a run takes from the window.
    void printReport(int tag);
    PrintSettings printSettings() const;
    std::vector<LabelRecord> tbarcodeList; // the print list of the last run

    // Layout commands of the printing page.
    void saveLayout(); // save
    void saveLayoutAs();  // save as
    void loadLayout(); // load
    void reloadLayout(); // reload
    void resetLayoutToDefaults(); // defaults

    // Number-service commands.
    void fetchOneNumber();   // F5: one number
    void fetchNumberSeries();   // F6: a series
    void readNumberFromClipboard(); // F7: a number from the clipboard
    NumberServiceClient *numberService = nullptr;

    // Commands.
    void newRecord();  // new record
    void saveRecord();  // save
    void cancelEdit();  // cancel
    void firstRecord(); // first
    void previousRecord();  // previous
    void nextRecord();  // next
    void lastRecord();  // last
    void deleteRecord();       // delete the current record
    void deleteAllRecords(); // delete all
    void copyRecord(); // copy N times
    void findRecord(); // find
    void newGroup();  // new group
    void chooseGroup(); // open group
    void deleteGroup(); // delete group
    void importSpreadsheet(); // spreadsheet import
    void numberSerially(); // serial numbering
    void StokExImport();    // hand-over import from the stock program

    // Controls of the records page. Every control is null until it is made:
    // the window filters events of its pages before the grid exists.
    QTabWidget *RzPageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QTableView *wwDBGrid1 = nullptr;
    QPushButton *RzBitBtn1 = nullptr, *RzBitBtn2 = nullptr, *RzBitBtn4 = nullptr, *RzBitBtn21 = nullptr;
    QPushButton *RzBitBtn16 = nullptr, *RzBitBtn6 = nullptr, *RzBitBtn7 = nullptr, *RzBitBtn8 = nullptr;
    QPushButton *RzBitBtn13 = nullptr, *RzBitBtn20 = nullptr, *RzBitBtn19 = nullptr;
    QPushButton *RzBitBtn9 = nullptr, *RzBitBtn10 = nullptr, *RzBitBtn11 = nullptr;
    QToolButton *RzMenuButton2 = nullptr; // "Sil"
    QToolButton *RzMenuButton1 = nullptr; // "Raporlar"
    QToolButton *RzBitBtn22 = nullptr;    // "WEB'den Numara Al"
    QToolButton *RzMenuButton3 = nullptr; // the maker's products
    QAction *Sil1 = nullptr, *TumunuSil1 = nullptr;
    QComboBox *typex = nullptr;
    QLabel *Label12 = nullptr;
    QProgressBar *pb1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // The print menu; each action's data is its tag (1..6).
    QMenu *pprapx = nullptr;
    QList<QAction *> printActions;
    // The number-service menu.
    QMenu *ppweb = nullptr;
    // F5, F6, F7
    QAction *webYeniNumara = nullptr, *webSeriNumara = nullptr, *webBellektenOku = nullptr;
    // after-fetch choice 1, 2, 3
    QAction *webYazdir = nullptr, *webOnizle = nullptr, *webHicbiri = nullptr;
    // always disabled
    QAction *webFormNumaralari = nullptr, *webSiradakiNumara = nullptr;

    // Controls of the printing page.
    QButtonGroup *rapor_turu = nullptr;
    QWidget *layoutPanel = nullptr; // the layout controls
    LayoutPanel *layoutControls = nullptr;
    QCheckBox *c_auto_file = nullptr;
    QPushButton *RzBitBtn17 = nullptr, *RzBitBtn3 = nullptr, *RzBitBtn12 = nullptr, *RzBitBtn15 = nullptr,
                *RzBitBtn18 = nullptr;

    // Below the pages.
    QLabel *Label33 = nullptr, *Label34 = nullptr;
    QPushButton *btnDikkat = nullptr;
    QLabel *statusPanel0 = nullptr, *statusPanel1 = nullptr;

    // Dialogs, created once.
    Tinput_form *input_form = nullptr;
    Tgrup_islemleri *grup_islemleri = nullptr;
    Tfind_rec *find_rec = nullptr;
    Tnumfrom *numfrom = nullptr;
    Tkayitkopyala *kayitkopyala = nullptr;
    Tucretsiz_bilgi *ucretsiz_bilgi = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRecordsPage();
    void buildSettingsPage();
    void buildBottom();
    void buildMenus();
    void connectGrid();
    void applyMode();
    void showRecordCount();
    void focusGrid(bool firstColumn);
    void commitGridEdit();
    void discardGridEdit();
    void showTableError();
    void pickAfterFetch(int choice);
    // unit1_print.cpp
    void buildPrinting();
    void reportTypeChosen(int type);
    bool fillPrintList(int tag);
    void showUnreadable();
    bool numbersSuitSymbology();
    bool layoutFits(const PrintSettings &settings, const LabelReport &report);
    bool numbersDrawable(const LabelReport &report);
    bool lossesAccepted(const LabelReport &report);
    bool writeLayout(const QString &path, bool replaceFile);
    void afterFetch(int printTag, int previewTag);
    bool fetch(const QString &countText, number_service::Reply &reply);
    bool pickGroup(QString &name);
    void importWhenDrawn();
    void runPendingImport();

    LabelTable *m_table = nullptr;
    QStringList m_arguments;
    bool m_shown = false;
    bool m_startupFailed = false;
    bool m_importPending = false; // the hand-over import waits for the first drawing
    bool m_busy = false;
    bool m_stoppable = false;      // the running job can be stopped
    bool m_stopRequested = false;  // "İptal" or a close request during a run
    bool m_closeRequested = false; // close once the run has ended
    int m_printFrom = 0; // the group's row of the print list's first label
    bool m_syncing = false;
};
