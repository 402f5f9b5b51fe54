#pragma once
// The tray icon: active exactly while the program is in the tray. Where the desktop has no
// notification area there is no tray to go to, and the program minimises as an ordinary
// window instead (Available is false).
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace keplo {

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject* Parent = nullptr);
    ~TTrayIcon() override;

    // Whether the desktop has a notification area (or what a test says it has).
    static bool Available();
    static void SetAvailableForTests(std::optional<bool> Value);

    bool Active() const { return FActive; }
    // Adds the icon to the notification area, or removes it.
    void SetActive(bool Value);

    void SetHint(const QString& Hint);
    QString Hint() const;
    void SetPopupMenu(QMenu* Menu);
    QSystemTrayIcon& Icon() const { return *FIcon; }

signals:
    // A click of the left button on the icon.
    void Click(Qt::MouseButton Button);
    // A double click: the popup menu's default item.
    void DblClick();

private:
    std::unique_ptr<QSystemTrayIcon> FIcon;
    bool FActive = false;
};

} // namespace keplo
