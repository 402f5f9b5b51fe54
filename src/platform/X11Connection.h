#pragma once
// The xcb connection of Qt's own X11 platform, so that what we do on X11 goes through the
// events Qt reads; none where the application runs on another platform (Wayland, offscreen).
struct xcb_connection_t;

namespace keplo {

xcb_connection_t* ApplicationX11Connection();

} // namespace keplo
