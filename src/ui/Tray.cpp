/*
 * Wraps a QSystemTrayIcon bearing the program's icon and turns its activation into signals:
 * Trigger emits Click with the left button, DoubleClick emits DblClick, and any other reason emits
 * nothing. Available answers a test's override first, when one is set.
 */
#include "ui/Tray.h"

#include "ui/Glyphs.h"

#include <QSystemTrayIcon>

namespace keplo {
namespace {

std::optional<bool>& AvailableOverride() {
    // Empty means no override; the one value serves the whole process.
    static std::optional<bool> Value;
    return Value;
}

} // namespace

TTrayIcon::TTrayIcon(QObject* Parent)
    : QObject(Parent), FIcon(std::make_unique<QSystemTrayIcon>(ProgramIcon())) {
    connect(FIcon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason Reason) {
                if (Reason == QSystemTrayIcon::Trigger)
                    emit Click(Qt::LeftButton);
                else if (Reason == QSystemTrayIcon::DoubleClick)
                    emit DblClick();
            });
}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available() {
    if (AvailableOverride()) return *AvailableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::SetAvailableForTests(std::optional<bool> Value) {
    AvailableOverride() = Value;
}

void TTrayIcon::SetActive(bool Value) {
    FActive = Value;
    // The state is kept even with no tray, so Active reports what was asked.
    if (QSystemTrayIcon::isSystemTrayAvailable()) FIcon->setVisible(Value);
}

void TTrayIcon::SetHint(const QString& Hint) {
    // The notification area takes at most 63 characters.
    FIcon->setToolTip(Hint.left(63));
}

QString TTrayIcon::Hint() const {
    return FIcon->toolTip();
}

void TTrayIcon::SetPopupMenu(QMenu* Menu) {
    FIcon->setContextMenu(Menu);
}

} // namespace keplo
