/*
 * Applies the dialog face list at 8 points to a window, and its controls inherit the font.
 */
#include "ui/DialogFont.h"

#include <QFont>
#include <QWidget>

namespace keplo {

QStringList DialogFontFamilies() {
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
            QStringLiteral("Arial"),         QStringLiteral("Liberation Sans"),
            QStringLiteral("Nimbus Sans"),   QStringLiteral("DejaVu Sans")};
}

void SetDialogFont(QWidget& Window) {
    QFont Font = Window.font();
    // Qt takes the first family in the list that is installed.
    Font.setFamilies(DialogFontFamilies());
    Font.setPointSize(8);
    Window.setFont(Font);
}

} // namespace keplo
