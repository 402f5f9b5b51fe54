#include "ui/UOptions.h"

#include "base/Wipe.h"
#include "platform/GlobalHotKey.h"
#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/HotKey.h"
#include "ui/Label.h"
#include "ui/QtText.h"
#include "ui/UMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace keplo {

TFOptions* FOptions = nullptr;

namespace {

constexpr int ClientWidth = 257;
constexpr int ClientHeight = 248;
// Controls on a page stand inside these margins.
constexpr int PageLeft = 8;
constexpr int PageWidth = 233;

QLabel* PageLabel(QWidget* Page, const char* Name, const QString& Text, int Top, int Height,
                  bool Wrap = false) {
    auto* Label = new TLabel(Text, Page);
    Label->setObjectName(QLatin1String(Name));
    Label->setGeometry(PageLeft, Top, PageWidth, Height);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label->setWordWrap(Wrap);
    return Label;
}

QCheckBox* CheckBox(QWidget* Page, const char* Name, const QString& Caption, int Top) {
    auto* Box = new QCheckBox(Caption, Page);
    Box->setObjectName(QLatin1String(Name));
    Box->setGeometry(PageLeft, Top, PageWidth, 17);
    return Box;
}

QLineEdit* PasswordBox(QWidget* Page, const char* Name, int Top) {
    auto* Edit = new QLineEdit(Page);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setGeometry(PageLeft, Top, PageWidth, 21);
    SetPasswordChar(*Edit, true);
    // The password keys the file by its code page bytes, and the prompt at start takes no
    // more than a database string: what cannot be typed there is refused here too (and OK
    // then refuses the password, see bbOkClick).
    AcceptDatabaseText(*Edit);
    return Edit;
}

} // namespace

