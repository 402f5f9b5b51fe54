#pragma once
// The style of the boxes that may mask their text: the application's style, but with '*' as
// the mask character instead of its dot. Nothing else of the box changes, its font above all
// (a style sheet would have given it the desktop's font in place of its window's).
class QStyle;

namespace keplo {

// One instance for every such box, owned by the application; made at the first call.
QStyle& PasswordCharStyle();

} // namespace keplo
