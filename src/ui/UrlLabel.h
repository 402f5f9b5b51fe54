#pragma once
// TUrlLabel: a label that shows a link in its own colours, underlines it under the mouse and
// opens it with the shell when clicked. The link is built from the label's parts (a kind, the
// address, a mail subject and body) and is never run as a command.
#include "ui/Label.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace keplo {

using TNotifyEvent = std::function<void(QObject* Sender)>;

enum TUrlType : std::uint8_t {
    utCustom = 0, // CustomURLType followed by URL
    utFile = 1,
    utFtp = 2,
    utGopher = 3,
    utHttp = 4,
    utHttps = 5,
    utMail = 6,
    utNews = 7,
    utTelnet = 8,
    utWais = 9,
};

// The colours of the class library that the link label uses.
inline const QColor clBlue{0x00, 0x00, 0xFF};
inline const QColor clNavy{0x00, 0x00, 0x80};

// The link label's font: "Verdana" when the screen has it (names compared without regard to
// case), otherwise "Arial".
QString LinkFontName(const QStringList& InstalledFamilies);

class TUrlLabel : public TLabel {
    Q_OBJECT
public:
    explicit TUrlLabel(QWidget* Parent = nullptr);

    bool DetectMouse() const { return FDetectMouse; }
    bool ShowUrlHint() const { return FShowUrlHint; }
    const QString& CustomURLType() const { return FCustomURLType; }
    const QString& MailBody() const { return FMailBody; }
    const QString& MailSubject() const { return FMailSubject; }
    const QString& URL() const { return FURL; }
    const QColor& ActiveColor() const { return FActiveColor; }
    const QColor& InactiveColor() const { return FInactiveColor; }
    TUrlType URLType() const { return FURLType; }

    // On: the label reacts to the mouse and is plain until the mouse comes; off: always
    // underlined, whatever the mouse does.
    void SetDetectMouse(bool Value);
    // On: the hint follows the link. Off: a hint that still shows the link is cleared.
    void SetShowUrlHint(bool Value);
    void SetCustomURLType(const QString& Value) { FCustomURLType = Value; }
    // These three change the link, and so the hint while ShowUrlHint is on.
    void SetMailBody(const QString& Value);
    void SetMailSubject(const QString& Value);
    void SetURL(const QString& Value);
    void SetActiveColor(const QColor& Value) { FActiveColor = Value; }
    void SetInactiveColor(const QColor& Value) { FInactiveColor = Value; }
    void SetURLType(TUrlType Value) { FURLType = Value; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // The link from the parts, joined as they are: nothing escaped, trimmed or checked.
    QString BuildLink() const;
    // Opens the link with the shell; whether it could is not looked at.
    void Click();

    // The font colour, as the label draws its text.
    QColor FontColor() const;
    void SetFontColor(const QColor& Value);

    // The mouse notifications, also for tests.
    void MouseEnter();
    void MouseLeave();

protected:
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void UpdateHint();

    bool FDetectMouse = true;
    bool FShowUrlHint = true;
    QString FCustomURLType;
    QString FMailBody;
    QString FMailSubject;
    QString FURL;
    QColor FActiveColor = clBlue;
    QColor FInactiveColor = clNavy;
    TUrlType FURLType = utCustom;
    bool FPressed = false;
};

} // namespace keplo
