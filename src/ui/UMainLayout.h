#pragma once
// The measures and texts of the main window that more than one of its files needs: the
// construction lays the window out with them, the listing places the field rows and the
// comment, and a resize keeps the list and the buttons where they belong.
#include <QString>

namespace keplo::MainLayout {

// The client area at design: 417 x 453 outside, less the frame and the caption.
inline constexpr int ClientWidth = 409;
inline constexpr int ClientHeight = 426;
inline constexpr int HolderHeight = 72;
// The list box and the memo end this far above the tab control's bottom edge.
inline constexpr int ListBottomMargin = 9;
inline constexpr int ListTop = 52;

inline const QString WrongPassword = QStringLiteral("Пароль неверен!");

// The caption top of field row i (1 to 6) on the main window.
constexpr int RowTop(int Row) {
    return 40 * Row - 16;
}

} // namespace keplo::MainLayout
