/*
 * Saves a form's normal rectangle in the settings and restores it later, ignoring values written
 * at a different pixels-per-inch. Saving takes the form's normal rectangle, clamps it onto the
 * screen under its centre, and writes it twice: under a plain key and under a key named after the
 * virtual screen size. Loading prefers the sized key and parses the left, top, right, bottom text
 * back. Restoring keeps the form's width, applies the stored height within the form's limits, and
 * clamps the result onto a screen. KeepTitleBarOnScreen is a separate check made once the frame
 * exists.
 */
#include "platform/FormPlacement.h"

#include "platform/RegIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace keplo {
namespace {

// For a 1920 by 1080 virtual screen this gives "NormPos(1920x1080)", so each screen size keeps its
// own rectangle.
QString SizedName(const QString& Name, const QSize& ScreenSize) {
    return QStringLiteral("%1(%2x%3)").arg(Name).arg(ScreenSize.width()).arg(ScreenSize.height());
}

// Right and bottom are one past the last pixel, so QRect(10, 20, 300, 200) becomes
// "10,20,310,220". ParseRect turns that text back into the same rectangle.
QString RectText(const QRect& R) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(R.left())
        .arg(R.top())
        .arg(R.left() + R.width())
        .arg(R.top() + R.height());
}

// Anything other than exactly four comma-separated integers yields nothing, including an empty or
// missing value.
std::optional<QRect> ParseRect(const QString& Text) {
    const QStringList Parts = Text.split(',');
    if (Parts.size() != 4) return std::nullopt;
    int V[4];
    for (int I = 0; I < 4; ++I) {
        const std::optional<int> N = ParseSettingsInteger(Parts[I]);
        if (!N) return std::nullopt;
        V[I] = *N;
    }
    // Right and bottom lie just outside the rectangle; an empty one is no position.
    if (V[2] <= V[0] || V[3] <= V[1]) return std::nullopt;
    return QRect(QPoint(V[0], V[1]), QSize(V[2] - V[0], V[3] - V[1]));
}

QScreen* ScreenOf(const QWidget& Form) {
    QScreen* Screen = Form.screen();
    return Screen ? Screen : QGuiApplication::primaryScreen();
}

int PixelsPerInchOf(const QScreen& Screen) {
    // Rounded to an integer, because the stored value is compared with it for exact equality.
    return qRound(Screen.logicalDotsPerInch());
}

} // namespace

void SaveFormPlacement(TRegIniFile& RegFile, const QRect& Normal, int PixelsPerInch,
                       const QSize& ScreenSize) {
    // Version 0 is written, and loading rejects only a negative version.
    RegFile.WriteInteger(QString(), "FormVersion", 0);
    RegFile.WriteInteger(QString(), "PixelsPerInch", PixelsPerInch);
    RegFile.WriteString(QString(), "NormPos", RectText(Normal));
    RegFile.WriteString(QString(), SizedName("NormPos", ScreenSize), RectText(Normal));
}

std::optional<QRect> LoadFormPlacement(const TRegIniFile& RegFile, int PixelsPerInch,
                                       const QSize& ScreenSize) {
    // A missing PixelsPerInch reads as 0, so it fails the exact match below.
    if (RegFile.ReadInteger(QString(), "FormVersion", 0) < 0) return std::nullopt;
    if (RegFile.ReadInteger(QString(), "PixelsPerInch", 0) != PixelsPerInch) return std::nullopt;
    const QString Sized = SizedName("NormPos", ScreenSize);
    const QString Text = RegFile.ValueExists(QString(), Sized)
                             ? RegFile.ReadString(QString(), Sized, QString())
                             : RegFile.ReadString(QString(), "NormPos", QString());
    return ParseRect(Text);
}

