#pragma once
// TFOptions: the options dialog. The database password (set, changed or removed) with its
// confirmation and the password prompt on the way back from the tray; the global hot key; the
// copy sound, the hints and stay-on-top. It loads its controls from the main window at every
// show and on OK writes them back into the main window's option fields and the database's
// password; it saves nothing itself (the main window saves after it closes).
#include "platform/HotKeyBackend.h"
#include "platform/ShortCut.h"
#include "ui/Dialogs.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace keplo {

class TFMain;
class THotKey;

class TFOptions : public TDialogForm {
    Q_OBJECT
public:
    explicit TFOptions(TFMain& Main, QWidget* Owner = nullptr);
    ~TFOptions() override;

    QTabWidget* pcOptions;
    QWidget* tsPassword;
    QLabel* lbMsg;
    QLabel* lbPwd;
    QLineEdit* edPassword;
    QLabel* lbConfirm;
    QLineEdit* edConfirm;
    QCheckBox* cbTrayPwd;
    QWidget* tsHotKey;
    QLabel* lbHotKey;
    THotKey* hkHotKey;
    QWidget* tsOther;
    QCheckBox* cbSounds;
    QCheckBox* cbHints;
    QCheckBox* cbOnTop;
    QPushButton* bbOk;
    QPushButton* bbCancel;

    void FormShow();
    void bbOkClick();

    // Whether the desktop would take the key as the global hot key now. The main window's own
    // hot key answers for the key it holds; any other key is tried with a hot key of the
    // dialog's, released at once.
    bool CanRegisterHotKey(TShortCut Key) const;
    // The back end of that trial (tests); none: the platform's.
    std::function<std::unique_ptr<THotKeyBackend>()> HotKeyBackend;

    // The password boxes are emptied whenever the dialog closes: the password does not stay
    // in a hidden window.
    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // Both password boxes show the database's password.
    void ShowPassword();

    TFMain& Main;
};

// The texts of the dialog's messages.
inline const QString PasswordMismatchText =
    QStringLiteral("Пароль и подтверждение не совпадают! Пожалуйста, повторите ввод!");
inline const QString PasswordInputRefusedText = QStringLiteral(
    "Часть набранного в поле пароля в него не вошла (символ вне кодовой страницы 1251 или "
    "больше 255 знаков): пароль оказался бы слабее набранного. Пароль не изменён, в полях "
    "снова прежний. Наберите новый пароль без таких символов.");
inline const QString OnTopRestartText = QStringLiteral(
    "Параметр \"Поверх остальных окон\" начнёт действовать только после перезапуска программы!");
// %1: the combination as the hot-key box shows it.
inline const QString HotKeyRefusedText = QStringLiteral(
    "Комбинация клавиш %1 не может служить горячей клавишей: её уже заняла система или "
    "другая программа, либо рабочий стол не даёт программам горячих клавиш. Она сохранена, "
    "но вызывать программу не будет; лучше выбрать другую.");

// The form object; start-up creates it after the about box.
extern TFOptions* FOptions;

} // namespace keplo
