#pragma once
// The main window's position in the program's key, kept the way the form placement component
// kept it: "FormVersion", "PixelsPerInch" and the normal rectangle "NormPos" (left, top,
// right, bottom), also under "NormPos(<width>x<height>)" for the present screen size, which is
// preferred when reading. A position is restored only at the pixels per inch it was saved at,
// and always onto the screen.
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace keplo {

class TRegIniFile;

void SaveFormPlacement(TRegIniFile& RegFile, const QRect& Normal, int PixelsPerInch,
                       const QSize& ScreenSize);
// The stored rectangle when it was saved at these pixels per inch; nothing otherwise.
std::optional<QRect> LoadFormPlacement(const TRegIniFile& RegFile, int PixelsPerInch,
                                       const QSize& ScreenSize);

// The window moved (and, when taller than the space, shortened) into the available area.
QRect ClampToScreen(const QRect& Window, const QRect& Available);

// Restores the position and the height of a form before it is first shown; its width stays.
// False when nothing was restored.
bool RestoreFormPlacement(QWidget& Form, const TRegIniFile& RegFile);
bool RestoreFormPlacement(QWidget& Form);
// Saves the position and size of the form.
void SaveFormPlacement(QWidget& Form, TRegIniFile& RegFile);
void SaveFormPlacement(QWidget& Form);

} // namespace keplo
