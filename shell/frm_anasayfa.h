#pragma once
#include <QPointer>
#include "db/user_rights.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

// The main window: a strip at the top of the screen with the main menu and
// the toolbar. It prepares the data modules and the settings when it is
// first shown, enables its commands by the user's rights, and closing it
// ends the program through the exit window.
//
// A command runs only when its window exists: windows of the stock part are
// wired in with setCommand by the program's entry; an item without a
// command stays disabled.
class Tfrmana : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrmana(QWidget *parent = nullptr);
    ~Tfrmana() override;

    using Command = std::function<void(QAction *sender)>;
    void setCommand(QAction *item, Command command);
    bool hasCommand(QAction *item) const;
    // Whether the user's rights allow the item (true until the rights are applied).
    bool rightsAllow(QAction *item) const;

    // The menu items; their object names are the names the program gives them.
    QAction *YENSTOKGR1, *STOKBLGDZENLEME1, *Hzlk1, *YENSTOKHAREKET1, *YeniStokHareketik1;
    QAction *HIZLIHAREKETGR1, *TopluStokGirisi1, *TopluStokCikisi1, *ESKSTOKHAREKETLER1;
    QAction *KritikSeviyedekiStoklar1, *StokVeriAlFiyatGncelle1;
    QAction *DevirIslemleri2, *DevirBilgiSifirla1, *DevirTarihiniDuzelt1;
    QAction *ADRESDEFTER1, *NOTLAR1;
    QAction *BRMLER1, *SINIFLAR1, *GRUPLAR1, *Receteler1, *KDVORANI1;
    QAction *EkranKilitle1;
    QAction *AYARLAR1, *FirmaBilgileri1;
    QAction *Hakkinda1, *Norvel1, *NorvelForum1, *IletisimFormu1, *SurumYenilikleri1, *HatalarveCozumleri1;
    // Commands reached only from the toolbar (and F12).
    QAction *Belgelerim1, *UyariSistemiSonuclari1, *Cikis1;
    QMenu *DevirIslemleri1; // hidden sub-menu

    QToolBar *ToolBar2;
    QToolButton *ToolButton29, *ToolButton3, *ToolButton6, *ToolButton7, *ToolButton4, *ToolButton1;
    QToolButton *ToolButton2, *ToolButton26, *ToolButton20, *ToolButton17, *ToolButton19;
    QTimer *tmr1x; // reminder page timer: fires once, 800 ms after the first activation
    // ToolButton26's Tag: 0 until the reminder timer has fired, then 1.
    int alertTag() const { return m_alertTag; }
    // The timer's handler: builds the reminder page (the command of
    // UyariSistemiSonuclari1) once, then lets the button rebuild it.
    void tmr1xTimer();

    // Every menu item and toolbar command, for tests and the rights.
    QList<QAction *> commands() const;

    // Sets up what the first showing prepares; runs once per run.
    void FirstShowSetup();
    // Loads the user's rights and applies them to the items.
    void ApplyRightsToMenu();
    void ApplyRights(const TFormRightsTable &rights);
    void LoadCompanyHeader();
    // Closes the program's database connection.
    void DB_CLOSE_();
    // Closes every other window of the program, each asking about its own
    // unsaved changes; false when one stays open over changes the user keeps.
    bool CloseOpenWindows();

    // The close request: the exit window, the other windows, the automatic
    // backup, then the end; false when the program goes on.
    bool ConfirmAndPrepareExit();
    // Ends at once, without the exit window (from the screen lock).
    void TerminateProgram();

    QString captionText() const;

signals:
    // The program should end now; the entry quits the event loop.
    void programEnding();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *item(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {});
    void buildMenu();
    void buildToolBar();
    QToolButton *toolButton(const char *name, QAction *command, const QString &hint, const QIcon &icon);
    void bindBuiltInCommands();
    void dispatch(QAction *sender);
    void run(QAction *item);
    void refresh(QAction *item);
    void setRightsAllow(QAction *item, bool allowed);

    void lockScreen();
    void openGeneralSettings();
    void startAboutProgram();
    void startDocumentsProgram();
    void RunBackupOnExit();

    std::map<QAction *, Command> m_commands;
    std::map<QAction *, bool> m_rights;
    bool m_once = false;
    bool m_settingUp = false;
    bool m_closeAfterSetup = false;
    bool m_ending = false;
    int m_alertTag = 0;
};

extern QPointer<Tfrmana> frmana;

// Which right of which window opens a menu item; items without a rule are
// not subject to rights.
struct MenuRightsRule {
    const char *item;
    RightsForm form;
    bool needsInsert;         // Insx as well as Enterx
    bool needsUpdate = false; // Updx as well
};
const std::vector<MenuRightsRule> &MenuRightsRules();

// The text shown in the caption and the title of the program.
inline constexpr const char *kProgramTitle = "Depora v2.3.1";
