#pragma once
// TFMain: the program's main window. It owns the database Pwd and the cipher manager CM for
// the whole run; it shows one tab per section, the section's entries through the filter,
// sorted, the selected entry in six field rows and its comment; it lives in the tray while
// minimised and comes back through the open action.
#include "base/Component.h"
#include "crypto/HCMngr.h"
#include "database/PwdDefs.h"
#include "platform/CopySound.h"
#include "platform/RegIniFile.h"
#include "platform/ShortCut.h"
#include "ui/Application.h"
#include "ui/SectionOrder.h"
#include "ui/UField.h"

#include <QIcon>
#include <QRect>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace keplo {

class TFPassword;
class TGlobalHotKey;
class THiddenWindowGuard;
class TListBox;
class TTabControl;
class TTrayIcon;

// The database file the command line names: "Keplo.kvd" unless an argument's characters 2 to
// 5 read "FILE" (Latin letters in any case); the name is then the rest of that argument from
// its sixth character on, and the last such argument counts. Arguments without the program.
std::string DatabaseFileName(const std::vector<std::string>& Arguments);

// Called at the start of every open action when set (never in the program itself): the
// program built for the tests uses it to let a test see a wake-up arrive in another process.
void SetOpenActionObserver(void (*Observer)());

// The question before an entry is deleted.
inline const QString DeleteEntryText =
    QStringLiteral("Вы действительно хотите удалить эту запись?");

class TFMain : public QWidget, public TKeyPreview {
    Q_OBJECT
public:
    // Reads the settings, picks the database file from the arguments (without the program
    // name) and loads the database, asking its password until it opens or the user gives up.
    explicit TFMain(const std::vector<std::string>& Arguments = {}, QWidget* Parent = nullptr);
    ~TFMain() override;

    // Components.
    TTabControl* tcTabs;
    QLineEdit* edMask;
    TListBox* lbxAccs;
    QLabel* lbMemo;
    QPlainTextEdit* mmMemo;
    QLabel* imgCst;
    QLabel* imgURL;
    QFrame* plHolder;
    QToolButton* sbMinimize;
    QPushButton* bbAdd;
    QPushButton* bbEdit;
    QPushButton* bbMove;
    QPushButton* bbDel;
    QPushButton* bbSecEdit;
    QPushButton* bbMore;
    QPushButton* bbHelp;
    QPushButton* bbExit;
    QMenu* pmOptions;
    QAction* mnOptions;
    QAction* mnPwds;
    QAction* mnAbout;
    std::array<QIcon, 4> ilMenus; // options, about, secrets hidden, secrets shown
    TTrayIcon* tiTray;
    QMenu* pmTray;
    QAction* mnuOpen;
    QAction* mnuAdd;
    QAction* mnuDivider;
    QAction* mnuExit;
    TGlobalHotKey* hkTray;
    TComponent FormComponents{nullptr, "FMain"}; // the owner of the stored components
    TCipherManager CM{&FormComponents, "CM"};
    TFPassword* FPassword = nullptr;

    // Fields.
    bool Exiting = false;
    std::unique_ptr<TRegIniFile> RegFile;
    std::unique_ptr<TCopySound> SoundRes;
    std::array<std::unique_ptr<TField>, MaxFieldCount> Fields;
    bool Changed = false;
    bool HidePwds = true;
    bool TrayPwd = false;
    bool OnTop = false;
    bool CopySound = true;
    TShortCut HotKey = 0;
    TPwd Pwd;

    // Whether the database is in place (false after Exit at the prompt or a failed load).
    bool Loaded() const { return FLoaded; }

    // Hints show only while this is on (setting "ShowHints").
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    void RefreshTabs();
    void ShowSection(int Section);
    void ShowItem(int Entry);
    void ApplyChanges();
    void SaveBase();
    void LoadSettings();
    void SaveSettings();
    void SetPwdsImage(bool Hide);
    void PlayCopySound();
    void WMWakeUp();

    // The entry index that list line Line carries; -1 for no line.
    int EntryOfLine(int Line) const;
    // The entry index of the selected line; -1 when none is selected.
    int SelectedEntry() const;

    // The tray: minimise and restore of the application, and the open action. Minimised, the
    // window is hidden (in the tray) when there is a tray or the tray password is on;
    // otherwise it is an ordinary minimised window.
    bool AppMinimized() const;
    bool HidesWhenMinimized() const;
    void MinimizeApp();
    void RestoreApp();
    void AppMinimize();
    void AppRestore();

    // Event handlers.
    void tcTabsChange();
    void tcTabsMouseUp(Qt::MouseButton Button);
    void bbEditClick();
    void bbAddClick();
    void bbDelClick();
    void bbMoveClick();
    void bbSecEditClick();
    void mnOptionsClick();
    void mnAboutClick();
    void mnuAddClick();
    void edMaskChange();
    void lbxAccsClick();
    void sbMinimizeClick();
    void bbHelpClick();
    void bbMoreClick();
    void bbExitClick();
    void mnPwdsClick();
    void mnuOpenClick();
    void tiTrayClick(Qt::MouseButton Button);
    void mnuExitClick();
    void FormKeyDown(QKeyEvent& Key) override;

    // The glyphs of the rows' buttons, held by imgCst (copy) and imgURL (open).
    QIcon CopyGlyph() const;
    QIcon OpenGlyph() const;

protected:
    void setVisible(bool Visible) override;
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateComponents();
    void ReadFormResource();
    void FormCreate(const std::vector<std::string>& Arguments);
    bool LoadDatabase();
    void FormShow();
    void FormClose();
    void UpdateCommands();
    // The index of the current tab's section; -1 when there is no section.
    int CurrentSection() const;
    void NoteOpenForTests() const;
    void CheckTitleBar();

    bool FShowHint = false;
    bool FShown = false;
    bool FLoaded = false;
    bool FInTray = false;
    bool FOpening = false;
    // Set at every show until the window manager has framed the window.
    bool FCheckTitleBar = false;
    // Where the window stood when it went to the tray; it comes back there.
    std::optional<QRect> FTrayPlace;
    // Nobody else brings the hidden window back (a task bar, a pager): only the open action.
    std::unique_ptr<THiddenWindowGuard> FHiddenGuard;
    // The order of the section listed last, kept for the listings that follow.
    TSectionOrder FOrder;
};

// The form object; start-up creates it first.
extern TFMain* FMain;

} // namespace keplo
