// The main window in the tray: going there and coming back, the open action (behind the
// tray password when one is asked) and the hot key's and a second start's way to it.
#include "ui/UMain.h"

#include "platform/FormPlacement.h"
#include "ui/Dialogs.h"
#include "ui/QtText.h"
#include "ui/Tray.h"
#include "ui/UMainLayout.h"
#include "ui/UTrayPwd.h"

#include <QApplication>
#include <QLineEdit>
#include <QWindow>

namespace keplo {

using namespace MainLayout;

void TFMain::sbMinimizeClick() {
    MinimizeApp();
}

bool TFMain::AppMinimized() const {
    return FInTray || isMinimized();
}

bool TFMain::HidesWhenMinimized() const {
    // Behind the tray password the window must come back only through the open action. An
    // ordinary minimised window would come back from the task bar, unasked, so without a
    // notification area it is hidden all the same; the open action (a second start, the hot
    // key) is then the only way back.
    return TTrayIcon::Available() || TrayPwd;
}

void TFMain::MinimizeApp() {
    if (AppMinimized()) return;
    if (HidesWhenMinimized()) {
        FInTray = true;
        AppMinimize();
    } else {
        // No notification area to go to and no password to ask: an ordinary minimised window
        // stays reachable.
        showMinimized();
    }
}

void TFMain::AppMinimize() {
    // A window shown again may be placed anew by the window manager: the place is kept, as
    // the inside's rectangle, which needs no knowledge of the frame to be set again.
    if (isVisible()) FTrayPlace = NormalPlacement(*this);
    hide();
    tiTray->SetActive(true);
}

void TFMain::RestoreApp() {
    if (!AppMinimized()) return;
    FInTray = false;
    if (FTrayPlace && FTrayPlace->isValid() && !isVisible()) {
        setGeometry(*FTrayPlace);
        // Also on the native window, which then asks the window manager for exactly this
        // place even when it seems unchanged, rather than letting it choose one.
        if (windowHandle()) windowHandle()->setGeometry(*FTrayPlace);
    }
    showNormal();
    AppRestore();
}

void TFMain::AppRestore() {
    raise();
    activateWindow();
    tiTray->SetActive(false);
}

void TFMain::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // The window's own minimise box (or the window manager's key for it) sends the program to
    // the tray as well, or hides it where there is no tray and the password is asked.
    if (Event->type() == QEvent::WindowStateChange && isMinimized() && !FInTray &&
        HidesWhenMinimized()) {
        FInTray = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FInTray) AppMinimize();
            },
            Qt::QueuedConnection);
    }
}

namespace {
void (*OpenActionObserver)() = nullptr;
}

void SetOpenActionObserver(void (*Observer)()) {
    OpenActionObserver = Observer;
}

void TFMain::NoteOpenForTests() const {
    if (OpenActionObserver) OpenActionObserver();
}

void TFMain::mnuOpenClick() {
    NoteOpenForTests();
    // One of our dialogs is up (the tray password itself, or any other): it only comes
    // forward; a dialog cannot be shown twice.
    if (QWidget* Modal = QApplication::activeModalWidget(); Modal || FOpening) {
        if (Modal) {
            Modal->raise();
            Modal->activateWindow();
        }
        return;
    }
    if (!TrayPwd) {
        RestoreApp();
        return;
    }
    if (!FTrayPwd) return; // no way to ask the password: the window stays where it is
    FOpening = true;
    const int Result = ShowModal(*FTrayPwd);
    FOpening = false;
    // The answer does not stay in the dialog once it has been read.
    // Once the box has let go of its text, our copy is the only one, and wiping it wipes
    // what was typed.
    QString Answer = FTrayPwd->edPwd->text();
    // An answer the box refused part of can equal no stored password: it is wrong.
    const bool Refused = RefusedInput(*FTrayPwd->edPwd);
    ClearSecretBoxes({FTrayPwd->edPwd});
    const bool Right = Result != mrCancel && !Refused && ToCp1251(Answer) == Pwd.Password;
    WipeText(Answer);
    if (Result == mrCancel) {
        MinimizeApp();
        return;
    }
    if (Right) {
        RestoreApp();
    } else {
        MessageDlg(this, WrongPassword, mtError, mbOK);
        MinimizeApp();
    }
}

void TFMain::tiTrayClick(Qt::MouseButton Button) {
    if (Button == Qt::LeftButton) mnuOpenClick();
}

void TFMain::WMWakeUp() {
    mnuOpenClick();
}

} // namespace keplo
