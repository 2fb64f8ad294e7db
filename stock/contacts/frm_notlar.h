#pragma once
#include <QPointer>
#include <QWidget>

#include <cstdint>

class DateBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class SqlDataSet;

// "NOTLAR": the company's notes with their reminder days; written, browsed,
// deleted and printed here. Created on first use and kept; shown
// non-modally. The edit panel shows the current note; its changes reach the
// table when the note is saved ("Kaydet", or moving to another note), under
// the rights of "frm_notlar". Closing over typed changes asks first.
class Tfrm_notlar : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrm_notlar(QWidget *parent = nullptr);
    ~Tfrm_notlar() override;

    QTableView *wwDBGrid1;
    DateBox *TARIH;          // "Kayıt Tarihi"
    QLineEdit *UDAY, *UMON, *UYEA; // "Uyarı Tarihi", read-only
    QToolButton *SpeedButton1;     // opens the date dialog
    QPlainTextEdit *ACIKLAMA;      // "Açıklama && Not", at most 240 characters
    QCheckBox *DURUM;              // "&BU İLETİ OKUNMUŞ"
    QLabel *StatusBar1;            // "Toplam Açıklama -> n"
    QToolButton *btnYeni, *btnKaydet, *btnSil, *btnIptal, *btnYazdir, *btnOnizle;
    QToolButton *btnIlk, *btnOnceki, *btnSonraki, *btnSon, *btnGeriDon;

    void newNote();       // "Yeni"
    // "Kaydet"; false when the note could not be written (it stays on screen).
    bool saveNote();
    void deleteNote();    // "Sil"
    void cancelChanges(); // "İptal"
    void chooseReminder(); // SpeedButton1
    void printNotes(bool preview);
    // Moves to a note (saving the current one's changes first).
    void moveTo(int row);
    int currentRow() const { return m_row; }
    // Something was typed into the current note since it was shown.
    bool isModified() const { return m_modified; }
    bool isNewNote() const { return m_new; }
    // Reads the notes again, keeping the current note where it still exists.
    void refreshNotes();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    // Asks about typed changes; false keeps the window open.
    bool mayCloseOverChanges();
    void showNote();
    void updateStatus();
    void updateButtons();
    void dropPending(); // reverts the table's unsaved copy
    void markModified();
    void selectRow(int row);
    int rowOfNote(std::int32_t sn) const;
    void reportFailure(const QString &tag, const QString &error, const QString &statement);

    SqlDataSet *m_notes = nullptr;
    int m_row = -1;
    bool m_new = false;
    bool m_modified = false;
    bool m_loading = false;
};

// Created on first use, kept for the run.
extern QPointer<Tfrm_notlar> frm_notlar;
