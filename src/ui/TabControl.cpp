#include "ui/TabControl.h"

#include "ui/OneLineDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace keplo {
namespace {

// A tab bar reads '&' as the mark of a mnemonic (underlined, and a shortcut to the tab); a
// caption of the database shows every '&' it holds and makes no shortcut.
QString WithoutMnemonic(const QString& Caption) {
    QString Text = Caption;
    return Text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

TTabControl::TTabControl(QWidget* Parent) : QWidget(Parent), FTabs(new QTabBar(this)) {
    FTabs->setObjectName(QStringLiteral("Tabs"));
    FTabs->setDrawBase(false);
    FTabs->setExpanding(false);
    FTabs->setUsesScrollButtons(true);
    FTabs->setFocusPolicy(Qt::NoFocus); // not a tab stop
    FTabs->installEventFilter(this);
    connect(FTabs, &QTabBar::currentChanged, this, [this](int) {
        if (!FRebuilding) emit Change();
    });
}

void TTabControl::Clear() {
    const QSignalBlocker Quiet(FTabs);
    FRebuilding = true;
    while (FTabs->count() > 0) FTabs->removeTab(FTabs->count() - 1);
    FRebuilding = false;
}

void TTabControl::AddTab(const QString& Caption) {
    const QSignalBlocker Quiet(FTabs);
    FRebuilding = true;
    // A title with a line break (from a file written elsewhere) shows on one line: a tab of
    // two lines would make the whole row of tabs taller.
    const int Index = FTabs->addTab(WithoutMnemonic(OneLine(Caption)));
    FTabs->setTabData(Index, Caption);
    FTabs->setCurrentIndex(0);
    FRebuilding = false;
    FTabs->adjustSize();
    FTabs->resize(std::min(FTabs->sizeHint().width(), width() - 4), FTabs->sizeHint().height());
}

int TTabControl::Count() const {
    return FTabs->count();
}

QString TTabControl::TabCaption(int Index) const {
    return FTabs->tabData(Index).toString();
}

int TTabControl::TabIndex() const {
    return FTabs->currentIndex();
}

void TTabControl::SetTabIndex(int Index) {
    if (Index < 0 || Index >= FTabs->count()) return;
    FTabs->setCurrentIndex(Index);
}

void TTabControl::SelectNextTab(bool Forward) {
    const int Count = FTabs->count();
    if (Count < 2) return;
    const int Step = Forward ? 1 : Count - 1;
    FTabs->setCurrentIndex((std::max(FTabs->currentIndex(), 0) + Step) % Count);
}

int TTabControl::AreaTop() const {
    return FTabs->height();
}

void TTabControl::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    QStyleOptionTabWidgetFrame Frame;
    Frame.initFrom(this);
    Frame.rect = QRect(0, AreaTop() - 1, width(), height() - AreaTop() + 1);
    Frame.shape = QTabBar::RoundedNorth;
    Frame.tabBarSize = FTabs->size();
    Frame.tabBarRect = FTabs->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &Frame, &Painter, this);
}

void TTabControl::resizeEvent(QResizeEvent*) {
    FTabs->move(2, 0);
    FTabs->resize(std::min(FTabs->sizeHint().width(), width() - 4), FTabs->sizeHint().height());
}

void TTabControl::mouseReleaseEvent(QMouseEvent* Event) {
    // A release that a control on the area (or the tab row, which has told it already) did
    // not take comes on to here: only one over the bare area is the tab control's own.
    if (!childAt(Event->position().toPoint())) emit MouseUp(Event->button());
}

void TTabControl::keyPressEvent(QKeyEvent* Event) {
    // Shift+Tab comes as Backtab, with or without Shift among the modifiers; Alt or Meta held
    // make another key (the desktop's window switch, for one).
    const Qt::KeyboardModifiers Modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    const bool Back = Event->key() == Qt::Key_Backtab || (Modifiers & Qt::ShiftModifier);
    const bool TabKey = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
    if (!TabKey || (Modifiers & ~Qt::ShiftModifier) != Qt::ControlModifier) {
        QWidget::keyPressEvent(Event);
        return;
    }
    SelectNextTab(!Back);
    Event->accept();
}

bool TTabControl::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FTabs && Event->type() == QEvent::MouseButtonRelease)
        emit MouseUp(static_cast<QMouseEvent*>(Event)->button());
    return QWidget::eventFilter(Watched, Event);
}

} // namespace keplo
