#pragma once
// The program's glyphs and icons, drawn at run time: a symbol on a small tile for the buttons
// and menus, and the key that stands for the program in the tray and the window's corner.
#include <QIcon>

namespace keplo {

enum class TGlyph {
    Minimize, // send to the tray
    Add,
    Edit,
    Move,
    Delete,
    Sections,
    More,
    Help,
    Exit,
    Copy, // the copy button of a field row
    Open, // the open button of a launchable row
    Ok,
    Cancel,
    Options,
    About,
    SecretsHidden,
    SecretsShown,
};

QIcon GlyphIcon(TGlyph Glyph);
// The program's icon: a key.
QIcon ProgramIcon();

} // namespace keplo
