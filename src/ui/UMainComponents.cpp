// The main window's components: each made with its name, place, caption and hint, and tied
// to its handler.
#include "ui/UMain.h"

#include "platform/GlobalHotKey.h"
#include "ui/BitButton.h"
#include "ui/DialogFont.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/Tray.h"
#include "ui/UMainLayout.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace keplo {

using namespace MainLayout;

namespace {

// Names Widget and places it: the first settings of most components.
template <class TWidget> TWidget* Placed(TWidget* Widget, const char* Name, const QRect& Geometry) {
    // The name is set before the geometry, and the widget comes back with its own type, so a
    // component is made, named and placed in one expression.
    Widget->setObjectName(QLatin1String(Name));
    Widget->setGeometry(Geometry);
    return Widget;
}

// A hidden image that only holds a glyph for the field rows' buttons.
QLabel* GlyphImage(QWidget* Parent, const char* Name, TGlyph Glyph) {
    auto* Image = new TLabel(Parent);
    Image->setObjectName(QLatin1String(Name));
    // The glyph is kept twice: whole in the "Glyph" property, which CopyGlyph and OpenGlyph read
    // back, and as a 16 by 16 pixmap for the label; the label stays hidden and serves only as a
    // holder.
    Image->setProperty("Glyph", QVariant::fromValue(GlyphIcon(Glyph)));
    Image->setPixmap(GlyphIcon(Glyph).pixmap(16, 16));
    Image->setGeometry(0, 0, 16, 16);
    Image->hide();
    return Image;
}

// The read-only comment. It is a Tab stop, so that a comment longer than the memo can be
// scrolled from the keyboard; the style draws no focus on a memo's frame, so it is drawn here
// as on a focused edit box.
class TCommentView final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* Event) override {
        // The memo paints itself first, so the frame drawn below lies over its own painting; the
        // event's result is passed on unchanged.
        const bool Handled = QPlainTextEdit::event(Event);
        // The frame is painted with the memo itself; its text and scroll bar lie inside it.
        if (Event->type() == QEvent::Paint && hasFocus()) {
            QPainter Painter(this);
            QStyleOptionFrame Frame;
            Frame.initFrom(this);
            // The drawn frame takes the memo's own frame width, so it covers the memo's frame
            // exactly and leaves the text and scroll bar inside it.
            Frame.lineWidth = frameWidth();
            Frame.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_FrameLineEdit, &Frame, &Painter, this);
        }
        return Handled;
    }
    void focusInEvent(QFocusEvent* Event) override {
        QPlainTextEdit::focusInEvent(Event);
        // A repaint on each focus change makes the focus frame appear and disappear, since it is
        // drawn only while the memo has the focus.
        update();
    }
    void focusOutEvent(QFocusEvent* Event) override {
        QPlainTextEdit::focusOutEvent(Event);
        update();
    }
};

} // namespace

