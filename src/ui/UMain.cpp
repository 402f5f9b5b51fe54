// The main window's life: its creation and the database's load, the first show, the
// settings, the save, and the close that records where the window and the selection were.
#include "ui/UMain.h"

#include "base/Text.h"
#include "base/Wipe.h"
#include "platform/FormPlacement.h"
#include "platform/GlobalHotKey.h"
#include "platform/Help.h"
#include "platform/HiddenWindow.h"
#include "platform/Settings.h"
#include "ui/Dialogs.h"
#include "ui/ListBox.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/Tray.h"
#include "ui/UMainLayout.h"
#include "ui/UPassword.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <exception>

namespace keplo {

using namespace MainLayout;

TFMain* FMain = nullptr;

std::string DatabaseFileName(const std::vector<std::string>& Arguments) {
    std::string Name(DefaultDatabaseFileName);
    for (const std::string& Argument : Arguments)
        if (Argument.size() >= 5 && UpperCaseLatin(Argument.substr(1, 4)) == "FILE")
            Name = Argument.substr(5);
    return Name;
}

TFMain::TFMain(const std::vector<std::string>& Arguments, QWidget* Parent) : QWidget(Parent) {
    if (!FMain) FMain = this;
    FHiddenGuard = std::make_unique<THiddenWindowGuard>(*this);
    CreateComponents();
    try {
        ReadFormResource();
        FormCreate(Arguments);
    } catch (const std::exception& Error) {
        // Whatever stopped the creation, the window shows no database and saves none.
        FLoaded = false;
        MessageDlg(this, MessageText(Error.what()), mtError, mbOK);
    }
    // The prompt is done with: its last answer stays in no widget.
    if (FPassword) ClearSecretBoxes({FPassword->edPassword});
    if (!FLoaded) {
        FOrder.Clear();
        Pwd.SectionCount = 0;
        Pwd.ItemCount = 0;
        SecureWipe(Pwd.Password);
        if (TApplication* App = Application()) {
            App->ShowMainForm = false;
            App->Terminate();
        }
    }
    UpdateCommands();
}

TFMain::~TFMain() {
    // The list's lines take their texts from the kept order, which goes before the list.
    lbxAccs->clear();
    // The rows go while the tab control that holds their controls still stands.
    for (auto& Row : Fields) Row.reset();
    if (FMain == this) FMain = nullptr;
}

bool TFMain::eventFilter(QObject* Watched, QEvent* Event) {
    // Hints show only while the option is on.
    if (Event->type() == QEvent::ToolTip && !FShowHint && Watched->isWidgetType() &&
        static_cast<QWidget*>(Watched)->window() == this)
        return true;
    return QWidget::eventFilter(Watched, Event);
}

void TFMain::ReadFormResource() {
    QFile Resource(QStringLiteral(":/forms/TFMAIN.txt"));
    if (!Resource.open(QIODevice::ReadOnly))
        throw Exception("The main window's form data are missing from the program");
    const QByteArray Data = Resource.readAll();
    ReadFormData(FormComponents, std::string_view(Data.constData(), Data.size()));
}

void TFMain::FormCreate(const std::vector<std::string>& Arguments) {
    LoadSettings();
    setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
    Exiting = false;
    FPassword = new TFPassword(this);
    Pwd.CipherManager = &CM;
    Pwd.FileName = DatabaseFileName(Arguments);
    Pwd.Password.clear();
    FLoaded = LoadDatabase();
}

bool TFMain::LoadDatabase() {
    // Nothing kept of a former database outlives it.
    FOrder.Clear();
    if (Pwd.Load() != 1) return true;
    for (;;) {
        ShowModal(*FPassword);
        if (!FPassword->Accepted) return false;
        // An answer the box refused part of is not what the user typed, and no stored password
        // holds what it refused: it is wrong, and the next attempt starts from an empty box.
        if (RefusedInput(*FPassword->edPassword)) {
            ClearSecretBoxes({FPassword->edPassword});
            MessageDlg(this, WrongPassword, mtError, mbOK);
            continue;
        }
        // The wrong answer before is overwritten where it lay, not just replaced.
        SecureWipe(Pwd.Password);
        Pwd.Password = ToCp1251(FPassword->edPassword->text());
        if (Pwd.Load() != 1) return true;
        MessageDlg(this, WrongPassword, mtError, mbOK);
    }
}

void TFMain::setVisible(bool Visible) {
    if (Visible && !isVisible()) {
        // The frame comes some time after the window is shown, with no event of its own.
        FCheckTitleBar = true;
        for (int Delay : {50, 200, 600, 1500})
            QTimer::singleShot(Delay, this, [this] { CheckTitleBar(); });
    }
    if (Visible && !FShown) {
        FShown = true;
        // The stored position first, then the window's own preparation, as before the
        // first show.
        RestoreFormPlacement(*this);
        Guarded([this] { FormShow(); });
    }
    QWidget::setVisible(Visible);
}

void TFMain::FormShow() {
    for (int Row = 1; Row <= MaxFieldCount; ++Row) {
        Fields[Row - 1] = std::make_unique<TField>(*this, this);
        Fields[Row - 1]->SetTop(RowTop(Row));
    }
    if (CopySound) {
        if (!SoundRes) SoundRes = CreateCopySound();
        SoundRes->Load();
    }
    SetPwdsImage(HidePwds);
    RefreshTabs();
    RegFile = std::make_unique<TRegIniFile>();
    const TWindowState State = LoadWindowState(*RegFile);
    RegFile.reset();
    tcTabs->SetTabIndex(State.LastTab);
    ShowSection(tcTabs->TabIndex());
    if (State.LastItem >= 0 && State.LastItem < lbxAccs->count()) {
        lbxAccs->setCurrentRow(State.LastItem);
        lbxAccsClick();
    }
    if (HotKey != 0) hkTray->SetKey(HotKey);
    edMask->setFocus();
}

void TFMain::ApplyChanges() {
    // The list is rebuilt also when the save fails: its lines must carry the indexes the
    // entries have now, or the next command would act on another entry.
    std::exception_ptr Failure;
    try {
        if (Changed) SaveBase();
    } catch (...) {
        Failure = std::current_exception();
    }
    ShowSection(tcTabs->TabIndex());
    if (Failure) std::rethrow_exception(Failure);
}

void TFMain::SaveBase() {
    // A database that never loaded is nothing of the user's: it is never written.
    if (!FLoaded) return;
    Pwd.Save();
    Changed = false;
}

void TFMain::LoadSettings() {
    RegFile = std::make_unique<TRegIniFile>();
    const TSettings Settings = keplo::LoadSettings(*RegFile);
    RegFile.reset();
    HidePwds = Settings.HidePwds;
    SetShowHint(Settings.ShowHints);
    TrayPwd = Settings.TrayPwd;
    OnTop = Settings.OnTop;
    CopySound = Settings.CopySound;
    HotKey = Settings.HotKey;
}

void TFMain::SaveSettings() {
    TSettings Settings;
    Settings.HidePwds = HidePwds;
    Settings.ShowHints = FShowHint;
    Settings.TrayPwd = TrayPwd;
    Settings.OnTop = OnTop;
    Settings.CopySound = CopySound;
    Settings.HotKey = HotKey;
    RegFile = std::make_unique<TRegIniFile>();
    keplo::SaveSettings(*RegFile, Settings);
    RegFile.reset();
}

void TFMain::SetShowHint(bool Value) {
    FShowHint = Value;
}

void TFMain::SetPwdsImage(bool Hide) {
    mnPwds->setIcon(ilMenus[Hide ? 2 : 3]);
}

void TFMain::PlayCopySound() {
    if (SoundRes && SoundRes->Loaded() && CopySound) SoundRes->Play();
}

void TFMain::closeEvent(QCloseEvent* Event) {
    if (!Exiting) {
        Event->ignore();
        Guarded([this] { MinimizeApp(); });
        return;
    }
    Guarded([this] { FormClose(); });
    Event->accept();
    QCoreApplication::quit();
}

void TFMain::FormClose() {
    TWindowState State;
    State.LastTab = tcTabs->TabIndex();
    State.LastItem = lbxAccs->SelectedLine();
    RegFile = std::make_unique<TRegIniFile>();
    SaveWindowState(*RegFile, State);
    SaveFormPlacement(*this, *RegFile);
    RegFile.reset();
    HelpSystem().Quit();
    tiTray->SetActive(false);
}

void TFMain::CheckTitleBar() {
    // Once the frame is known, its title bar must be where the user can reach it (a position
    // stored by an older version may lie too high).
    if (FCheckTitleBar && isVisible() && frameGeometry() != geometry()) {
        FCheckTitleBar = false;
        KeepTitleBarOnScreen(*this);
    }
}

void TFMain::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The list and the comment grow with the window; the buttons stay at the bottom.
    tcTabs->setGeometry(0, 0, width(), height() - HolderHeight);
    plHolder->setGeometry(0, height() - HolderHeight, width(), HolderHeight);
    lbxAccs->resize(lbxAccs->width(), tcTabs->height() - ListBottomMargin - ListTop);
    mmMemo->resize(mmMemo->width(), lbxAccs->y() + lbxAccs->height() - mmMemo->y());
}

} // namespace keplo
