/*
 * Paints the icons at run time. GlyphIcon turns a TGlyph into a symbol and colour, and draws it
 * bold and centred on transparent square pixmaps of 16, 24 and 32 pixels. ProgramIcon draws a gold
 * key on a 32-unit grid, scaled to six sizes, and each QIcon picks among its pixmaps when shown.
 */
#include "ui/Glyphs.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace keplo {
namespace {

// One glyph's look: the character drawn and the colour of its pen.
struct TGlyphLook {
    QChar Symbol;
    QColor Colour;
};

// Delete and Cancel share one symbol and colour; a value outside the switch falls through to a
// black question mark.
TGlyphLook LookOf(TGlyph Glyph) {
    switch (Glyph) {
    case TGlyph::Minimize:
        return {QChar(0x2198), QColor(0x2e, 0x6d, 0xb4)}; // ↘
    case TGlyph::Add:
        return {QChar('+'), QColor(0x2e, 0x8b, 0x3e)};
    case TGlyph::Edit:
        return {QChar(0x270E), QColor(0x8a, 0x5a, 0x12)}; // ✎
    case TGlyph::Move:
        return {QChar(0x21C4), QColor(0x2e, 0x6d, 0xb4)}; // ⇄
    case TGlyph::Delete:
        return {QChar(0x2715), QColor(0xb4, 0x2e, 0x2e)}; // ✕
    case TGlyph::Sections:
        return {QChar(0x2630), QColor(0x6a, 0x4c, 0x9c)}; // ☰
    case TGlyph::More:
        return {QChar(0x2026), QColor(0x55, 0x55, 0x55)}; // …
    case TGlyph::Help:
        return {QChar('?'), QColor(0x2e, 0x6d, 0xb4)};
    case TGlyph::Exit:
        return {QChar(0x21E5), QColor(0xb4, 0x2e, 0x2e)}; // ⇥
    case TGlyph::Copy:
        return {QChar(0x2750), QColor(0x44, 0x44, 0x44)}; // ❐
    case TGlyph::Open:
        return {QChar(0x2197), QColor(0x2e, 0x6d, 0xb4)}; // ↗
    case TGlyph::Ok:
        return {QChar(0x2713), QColor(0x2e, 0x8b, 0x3e)}; // ✓
    case TGlyph::Cancel:
        return {QChar(0x2715), QColor(0xb4, 0x2e, 0x2e)};
    case TGlyph::Options:
        return {QChar(0x2699), QColor(0x55, 0x55, 0x55)}; // ⚙
    case TGlyph::About:
        return {QChar('i'), QColor(0x2e, 0x6d, 0xb4)};
    case TGlyph::SecretsHidden:
        return {QChar('*'), QColor(0x55, 0x55, 0x55)};
    case TGlyph::SecretsShown:
        return {QChar('A'), QColor(0x55, 0x55, 0x55)};
    }
    return {QChar('?'), Qt::black};
}

QPixmap SymbolPixmap(const TGlyphLook& Look, int Size) {
    QPixmap Pixmap(Size, Size);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    QFont Font(QStringLiteral("DejaVu Sans"));
    // Seven eighths of the tile leaves a margin: at 16 pixels the font is 14 pixels high, and at
    // 24 it is 21.
    Font.setPixelSize(Size * 7 / 8);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(Look.Colour);
    Painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QString(Look.Symbol));
    return Pixmap;
}

QPixmap KeyPixmap(int Size) {
    QPixmap Pixmap(Size, Size);
    Pixmap.fill(Qt::transparent);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are on a 32 by 32 grid; at Size 16 each unit is half a pixel.
    Painter.scale(Size / 32.0, Size / 32.0);
    const QColor Gold(0xd8, 0xa1, 0x1c), Edge(0x6b, 0x4a, 0x05);
    Painter.setPen(QPen(Edge, 1.5));
    Painter.setBrush(Gold);
    // The shaft with two teeth, then the bow with its hole.
    QPainterPath Key;
    Key.addRect(14, 13, 16, 5);
    Key.addRect(24, 18, 3, 5);
    Key.addRect(19, 18, 3, 4);
    Key.addEllipse(QPointF(10, 15.5), 9, 9);
    // Winding fill plus simplified merges the overlapping rectangles and circle into one outline,
    // so the edge pen is not drawn across their joins.
    Key.setFillRule(Qt::WindingFill);
    Painter.drawPath(Key.simplified());
    Painter.setBrush(Qt::white);
    // Drawn after the key so that the white hole covers its fill, 2 units left of the bow's
    // centre.
    Painter.drawEllipse(QPointF(8, 15.5), 3, 3);
    return Pixmap;
}

} // namespace

QIcon GlyphIcon(TGlyph Glyph) {
    QIcon Icon;
    for (int Size : {16, 24, 32}) Icon.addPixmap(SymbolPixmap(LookOf(Glyph), Size));
    return Icon;
}

QIcon ProgramIcon() {
    QIcon Icon;
    for (int Size : {16, 22, 24, 32, 48, 64}) Icon.addPixmap(KeyPixmap(Size));
    return Icon;
}

} // namespace keplo
