#pragma once
// The program's start-up: the library, the single-instance test, the application, the
// windows in their order, "Hwnd" for later starts, and the message loop.
namespace keplo {

int KeploMain(int argc, char** argv);

} // namespace keplo
