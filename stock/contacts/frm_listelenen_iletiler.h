#pragma once
#include <QDate>
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SqlDataSet;

// The notes due on one day, one at a time, to be marked read. Created on
// first use and kept; shown non-modally by iletileri_goster_.
class Tlistelenen_iletiler : public QDialog
{
    Q_OBJECT
public:
    explicit Tlistelenen_iletiler(QWidget *parent = nullptr);
    ~Tlistelenen_iletiler() override;

    QPlainTextEdit *ACIKLAMA; // "Not && Açıklama"
    QLineEdit *UDMY;          // "Uyarı;\r\nGün - Ay - Yıl"
    QLineEdit *TARIH;         // "İleti Kayıt Tarihi :"
    QPushButton *btnIlk, *btnOnceki, *btnSonraki, *btnSon;
    QPushButton *btnOkundu;   // "Okundu Olarak İmle"
    QPushButton *btnRaporla;  // "RAPORLA"
    QPushButton *btnCikis;    // "ÇIKIŞ\r\n[F12]"

    // Loads the notes due on the date into the due query.
    bool loadDueNotes(const QDate &date);
    void moveTo(int row);
    int currentRow() const;
    // "Okundu Olarak İmle": needs the change right of the notes.
    void markRead();
    void previewReport();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void showNote();
    bool reopen();

    SqlDataSet *m_due = nullptr;
};

extern QPointer<Tlistelenen_iletiler> listelenen_iletiler;

// Shows the notes due on a date, unless the window is on screen already.
void iletileri_goster_(const QDate &date);