// The height shrinks to fit the area, but the width never does; a wider window is pinned to the
// area's left edge. For example, with an area of (0,0) 1920x1040, a 400x300 window at (1800,-50)
// moves to (1520,0).
QRect ClampToScreen(const QRect& Window, const QRect& Available) {
    if (Available.isEmpty()) return Window;
    QRect R = Window;
    R.setHeight(std::min(R.height(), Available.height()));
    const int X =
        std::clamp(R.left(), Available.left(),
                   std::max(Available.left(), Available.left() + Available.width() - R.width()));
    const int Y =
        std::clamp(R.top(), Available.top(), Available.top() + Available.height() - R.height());
    R.moveTo(X, Y);
    return R;
}

bool RestoreFormPlacement(QWidget& Form, const TRegIniFile& RegFile) {
    QScreen* Screen = ScreenOf(Form);
    if (!Screen) return false;
    const std::optional<QRect> Stored =
        LoadFormPlacement(RegFile, PixelsPerInchOf(*Screen), Screen->virtualSize());
    if (!Stored) return false;
    // Take the screen the stored position lies on, or stay on the form's own.
    QScreen* Target = QGuiApplication::screenAt(Stored->center());
    if (!Target) Target = Screen;
    // Only the height comes from storage; the width stays the form's current one.
    const int Height = std::clamp(Stored->height(), Form.minimumHeight(), Form.maximumHeight());
    QRect Wanted(Stored->topLeft(), QSize(Form.width(), Height));
    Wanted = ClampToScreen(Wanted, Target->availableGeometry());
    // The minimum height takes priority over the screen: on a shorter screen the form extends
    // below the available area.
    Wanted.setHeight(std::max(Wanted.height(), Form.minimumHeight()));
    Form.setGeometry(Wanted);
    return true;
}

bool KeepTitleBarOnScreen(QWidget& Form) {
    // Hidden, maximised or full-screen forms are left alone and give false.
    if (!Form.isVisible() || Form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    const QRect Frame = Form.frameGeometry();
    QScreen* Screen = QGuiApplication::screenAt(Frame.center());
    if (!Screen) Screen = ScreenOf(Form);
    if (!Screen) return false;
    const QRect Available = Screen->availableGeometry();
    // Only a frame above the area is corrected; one running off the bottom or the sides stays
    // where it is.
    if (Frame.top() >= Available.top()) return false;
    // The frame keeps its left edge, and its top is placed on the area's top.
    Form.move(Frame.left(), Available.top());
    return true;
}

bool RestoreFormPlacement(QWidget& Form) {
    const TRegIniFile RegFile;
    return RestoreFormPlacement(Form, RegFile);
}

QRect NormalPlacement(const QWidget& Form) {
    // The inside's rectangle: it is set again exactly as it was read, with no knowledge of
    // the window manager's frame, which a window about to be shown does not have yet.
    constexpr Qt::WindowStates Special =
        Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (!(Form.windowState() & Special)) return Form.geometry();
    // Maximised (the window manager may do it on its own) or the like: the normal rectangle.
    const QRect Normal = Form.normalGeometry();
    // normalGeometry is invalid if the form was never normal; the present geometry is used in that
    // case.
    return Normal.isValid() ? Normal : Form.geometry();
}

void SaveFormPlacement(QWidget& Form, TRegIniFile& RegFile) {
    QScreen* Screen = ScreenOf(Form);
    if (!Screen) return;
    // A rectangle off the screen is never stored: it is brought onto the screen it is on.
    QRect Normal = NormalPlacement(Form);
    QScreen* Target = QGuiApplication::screenAt(Normal.center());
    Normal = ClampToScreen(Normal, (Target ? Target : Screen)->availableGeometry());
    // Pixels per inch and the screen-size key come from the form's own screen, matching what
    // restoring reads, even when the rectangle was clamped onto another screen.
    SaveFormPlacement(RegFile, Normal, PixelsPerInchOf(*Screen), Screen->virtualSize());
}

void SaveFormPlacement(QWidget& Form) {
    TRegIniFile RegFile;
    SaveFormPlacement(Form, RegFile);
}

} // namespace keplo
