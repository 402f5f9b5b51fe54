#pragma once
// Folders that only the present user can enter. The lock file, the wake-up socket and the
// temporary database files live in them, never under a fixed name in a shared folder.
#include <QString>

namespace keplo {

// Makes Path a folder of ours that nobody else may enter: creates it with mode 0700 when it
// is missing and takes group and other access away from one of ours. Refuses (false) a
// symbolic link, something that is not a folder, and a folder of another user.
bool EnsurePrivateDir(const QString& Path);

// The session's runtime folder (XDG_RUNTIME_DIR) when it is ours and closed to others;
// otherwise the folder "keplo-runtime-<uid>" in the system's temporary folder, or
// "keplo/runtime" in the user's cache folder when someone else holds that name (every start
// of the same user takes the same choice, so they still find each other). Empty when none
// can be had.
QString PrivateRuntimeDir();

// The folder "keplo-<uid>" in the system's temporary folder, or "keplo/tmp" in the user's
// cache folder when someone else holds that name. Empty when neither can be had.
QString PrivateTempDir();

} // namespace keplo
