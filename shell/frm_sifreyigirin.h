#pragma once
#include <QPointer>
#include "db/db_connection.h"

#include <QColor>
#include <QDialog>
#include <QLabel>

#include <cstdint>
#include <optional>

class QColorDialog;
class QLineEdit;
class QMenu;
class QSqlQueryModel;
class QTableView;
class QToolButton;
class Tsayforayar;

// A caption label that works as a button: lights up under the mouse and
// reports clicks.
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    CaptionLabel(const QString &text, int tag, QWidget *parent);
    int tag() const { return m_tag; }
    void setColors(const QColor &normal, const QColor &hover);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintState(bool hover);
    int m_tag;
    QColor m_normal = Qt::white;
    QColor m_hover = Qt::yellow;
};

// The login window: opens the program's one database connection, lists the
// companies, checks the user's name and password and the user's access to
// the chosen company, and fills the login values of ProgramGlobals. It is
// shown once, modally, and stays alive (hidden) for the whole run.
class Tsifreyigirin : public QDialog
{
    Q_OBJECT
public:
    explicit Tsifreyigirin(QWidget *parent = nullptr);
    ~Tsifreyigirin() override;

    // True only after a successful login.
    bool klnc_SDR = false;

    // The nine colours of the window.
    QColor mcizgirenk, myazirenk, myazirenkuzerinde, pzemin, petiket, peditcolor, digeretiketrenk, tanimlikulyazi,
        tanimlikulzemin;

    QTableView *DBGrid1;
    QSqlQueryModel *TKULLANICI;
    QLineEdit *edtUname;
    QLineEdit *edtUPass;
    CaptionLabel *Button1;  // "GİRİŞ"
    CaptionLabel *Label1;   // "VAZGEÇ"
    CaptionLabel *Label10;  // "DİĞER İŞLEMLER"
    CaptionLabel *Label11;  // "İLETİŞİM FORMU"
    QLabel *Label12;        // version
    QLabel *imgx;           // background picture
    QToolButton *Button2;   // close without login
    QToolButton *SpeedButton2; // minimise
    QMenu *ppcon;
    QMenu *mnother;
    QMenu *mnColorSelect;
    QColorDialog *ColorDialog1;
    Tsayforayar *sayforayar = nullptr;

    // The database the window connects to: from the settings file (ODBC
    // data source "test", or the embedded file when isODBC is off).
    static DbSettings SettingsFromFile();
    // Points the window at another database (the set-up tool and tests).
    void setDatabaseSettings(const DbSettings &settings) { m_settings = settings; }


    bool companyListOpen() const { return m_listOpen; }
    int companyCount() const;
    // The selected company's code and name.
    QString selectedCode() const;
    QString selectedName() const;
    void selectCompany(int row);

    void LoginClick();
    void VazgecClick();
    void CloseClick();
    void NumberFormatsClick();
    void OtherSettingsClick();
    void CopyProgramFolderClick();
    void AboutClick();
    void ContactWindowClick();
    void ShowLogClick();
    // "VT Alan Kontrol": brings the selected company's tables up to date.
    void VTGncellemeKontrol1Click();
    // Asks for the colour of the item's field, then applies and stores all nine.
    void ChooseColor(int tag);
    void DefaultColorsClick();
    void ApplyColors();
    void SaveColors();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void buildMenus();
    void loadSkin();
    void openCompanies();
    QColor *colorField(int tag);
    QList<QLabel *> labelsWithTag(int tag) const;

    std::optional<DbSettings> m_settings;
    bool m_listOpen = false;
    bool m_skinned = false;
};

// Lives from the login to the end of the run; it owns the connection.
extern QPointer<Tsifreyigirin> sifreyigirin;