void TFMain::CreateComponents() {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Кепломан 1.20"));
    setWindowIcon(ProgramIcon());
    // There is no maximise button: the width is fixed, and the window is only minimised or closed.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetDialogFont(*this);
    // Only the height can change, from ClientHeight upwards with no limit; resizeEvent then
    // stretches the tabs, the list and the memo and keeps the holder at the bottom.
    setFixedWidth(ClientWidth);
    setMinimumHeight(ClientHeight);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(ClientWidth, ClientHeight);

    // The tabs take the client area above the button holder, the same split that resizeEvent
    // keeps.
    tcTabs =
        Placed(new TTabControl(this), "tcTabs", {0, 0, ClientWidth, ClientHeight - HolderHeight});

    edMask = Placed(new QLineEdit(tcTabs), "edMask", {8, 28, 169, 21});
    AcceptDatabaseText(*edMask);

    lbxAccs = Placed(new TListBox(tcTabs), "lbxAccs", {8, ListTop, 169, 293});
    // A line shows its entry's field 1 as it was when the section was listed.
    lbxAccs->SetTextOf([this](int Entry) { return FromCp1251(FOrder.NameOf(Entry)); });

    lbMemo = new TLabel(QStringLiteral("Комментарии:"), tcTabs);
    lbMemo->setObjectName(QStringLiteral("lbMemo"));
    lbMemo->move(184, 264);
    // The label is sized to its caption, not given a fixed rectangle.
    lbMemo->resize(lbMemo->sizeHint());

    mmMemo = Placed(new TCommentView(tcTabs), "mmMemo", {200, 280, 201, 65});
    mmMemo->setReadOnly(true);
    // The scroll bar is always shown, so the memo's text area keeps one width whether the comment
    // is short or long.
    mmMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette MemoPalette = mmMemo->palette();
    // The memo's background takes the button colour, so the read-only comment does not look like
    // an edit box.
    MemoPalette.setColor(QPalette::Base, MemoPalette.color(QPalette::Button));
    mmMemo->setPalette(MemoPalette);

    imgCst = GlyphImage(tcTabs, "imgCst", TGlyph::Copy);
    imgURL = GlyphImage(tcTabs, "imgURL", TGlyph::Open);

    plHolder = new QFrame(this);
    plHolder->setObjectName(QStringLiteral("plHolder"));
    plHolder->setFrameShape(QFrame::NoFrame);
    plHolder->setGeometry(0, ClientHeight - HolderHeight, ClientWidth, HolderHeight);

    sbMinimize = Placed(new QToolButton(plHolder), "sbMinimize", {8, 8, 41, 58});
    sbMinimize->setIcon(GlyphIcon(TGlyph::Minimize));
    sbMinimize->setIconSize(QSize(24, 24));
    // Without focus, a click on the minimise button leaves the focus in the filter or the list.
    sbMinimize->setFocusPolicy(Qt::NoFocus);
    sbMinimize->setToolTip(QStringLiteral("Свернуть в трей"));

    // The eight buttons below the tabs, in two rows of four: made in this order, which is
    // also their tab order.
    const struct {
        // The member pointer lets the loop below store each new button in its own field of the
        // window.
        QPushButton* TFMain::*Member;
        const char* Name;
        TGlyph Glyph;
        const char* Caption;
        int Left, Top;
        const char* Hint;
    } Buttons[] = {
        {&TFMain::bbAdd, "bbAdd", TGlyph::Add, "Добавить", 56, 8, "Добавить новую запись"},
        {&TFMain::bbEdit, "bbEdit", TGlyph::Edit, "Править", 144, 8, "Править запись"},
        {&TFMain::bbMove, "bbMove", TGlyph::Move, "В раздел", 232, 8, "Переместить запись"},
        {&TFMain::bbDel, "bbDel", TGlyph::Delete, "Удалить", 320, 8, "Удалить запись"},
        {&TFMain::bbSecEdit, "bbSecEdit", TGlyph::Sections, "Разделы", 56, 41,
         "Управление разделами"},
        {&TFMain::bbMore, "bbMore", TGlyph::More, "Ещё", 144, 41, "Дополнительные опции"},
        {&TFMain::bbHelp, "bbHelp", TGlyph::Help, "Справка", 232, 41, "Справка"},
        {&TFMain::bbExit, "bbExit", TGlyph::Exit, "Выход", 320, 41, "Выход из программы"},
    };
    for (const auto& B : Buttons) {
        // With 81-pixel-wide buttons, the four columns stand 88 pixels apart (56, 144, 232, 320)
        // and the two rows at 8 and 41.
        QPushButton* Button = BitButton(plHolder, B.Name, GlyphIcon(B.Glyph),
                                        QString::fromUtf8(B.Caption), {B.Left, B.Top, 81, 25});
        Button->setFocusPolicy(Qt::TabFocus); // Tab reaches them; a click leaves the focus be
        Button->setToolTip(QString::fromUtf8(B.Hint));
        this->*B.Member = Button;
    }

    // The order matches the index comments in the header: SetPwdsImage takes index 2 when secrets
    // are hidden and 3 when shown. mnPwds starts with 2 because HidePwds starts true, and FormShow
    // sets it again from the settings.
    ilMenus = {GlyphIcon(TGlyph::Options), GlyphIcon(TGlyph::About),
               GlyphIcon(TGlyph::SecretsHidden), GlyphIcon(TGlyph::SecretsShown)};
    pmOptions = new QMenu(this);
    pmOptions->setObjectName(QStringLiteral("pmOptions"));
    mnOptions = pmOptions->addAction(ilMenus[0], QStringLiteral("&Опции..."));
    mnOptions->setObjectName(QStringLiteral("mnOptions"));
    pmOptions->addSeparator();
    mnPwds = pmOptions->addAction(ilMenus[2], QStringLiteral("&Скрыть/показать"));
    mnPwds->setObjectName(QStringLiteral("mnPwds"));
    pmOptions->addSeparator();
    mnAbout = pmOptions->addAction(ilMenus[1], QStringLiteral("&О программе..."));
    mnAbout->setObjectName(QStringLiteral("mnAbout"));

    tiTray = new TTrayIcon(this);
    tiTray->setObjectName(QStringLiteral("tiTray"));
    tiTray->SetHint(QStringLiteral("Keploman"));
    pmTray = new QMenu(this);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    mnuOpen = pmTray->addAction(QStringLiteral("&Открыть"));
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    QFont Bold = mnuOpen->font();
    Bold.setBold(true);
    mnuOpen->setFont(Bold);
    // As the default action, Open is shown in bold; a double click on the tray icon also triggers
    // it.
    pmTray->setDefaultAction(mnuOpen);
    mnuAdd = pmTray->addAction(QStringLiteral("&Добавить запись..."));
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    mnuDivider = pmTray->addSeparator();
    mnuDivider->setObjectName(QStringLiteral("mnuDivider"));
    mnuExit = pmTray->addAction(QStringLiteral("&Выход"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    tiTray->SetPopupMenu(pmTray);

    hkTray = new TGlobalHotKey(this);
    hkTray->setObjectName(QStringLiteral("hkTray"));
    // The hot key opens the window through the same Guarded handler as the tray menu's Open.
    hkTray->OnHotKey = [this](QObject*) { Guarded([this] { mnuOpenClick(); }); };
    hkTray->Loaded();

    // The tab order: the filter first, so that it has the focus when the window shows.
    setTabOrder(edMask, lbxAccs);

    // Each connected handler runs inside Guarded. The member pointer is captured by value, so one
    // helper serves every signal that carries no arguments.
    auto On = [this](auto* Sender, auto Signal, void (TFMain::*Handler)()) {
        connect(Sender, Signal, this,
                [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
    };
    On(tcTabs, &TTabControl::Change, &TFMain::tcTabsChange);
    connect(tcTabs, &TTabControl::MouseUp, this,
            [this](Qt::MouseButton Button) { Guarded([&] { tcTabsMouseUp(Button); }); });
    On(edMask, &QLineEdit::textChanged, &TFMain::edMaskChange);
    // The list's selection change, not only a click, refreshes the shown entry, so moving through
    // the list from the keyboard updates the rows too.
    On(lbxAccs, &TListBox::SelectionChanged, &TFMain::lbxAccsClick);
    On(sbMinimize, &QToolButton::clicked, &TFMain::sbMinimizeClick);
    On(bbAdd, &QPushButton::clicked, &TFMain::bbAddClick);
    On(bbEdit, &QPushButton::clicked, &TFMain::bbEditClick);
    On(bbMove, &QPushButton::clicked, &TFMain::bbMoveClick);
    On(bbDel, &QPushButton::clicked, &TFMain::bbDelClick);
    On(bbSecEdit, &QPushButton::clicked, &TFMain::bbSecEditClick);
    On(mnOptions, &QAction::triggered, &TFMain::mnOptionsClick);
    On(mnAbout, &QAction::triggered, &TFMain::mnAboutClick);
    On(mnuAdd, &QAction::triggered, &TFMain::mnuAddClick);
    On(bbMore, &QPushButton::clicked, &TFMain::bbMoreClick);
    On(bbHelp, &QPushButton::clicked, &TFMain::bbHelpClick);
    On(bbExit, &QPushButton::clicked, &TFMain::bbExitClick);
    On(mnPwds, &QAction::triggered, &TFMain::mnPwdsClick);
    On(mnuOpen, &QAction::triggered, &TFMain::mnuOpenClick);
    On(mnuExit, &QAction::triggered, &TFMain::mnuExitClick);
    connect(tiTray, &TTrayIcon::Click, this,
            [this](Qt::MouseButton Button) { Guarded([&] { tiTrayClick(Button); }); });
    // A double click triggers the action itself, so it reaches mnuOpenClick through the action's
    // own triggered connection.
    connect(tiTray, &TTrayIcon::DblClick, mnuOpen, &QAction::trigger);

    // The filter is installed on the whole application, so eventFilter sees the tooltip events of
    // every widget; it holds back only those whose top-level window is this one.
    qApp->installEventFilter(this);
}

QIcon TFMain::CopyGlyph() const {
    // This returns the full icon stored by GlyphImage, not the 16-pixel pixmap; if the property
    // were missing, value<QIcon>() would give an empty icon.
    return imgCst->property("Glyph").value<QIcon>();
}

QIcon TFMain::OpenGlyph() const {
    return imgURL->property("Glyph").value<QIcon>();
}

} // namespace keplo
