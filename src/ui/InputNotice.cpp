#include "ui/InputNotice.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace keplo {

namespace {

const QString NoticeName = QStringLiteral("InputNotice");
// Room between the box and its notice.
constexpr int Gap = 2;
// The notice wraps its text at the box's width, within these bounds.
constexpr int MinWidth = 240;
constexpr int MaxWidth = 360;

} // namespace

TInputNotice::TInputNotice(QWidget& Box)
    : QLabel(&Box, Qt::ToolTip | Qt::FramelessWindowHint), Box(Box) {
    setObjectName(NoticeName);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // The look of the desktop's tooltips.
    setFont(QToolTip::font());
    setPalette(QToolTip::palette());
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));

    HideTimer.setSingleShot(true);
    connect(&HideTimer, &QTimer::timeout, this, &QWidget::hide);
    Box.installEventFilter(this);
    if (QWidget* Window = Box.window(); Window != &Box) Window->installEventFilter(this);
}

void TInputNotice::Show(QWidget& Box, const QString& Text) {
    TInputNotice* Notice = Of(Box);
    if (!Notice) Notice = new TInputNotice(Box);
    Notice->setText(Text);
    Notice->Place();
    Notice->show();
    Notice->HideTimer.start(ShowMilliseconds);
}

TInputNotice* TInputNotice::Of(const QWidget& Box) {
    return Box.findChild<TInputNotice*>(NoticeName, Qt::FindDirectChildrenOnly);
}

void TInputNotice::Place() {
    const int Width = std::clamp(Box.width(), MinWidth, MaxWidth);
    resize(Width, heightForWidth(Width));
    // Below the box, or above it where the screen ends; never past the screen's sides.
    QPoint Where = Box.mapToGlobal(QPoint(0, Box.height() + Gap));
    if (const QScreen* Screen = Box.screen()) {
        const QRect Room = Screen->availableGeometry();
        if (Where.y() + height() > Room.bottom())
            Where.setY(Box.mapToGlobal(QPoint(0, 0)).y() - Gap - height());
        Where.setX(
            std::clamp(Where.x(), Room.left(), std::max(Room.left(), Room.right() - width())));
    }
    move(Where);
}

void TInputNotice::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
    hide();
}

bool TInputNotice::eventFilter(QObject* Watched, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::FocusOut:
        if (Watched == &Box) hide();
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // The box's window went away or moved: the notice would stand beside nothing.
        if (Watched != &Box || Event->type() == QEvent::Hide) hide();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(Watched, Event);
}

} // namespace keplo
