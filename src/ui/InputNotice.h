#pragma once
// TInputNotice: a notice beside an input box that says why the box refused what was typed or
// pasted. A tooltip would not do: the release of the very key that was refused hides it. The
// notice is a small frameless window of its own that takes no focus; it stays a few seconds
// and goes sooner when the box loses the focus, its window hides or moves, or it is clicked.
#include <QLabel>
#include <QTimer>

namespace keplo {

class TInputNotice : public QLabel {
    Q_OBJECT
public:
    // How long a notice stays.
    static constexpr int ShowMilliseconds = 6000;

    // Shows the text (plain text, never markup) beside the box, in place of a notice the box
    // showed before.
    static void Show(QWidget& Box, const QString& Text);
    // The box's notice, shown or hidden; none when the box never showed one.
    static TInputNotice* Of(const QWidget& Box);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // A click on the notice takes it away: it may stand over a button of a small dialog.
    void mousePressEvent(QMouseEvent* Event) override;

private:
    explicit TInputNotice(QWidget& Box);
    void Place();

    QWidget& Box;
    QTimer HideTimer;
};

} // namespace keplo