TFOptions::TFOptions(TFMain& Main, QWidget* Owner) : TDialogForm(Owner), Main(Main) {
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(QStringLiteral("Опции программы"));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    pcOptions->setGeometry(0, 0, ClientWidth, 209);
    pcOptions->setFocusPolicy(Qt::NoFocus);
    pcOptions->tabBar()->setFocusPolicy(Qt::NoFocus);
    pcOptions->tabBar()->setExpanding(false);
    pcOptions->setUsesScrollButtons(false);

    tsPassword = new QWidget;
    tsPassword->setObjectName(QStringLiteral("tsPassword"));
    lbMsg = PageLabel(tsPassword, "lbMsg",
                      QStringLiteral("Вы можете закрыть доступ к базе данных введя пароль. Если Вы "
                                     "не хотите этого делать, оставьте это поле пустым:"),
                      8, 46, true);
    lbPwd = PageLabel(tsPassword, "lbPwd", QStringLiteral("Новый пароль:"), 56, 13);
    edPassword = PasswordBox(tsPassword, "edPassword", 72);
    lbConfirm =
        PageLabel(tsPassword, "lbConfirm", QStringLiteral("Подтверждение пароля:"), 100, 13);
    edConfirm = PasswordBox(tsPassword, "edConfirm", 116);
    cbTrayPwd = CheckBox(tsPassword, "cbTrayPwd", QStringLiteral("Пароль при выходе из трея"), 148);
    pcOptions->addTab(tsPassword, QStringLiteral("Пароль"));

    tsHotKey = new QWidget;
    tsHotKey->setObjectName(QStringLiteral("tsHotKey"));
    lbHotKey = PageLabel(tsHotKey, "lbHotKey",
                         QStringLiteral("Вы можете задать \"горячую клавишу\" для быстрого вызова "
                                        "программы, когда она свёрнута в системную область."),
                         8, 57, true);
    hkHotKey = new THotKey(tsHotKey);
    hkHotKey->setObjectName(QStringLiteral("hkHotKey"));
    hkHotKey->setGeometry(PageLeft, 72, PageWidth, 21);
    // Only Ctrl+Alt is a valid combination; any other takes Ctrl+Alt as its modifiers, so
    // that every hot key carries exactly these two.
    hkHotKey->SetRules(hcNone | hcShift | hcCtrl | hcAlt | hcShiftCtrl | hcShiftAlt |
                           hcShiftCtrlAlt,
                       scCtrl | scAlt);
    hkHotKey->SetHotKey(scCtrl | scAlt);
    pcOptions->addTab(tsHotKey, QStringLiteral("Горячая клавиша"));

    tsOther = new QWidget;
    tsOther->setObjectName(QStringLiteral("tsOther"));
    cbSounds = CheckBox(tsOther, "cbSounds", QStringLiteral("Звуковое сопровождение"), 8);
    cbHints = CheckBox(tsOther, "cbHints", QStringLiteral("Всплывающие подсказки"), 32);
    cbOnTop = CheckBox(tsOther, "cbOnTop", QStringLiteral("Поверх всех окон"), 56);
    pcOptions->addTab(tsOther, QStringLiteral("Ещё"));

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), {96, 216, 75, 25});
    bbOk->setDefault(true);
    bbCancel = BitButton(this, "bbCancel", GlyphIcon(TGlyph::Cancel), QStringLiteral("Отмена"),
                         {176, 216, 75, 25});

    setTabOrder(edPassword, edConfirm);
    setTabOrder(edConfirm, cbTrayPwd);
    setTabOrder(cbTrayPwd, hkHotKey);
    setTabOrder(hkHotKey, cbSounds);
    setTabOrder(cbSounds, cbHints);
    setTabOrder(cbHints, cbOnTop);
    setTabOrder(cbOnTop, bbOk);
    setTabOrder(bbOk, bbCancel);

    connect(bbOk, &QPushButton::clicked, this, [this] { Guarded([this] { bbOkClick(); }); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    if (!FOptions) FOptions = this;
}

TFOptions::~TFOptions() {
    if (FOptions == this) FOptions = nullptr;
}

void TFOptions::showEvent(QShowEvent* Event) {
    TDialogForm::showEvent(Event);
    Guarded([this] { FormShow(); });
}

void TFOptions::FormShow() {
    // The page in front stays the one the dialog closed on.
    ShowPassword();
    cbTrayPwd->setChecked(Main.TrayPwd);
    hkHotKey->SetHotKey(Main.HotKey);
    cbSounds->setChecked(Main.CopySound);
    cbHints->setChecked(Main.ShowHint());
    cbOnTop->setChecked(Main.OnTop);
}

void TFOptions::ShowPassword() {
    const QString Password = FromCp1251(Main.Pwd.Password);
    ReplaceBoxText(*edPassword, Password);
    ReplaceBoxText(*edConfirm, Password);
}

void TFOptions::bbOkClick() {
    // A box that refused part of what was typed holds a weaker password than the user meant:
    // it is never taken. The password stays as it was, and the boxes show it again, so that
    // a second OK cannot take what is left in them either.
    if (RefusedInput(*edPassword) || RefusedInput(*edConfirm)) {
        MessageDlg(this, PasswordInputRefusedText, mtError, mbOK);
        ShowPassword();
        pcOptions->setCurrentWidget(tsPassword);
        edPassword->selectAll();
        edPassword->setFocus();
        setResult(mrNone);
        return;
    }
    // Byte for byte, as the file is keyed: the case of every letter counts.
    SecureString Password = ToCp1251(edPassword->text());
    SecureString Confirmation = ToCp1251(edConfirm->text());
    const bool Agree = Password == Confirmation;
    SecureWipe(Confirmation);
    if (!Agree) {
        SecureWipe(Password);
        MessageDlg(this, PasswordMismatchText, mtError, mbOK);
        pcOptions->setCurrentWidget(tsPassword);
        edPassword->setFocus();
        setResult(mrNone);
        return;
    }
    setResult(mrOk);
    // The old password's bytes are overwritten, not just dropped.
    Main.Pwd.Password.swap(Password);
    SecureWipe(Password);
    Main.Changed = true;
    Main.CopySound = cbSounds->isChecked();
    Main.SetShowHint(cbHints->isChecked());
    Main.TrayPwd = cbTrayPwd->isChecked();
    if (cbOnTop->isChecked() != Main.OnTop) MessageDlg(this, OnTopRestartText, mtWarning, mbOK);
    Main.OnTop = cbOnTop->isChecked();
    // A new key that the desktop will not give the program is stored all the same (the
    // setting keeps what the user chose), but the user learns that it will not work.
    const TShortCut Key = hkHotKey->HotKey();
    const bool Refused = Key != 0 && Key != Main.HotKey && !CanRegisterHotKey(Key);
    Main.HotKey = Key;
    if (Refused) MessageDlg(this, HotKeyRefusedText.arg(HotKeyText(Key)), mtWarning, mbOK);
    done(mrOk);
}

bool TFOptions::CanRegisterHotKey(TShortCut Key) const {
    if (Key == 0) return false;
    // A trial of the main window's own key would take its grab away when released.
    if (Main.hkTray && Main.hkTray->Key() == Key) return Main.hkTray->Registered();
    TGlobalHotKey Trial(nullptr, HotKeyBackend ? HotKeyBackend() : CreateHotKeyBackend());
    Trial.SetKey(Key);
    return Trial.Registered();
}

void TFOptions::done(int Result) {
    TDialogForm::done(Result);
    ClearSecretBoxes({edPassword, edConfirm});
}

} // namespace keplo
