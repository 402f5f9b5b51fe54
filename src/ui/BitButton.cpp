/*
 * Builds a push button with a glyph and caption at a fixed rectangle; Parent owns it through Qt's
 * object tree.
 */
#include "ui/BitButton.h"

#include <QPushButton>

namespace keplo {

QPushButton* BitButton(QWidget* Parent, const char* Name, const QIcon& Glyph,
                       const QString& Caption, const QRect& Geometry) {
    auto* Button = new QPushButton(Glyph, Caption, Parent);
    Button->setObjectName(QLatin1String(Name));
    Button->setGeometry(Geometry);
    // Taking the focus never turns it into the default button.
    Button->setAutoDefault(false);
    return Button;
}

} // namespace keplo
