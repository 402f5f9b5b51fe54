/*
 * Looks up the xcb connection Qt itself opened, giving null outside a GUI application or off the
 * xcb platform.
 */
#include "platform/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace keplo {

xcb_connection_t* ApplicationX11Connection() {
    auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!App || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* X11 = App->nativeInterface<QNativeInterface::QX11Application>();
    // Null also when the X11 interface is unavailable.
    return X11 ? X11->connection() : nullptr;
}

} // namespace keplo
