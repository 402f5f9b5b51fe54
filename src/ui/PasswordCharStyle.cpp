/*
 * Wraps the application's style in a proxy that answers '*' for the line edit's mask character and
 * passes every other hint to the wrapped style.
 */
#include "ui/PasswordCharStyle.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace keplo {
namespace {

class TPasswordCharStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override {
        if (Hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

} // namespace

QStyle& PasswordCharStyle() {
    static QPointer<QStyle> Style;
    // QPointer turns null if the application deletes the style, so the next call then makes a new
    // one.
    if (!Style) {
        Style = new TPasswordCharStyle(QApplication::style()->name());
        Style->setParent(qApp);
    }
    return *Style;
}

} // namespace keplo
