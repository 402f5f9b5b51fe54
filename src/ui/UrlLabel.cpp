/*
 * Implements a label that acts as a link. The text is drawn in FInactiveColor and FActiveColor,
 * and with DetectMouse on it is underlined only while the mouse is over it. The link is built on
 * demand by BuildLink from the kind, the address and, for mail, a subject and body. Setting the
 * address or the mail parts refreshes the tooltip while ShowUrlHint is on. A left press followed
 * by a left release inside the label calls Click, which passes the built link to ShellOpenLink.
 */
#include "ui/UrlLabel.h"

#include "platform/Shell.h"

#include <QFontDatabase>
#include <QMouseEvent>

namespace keplo {

// The list is searched without regard to case, but the result is always spelled "Verdana" or
// "Arial". For example, a list holding "verdana" yields "Verdana".
QString LinkFontName(const QStringList& InstalledFamilies) {
    const QString Verdana = QStringLiteral("Verdana");
    return InstalledFamilies.contains(Verdana, Qt::CaseInsensitive) ? Verdana
                                                                    : QStringLiteral("Arial");
}

TUrlLabel::TUrlLabel(QWidget* Parent) : TLabel(Parent) {
    SetFontColor(clNavy);
    QFont Font = font();
    Font.setFamily(LinkFontName(QFontDatabase::families()));
    setFont(Font);
    setCursor(Qt::PointingHandCursor);
    // The font is plain after this call, and SetShowUrlHint then sets the tooltip from the link.
    // With the default kind utCustom and empty parts, that link is the empty string.
    SetDetectMouse(true);
    FActiveColor = clBlue;
    FInactiveColor = clNavy;
    SetShowUrlHint(true);
}

void TUrlLabel::SetDetectMouse(bool Value) {
    FDetectMouse = Value;
    // A label that does not follow the mouse must still look like a link.
    QFont Font = font();
    // DetectMouse on leaves the font plain until MouseEnter underlines it; DetectMouse off
    // underlines it for good.
    Font.setUnderline(!Value);
    setFont(Font);
}

void TUrlLabel::SetShowUrlHint(bool Value) {
    FShowUrlHint = Value;
    if (Value)
        setToolTip(BuildLink());
    else if (toolTip() == BuildLink())
        // A hint of another text was set on purpose and stays.
        setToolTip(QString());
}

void TUrlLabel::SetMailBody(const QString& Value) {
    FMailBody = Value;
    UpdateHint();
}

void TUrlLabel::SetMailSubject(const QString& Value) {
    FMailSubject = Value;
    UpdateHint();
}

void TUrlLabel::SetURL(const QString& Value) {
    FURL = Value;
    UpdateHint();
}

void TUrlLabel::UpdateHint() {
    // While the hint is off, the tooltip is left untouched.
    if (FShowUrlHint) setToolTip(BuildLink());
}

QString TUrlLabel::BuildLink() const {
    // Each part is joined with no separator checks. With utMail, URL "a@b", subject "Hi" and body
    // "x", the link is "mailto:a@b?Subject=Hi&Body=x". With no subject it is "mailto:a@b?Body=x".
    switch (FURLType) {
    case utCustom:
        return FCustomURLType + FURL;
    case utFile:
        return QStringLiteral("file://") + FURL;
    case utFtp:
        return QStringLiteral("ftp://") + FURL;
    case utGopher:
        return QStringLiteral("gopher://") + FURL;
    case utHttp:
        return QStringLiteral("http://") + FURL;
    case utHttps:
        return QStringLiteral("https://") + FURL;
    case utMail: {
        QString Link = QStringLiteral("mailto:") + FURL;
        const bool Subject = !FMailSubject.isEmpty();
        if (Subject) Link += QStringLiteral("?Subject=") + FMailSubject;
        if (!FMailBody.isEmpty())
            Link += (Subject ? QStringLiteral("&Body=") : QStringLiteral("?Body=")) + FMailBody;
        return Link;
    }
    case utNews:
        return QStringLiteral("news:") + FURL;
    case utTelnet:
        return QStringLiteral("telnet:") + FURL;
    case utWais:
        return QStringLiteral("wais:") + FURL;
    }
    // This is reached only for a value outside the enum, which gets the bare address.
    return FURL;
}

void TUrlLabel::Click() {
    // Through the desktop's opener, as an address (never a command line), as it was built.
    ShellOpenLink(BuildLink());
}

QColor TUrlLabel::FontColor() const {
    return palette().color(QPalette::WindowText);
}

void TUrlLabel::SetFontColor(const QColor& Value) {
    QPalette Palette = palette();
    Palette.setColor(QPalette::WindowText, Value);
    setPalette(Palette);
}

void TUrlLabel::MouseEnter() {
    if (FDetectMouse) {
        SetFontColor(FActiveColor);
        // Bold, italic and strike-out are reset on every enter and leave, so any such style set on
        // the label is lost once the mouse passes over it.
        QFont Font = font();
        Font.setBold(false);
        Font.setItalic(false);
        Font.setStrikeOut(false);
        Font.setUnderline(true);
        setFont(Font);
    }
    // The callback runs whether or not DetectMouse is on.
    if (OnMouseEnter) OnMouseEnter(this);
}

void TUrlLabel::MouseLeave() {
    if (FDetectMouse) {
        SetFontColor(FInactiveColor);
        QFont Font = font();
        Font.setBold(false);
        Font.setItalic(false);
        Font.setStrikeOut(false);
        Font.setUnderline(false);
        setFont(Font);
    }
    if (OnMouseLeave) OnMouseLeave(this);
}

void TUrlLabel::enterEvent(QEnterEvent* Event) {
    TLabel::enterEvent(Event);
    MouseEnter();
}

void TUrlLabel::leaveEvent(QEvent* Event) {
    TLabel::leaveEvent(Event);
    MouseLeave();
}

void TUrlLabel::mousePressEvent(QMouseEvent* Event) {
    // Only the left button arms a click; other buttons leave FPressed as it was.
    if (Event->button() == Qt::LeftButton) FPressed = true;
    TLabel::mousePressEvent(Event);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* Event) {
    // A click is a press and a release of the left button over the label.
    const bool Clicked = FPressed && Event->button() == Qt::LeftButton &&
                         rect().contains(Event->position().toPoint());
    // A left release always disarms, even outside the label, so a cancelled press does not count
    // on the next release. Click runs last, after the base handler has seen the release.
    if (Event->button() == Qt::LeftButton) FPressed = false;
    TLabel::mouseReleaseEvent(Event);
    if (Clicked) Click();
}

} // namespace keplo
