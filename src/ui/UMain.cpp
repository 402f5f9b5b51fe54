#include "ui/UMain.h"

#include "base/Text.h"
#include "base/Wipe.h"
#include "platform/FormPlacement.h"
#include "platform/GlobalHotKey.h"
#include "platform/Help.h"
#include "platform/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Glyphs.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/Tray.h"
#include "ui/UAbout.h"
#include "ui/UItem.h"
#include "ui/UMove.h"
#include "ui/UOptions.h"
#include "ui/UPassword.h"
#include "ui/USection.h"
#include "ui/UTrayPwd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <utility>

namespace keplo {

TFMain* FMain = nullptr;

namespace {

// The client area at design: 417 x 453 outside, less the frame and the caption.
constexpr int ClientWidth = 409;
constexpr int ClientHeight = 426;
constexpr int HolderHeight = 72;
// The list box and the memo end this far above the tab control's bottom edge.
constexpr int ListBottomMargin = 9;
constexpr int ListTop = 52;

const QString WrongPassword = QStringLiteral("Пароль неверен!");

// The caption top of field row i (1 to 6) on the main window.
constexpr int RowTop(int Row) {
    return 40 * Row - 16;
}

QPushButton* BitButton(QWidget* Parent, const char* Name, TGlyph Glyph, const QString& Caption,
                       int Left, int Top) {
    auto* Button = new QPushButton(GlyphIcon(Glyph), Caption, Parent);
    Button->setObjectName(QLatin1String(Name));
    Button->setGeometry(Left, Top, 81, 25);
    Button->setAutoDefault(false);
    Button->setFocusPolicy(Qt::TabFocus);
    return Button;
}

} // namespace

std::string DatabaseFileName(const std::vector<std::string>& Arguments) {
    std::string Name(DefaultDatabaseFileName);
    for (const std::string& Argument : Arguments)
        if (Argument.size() >= 5 && UpperCaseLatin(Argument.substr(1, 4)) == "FILE")
            Name = Argument.substr(5);
    return Name;
}

TFMain::TFMain(const std::vector<std::string>& Arguments, QWidget* Parent) : QWidget(Parent) {
    if (!FMain) FMain = this;
    CreateComponents();
    try {
        ReadFormResource();
        FormCreate(Arguments);
    } catch (const std::exception& Error) {
        // Whatever stopped the creation, the window shows no database and saves none.
        FLoaded = false;
        MessageDlg(this, MessageText(Error.what()), mtError, mbOK);
    }
    // The prompt is done with: its last answer stays in no widget.
    if (FPassword) ClearSecretBoxes({FPassword->edPassword});
    if (!FLoaded) {
        Pwd.SectionCount = 0;
        Pwd.ItemCount = 0;
        SecureWipe(Pwd.Password);
        if (TApplication* App = Application()) {
            App->ShowMainForm = false;
            App->Terminate();
        }
    }
    UpdateCommands();
}

TFMain::~TFMain() {
    // The rows go while the tab control that holds their controls still stands.
    for (auto& Row : Fields) Row.reset();
    if (FMain == this) FMain = nullptr;
}

void TFMain::CreateComponents() {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Кепломан 1.20"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont Small = font();
    Small.setPointSize(8);
    setFont(Small);
    setFixedWidth(ClientWidth);
    setMinimumHeight(ClientHeight);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(ClientWidth, ClientHeight);

    tcTabs = new TTabControl(this);
    tcTabs->setObjectName(QStringLiteral("tcTabs"));
    tcTabs->setGeometry(0, 0, ClientWidth, ClientHeight - HolderHeight);

    edMask = new QLineEdit(tcTabs);
    edMask->setObjectName(QStringLiteral("edMask"));
    edMask->setGeometry(8, 28, 169, 21);
    AcceptDatabaseText(*edMask);

    lbxAccs = new QListWidget(tcTabs);
    lbxAccs->setObjectName(QStringLiteral("lbxAccs"));
    lbxAccs->setGeometry(8, ListTop, 169, 293);
    lbxAccs->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxAccs->setUniformItemSizes(true);

    lbMemo = new QLabel(QStringLiteral("Комментарии:"), tcTabs);
    lbMemo->setObjectName(QStringLiteral("lbMemo"));
    lbMemo->move(184, 264);
    lbMemo->resize(lbMemo->sizeHint());

    mmMemo = new QPlainTextEdit(tcTabs);
    mmMemo->setObjectName(QStringLiteral("mmMemo"));
    mmMemo->setGeometry(200, 280, 201, 65);
    mmMemo->setReadOnly(true);
    mmMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette MemoPalette = mmMemo->palette();
    MemoPalette.setColor(QPalette::Base, MemoPalette.color(QPalette::Button));
    mmMemo->setPalette(MemoPalette);

    imgCst = new QLabel(tcTabs);
    imgCst->setObjectName(QStringLiteral("imgCst"));
    imgCst->setProperty("Glyph", QVariant::fromValue(GlyphIcon(TGlyph::Copy)));
    imgCst->setPixmap(GlyphIcon(TGlyph::Copy).pixmap(16, 16));
    imgCst->setGeometry(0, 0, 16, 16);
    imgCst->hide();
    imgURL = new QLabel(tcTabs);
    imgURL->setObjectName(QStringLiteral("imgURL"));
    imgURL->setProperty("Glyph", QVariant::fromValue(GlyphIcon(TGlyph::Open)));
    imgURL->setPixmap(GlyphIcon(TGlyph::Open).pixmap(16, 16));
    imgURL->setGeometry(0, 0, 16, 16);
    imgURL->hide();

    plHolder = new QFrame(this);
    plHolder->setObjectName(QStringLiteral("plHolder"));
    plHolder->setFrameShape(QFrame::NoFrame);
    plHolder->setGeometry(0, ClientHeight - HolderHeight, ClientWidth, HolderHeight);

    sbMinimize = new QToolButton(plHolder);
    sbMinimize->setObjectName(QStringLiteral("sbMinimize"));
    sbMinimize->setGeometry(8, 8, 41, 58);
    sbMinimize->setIcon(GlyphIcon(TGlyph::Minimize));
    sbMinimize->setIconSize(QSize(24, 24));
    sbMinimize->setFocusPolicy(Qt::NoFocus);
    sbMinimize->setToolTip(QStringLiteral("Свернуть в трей"));

    bbAdd = BitButton(plHolder, "bbAdd", TGlyph::Add, QStringLiteral("Добавить"), 56, 8);
    bbEdit = BitButton(plHolder, "bbEdit", TGlyph::Edit, QStringLiteral("Править"), 144, 8);
    bbMove = BitButton(plHolder, "bbMove", TGlyph::Move, QStringLiteral("В раздел"), 232, 8);
    bbDel = BitButton(plHolder, "bbDel", TGlyph::Delete, QStringLiteral("Удалить"), 320, 8);
    bbSecEdit =
        BitButton(plHolder, "bbSecEdit", TGlyph::Sections, QStringLiteral("Разделы"), 56, 41);
    bbMore = BitButton(plHolder, "bbMore", TGlyph::More, QStringLiteral("Ещё"), 144, 41);
    bbHelp = BitButton(plHolder, "bbHelp", TGlyph::Help, QStringLiteral("Справка"), 232, 41);
    bbExit = BitButton(plHolder, "bbExit", TGlyph::Exit, QStringLiteral("Выход"), 320, 41);
    bbAdd->setToolTip(QStringLiteral("Добавить новую запись"));
    bbEdit->setToolTip(QStringLiteral("Править запись"));
    bbMove->setToolTip(QStringLiteral("Переместить запись"));
    bbDel->setToolTip(QStringLiteral("Удалить запись"));
    bbSecEdit->setToolTip(QStringLiteral("Управление разделами"));
    bbMore->setToolTip(QStringLiteral("Дополнительные опции"));
    bbHelp->setToolTip(QStringLiteral("Справка"));
    bbExit->setToolTip(QStringLiteral("Выход из программы"));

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
    hkTray->OnHotKey = [this](QObject*) { Guarded([this] { mnuOpenClick(); }); };
    hkTray->Loaded();

    // The tab order: the filter first, so that it has the focus when the window shows.
    setTabOrder(edMask, lbxAccs);

    auto On = [this](auto* Sender, auto Signal, void (TFMain::*Handler)()) {
        connect(Sender, Signal, this,
                [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
    };
    On(tcTabs, &TTabControl::Change, &TFMain::tcTabsChange);
    connect(tcTabs, &TTabControl::MouseUp, this,
            [this](Qt::MouseButton Button) { Guarded([&] { tcTabsMouseUp(Button); }); });
    On(edMask, &QLineEdit::textChanged, &TFMain::edMaskChange);
    On(lbxAccs, &QListWidget::itemSelectionChanged, &TFMain::lbxAccsClick);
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
    connect(tiTray, &TTrayIcon::DblClick, mnuOpen, &QAction::trigger);

    qApp->installEventFilter(this);
}

bool TFMain::eventFilter(QObject* Watched, QEvent* Event) {
    // Hints show only while the option is on.
    if (Event->type() == QEvent::ToolTip && !FShowHint && Watched->isWidgetType() &&
        static_cast<QWidget*>(Watched)->window() == this)
        return true;
    return QWidget::eventFilter(Watched, Event);
}

QIcon TFMain::CopyGlyph() const {
    return imgCst->property("Glyph").value<QIcon>();
}

QIcon TFMain::OpenGlyph() const {
    return imgURL->property("Glyph").value<QIcon>();
}

void TFMain::ReadFormResource() {
    QFile Resource(QStringLiteral(":/forms/TFMAIN.txt"));
    if (!Resource.open(QIODevice::ReadOnly))
        throw Exception("The main window's form data are missing from the program");
    const QByteArray Data = Resource.readAll();
    ReadFormData(FormComponents, std::string_view(Data.constData(), Data.size()));
}

void TFMain::FormCreate(const std::vector<std::string>& Arguments) {
    LoadSettings();
    setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
    Exiting = false;
    FPassword = new TFPassword(this);
    Pwd.CipherManager = &CM;
    Pwd.FileName = DatabaseFileName(Arguments);
    Pwd.Password.clear();
    FLoaded = LoadDatabase();
}

bool TFMain::LoadDatabase() {
    if (Pwd.Load() != 1) return true;
    for (;;) {
        ShowModal(*FPassword);
        if (!FPassword->Accepted) return false;
        // The wrong answer before is overwritten where it lay, not just replaced.
        SecureWipe(Pwd.Password);
        Pwd.Password = ToCp1251(FPassword->edPassword->text());
        if (Pwd.Load() != 1) return true;
        MessageDlg(this, WrongPassword, mtError, mbOK);
    }
}

void TFMain::setVisible(bool Visible) {
    if (Visible && !isVisible()) {
        // The frame comes some time after the window is shown, with no event of its own.
        FCheckTitleBar = true;
        for (int Delay : {50, 200, 600, 1500})
            QTimer::singleShot(Delay, this, [this] { CheckTitleBar(); });
    }
    if (Visible && !FShown) {
        FShown = true;
        // The stored position first, then the window's own preparation, as before the
        // first show.
        RestoreFormPlacement(*this);
        Guarded([this] { FormShow(); });
    }
    QWidget::setVisible(Visible);
}

void TFMain::FormShow() {
    for (int Row = 1; Row <= MaxFieldCount; ++Row) {
        Fields[Row - 1] = std::make_unique<TField>(*this, this);
        Fields[Row - 1]->SetTop(RowTop(Row));
    }
    if (CopySound) {
        if (!SoundRes) SoundRes = CreateCopySound();
        SoundRes->Load();
    }
    SetPwdsImage(HidePwds);
    RefreshTabs();
    RegFile = std::make_unique<TRegIniFile>();
    const TWindowState State = LoadWindowState(*RegFile);
    RegFile.reset();
    tcTabs->SetTabIndex(State.LastTab);
    ShowSection(tcTabs->TabIndex());
    if (State.LastItem >= 0 && State.LastItem < lbxAccs->count()) {
        lbxAccs->setCurrentRow(State.LastItem);
        lbxAccsClick();
    }
    if (HotKey != 0) hkTray->SetKey(HotKey);
    edMask->setFocus();
}

void TFMain::RefreshTabs() {
    tcTabs->Clear();
    const int Count = std::min<std::size_t>(std::max(Pwd.SectionCount, 0), Pwd.Sections.size());
    for (int S = 0; S < Count; ++S) tcTabs->AddTab(FromCp1251(Pwd.Sections[S].Title));
    UpdateCommands();
}

int TFMain::CurrentSection() const {
    const int Section = tcTabs->TabIndex();
    const bool Valid = Section >= 0 && Section < Pwd.SectionCount &&
                       Section < static_cast<int>(Pwd.Sections.size());
    return Valid ? Section : -1;
}

void TFMain::UpdateCommands() {
    // Without a section there is nothing to add an entry to, nor any entry.
    const bool HasSection = tcTabs->Count() > 0;
    for (QPushButton* Button : {bbAdd, bbEdit, bbMove, bbDel}) Button->setEnabled(HasSection);
    mnuAdd->setEnabled(HasSection);
    edMask->setEnabled(HasSection);
}

void TFMain::ShowSection(int Section) {
    lbxAccs->clear();
    const bool Valid = Section >= 0 && Section < Pwd.SectionCount &&
                       Section < static_cast<int>(Pwd.Sections.size());
    if (!Valid) {
        for (auto& Row : Fields)
            if (Row) Row->SetVisible(false);
        lbMemo->hide();
        mmMemo->hide();
        ShowItem(-1);
        return;
    }
    lbMemo->show();
    mmMemo->show();
    const TSection& Sec = Pwd.Sections[Section];

    // The filter ignores the case of the Latin letters only.
    const std::string Mask = UpperCaseLatin(ToCp1251(edMask->text()));
    // Sorted as people read a list, case aside, in the common order of the scripts (Latin
    // before Cyrillic); the collation is fixed, so the order does not change with the locale.
    // Each line's collation key is made once, so that the sort compares keys and not the texts
    // again and again.
    QCollator Collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct TLine {
        QCollatorSortKey Key;
        QString Text;
        int Entry;
    };
    std::vector<TLine> Lines;
    const int Count = std::min<std::size_t>(std::max(Pwd.ItemCount, 0), Pwd.Items.size());
    for (int I = 0; I < Count; ++I) {
        const TPwdItem& Item = Pwd.Items[I];
        if (Item.SectionID != Sec.ID) continue;
        if (!Mask.empty() && UpperCaseLatin(Item.Values[0]).find(Mask) == std::string::npos)
            continue;
        QString Text = FromCp1251(Item.Values[0]);
        QCollatorSortKey Key = Collator.sortKey(Text);
        Lines.push_back({std::move(Key), std::move(Text), I});
    }
    std::stable_sort(Lines.begin(), Lines.end(), [](const TLine& A, const TLine& B) {
        const int Order = A.Key.compare(B.Key);
        if (Order != 0) return Order < 0;
        return A.Text < B.Text;
    });
    {
        // Each item is complete before it joins the list: an item made inside the list
        // looks itself up there for every value set, which makes listing quadratic.
        const QSignalBlocker Quiet(lbxAccs);
        for (TLine& Line : Lines) {
            auto* Item = new QListWidgetItem(std::move(Line.Text));
            Item->setData(Qt::UserRole, Line.Entry);
            lbxAccs->addItem(Item);
        }
    }

    const int FieldCount = std::clamp<int>(Sec.FieldCount, 1, MaxFieldCount);
    for (int F = 0; F < MaxFieldCount; ++F) {
        if (!Fields[F]) continue;
        Fields[F]->SetCaption(FromCp1251(Sec.Captions[F]));
        Fields[F]->SetKind(Sec.Kinds[F]);
        Fields[F]->SetVisible(F < FieldCount);
    }
    const int T = RowTop(FieldCount);
    lbMemo->move(lbMemo->x(), T + 40);
    mmMemo->move(mmMemo->x(), T + 56);
    mmMemo->resize(mmMemo->width(), lbxAccs->y() + lbxAccs->height() - mmMemo->y());
    ShowItem(-1);
}

void TFMain::ShowItem(int Entry) {
    const bool Valid =
        Entry >= 0 && Entry < Pwd.ItemCount && Entry < static_cast<int>(Pwd.Items.size());
    for (int F = 0; F < MaxFieldCount; ++F)
        if (Fields[F])
            Fields[F]->SetValue(Valid ? FromCp1251(Pwd.Items[Entry].Values[F]) : QString());
    mmMemo->setPlainText(Valid ? FromCp1251(Pwd.Items[Entry].Comment) : QString());
}

int TFMain::EntryOfLine(int Line) const {
    const QListWidgetItem* Item = lbxAccs->item(Line);
    return Item ? Item->data(Qt::UserRole).toInt() : -1;
}

int TFMain::SelectedEntry() const {
    const QListWidgetItem* Item = lbxAccs->currentItem();
    if (!Item || !Item->isSelected()) return -1;
    return Item->data(Qt::UserRole).toInt();
}

void TFMain::lbxAccsClick() {
    const int Entry = SelectedEntry();
    if (Entry >= 0) ShowItem(Entry);
}

void TFMain::tcTabsChange() {
    ShowSection(tcTabs->TabIndex());
}

void TFMain::tcTabsMouseUp(Qt::MouseButton Button) {
    if (Button == Qt::RightButton) bbSecEditClick();
}

void TFMain::edMaskChange() {
    ApplyChanges();
}

void TFMain::ApplyChanges() {
    // The list is rebuilt also when the save fails: its lines must carry the indexes the
    // entries have now, or the next command would act on another entry.
    std::exception_ptr Failure;
    try {
        if (Changed) SaveBase();
    } catch (...) {
        Failure = std::current_exception();
    }
    ShowSection(tcTabs->TabIndex());
    if (Failure) std::rethrow_exception(Failure);
}

void TFMain::SaveBase() {
    // A database that never loaded is nothing of the user's: it is never written.
    if (!FLoaded) return;
    Pwd.Save();
    Changed = false;
}

void TFMain::LoadSettings() {
    RegFile = std::make_unique<TRegIniFile>();
    const TSettings Settings = keplo::LoadSettings(*RegFile);
    RegFile.reset();
    HidePwds = Settings.HidePwds;
    SetShowHint(Settings.ShowHints);
    TrayPwd = Settings.TrayPwd;
    OnTop = Settings.OnTop;
    CopySound = Settings.CopySound;
    HotKey = Settings.HotKey;
}

void TFMain::SaveSettings() {
    TSettings Settings;
    Settings.HidePwds = HidePwds;
    Settings.ShowHints = FShowHint;
    Settings.TrayPwd = TrayPwd;
    Settings.OnTop = OnTop;
    Settings.CopySound = CopySound;
    Settings.HotKey = HotKey;
    RegFile = std::make_unique<TRegIniFile>();
    keplo::SaveSettings(*RegFile, Settings);
    RegFile.reset();
}

void TFMain::SetShowHint(bool Value) {
    FShowHint = Value;
}

void TFMain::SetPwdsImage(bool Hide) {
    mnPwds->setIcon(ilMenus[Hide ? 2 : 3]);
}

void TFMain::PlayCopySound() {
    if (SoundRes && SoundRes->Loaded() && CopySound) SoundRes->Play();
}

void TFMain::mnPwdsClick() {
    HidePwds = !HidePwds;
    SetPwdsImage(HidePwds);
    for (auto& Row : Fields)
        if (Row) Row->SetMasked(HidePwds);
    SaveSettings();
}

void TFMain::sbMinimizeClick() {
    MinimizeApp();
}

void TFMain::bbHelpClick() {
    HelpSystem().ShowContext(10);
}

void TFMain::bbMoreClick() {
    const QPoint Corner(bbMore->x(), plHolder->y() + bbMore->y() + bbMore->height());
    pmOptions->popup(mapToGlobal(Corner));
}

void TFMain::bbExitClick() {
    Exiting = true;
    close();
}

void TFMain::mnuExitClick() {
    Exiting = true;
    close();
}

void TFMain::FormKeyDown(QKeyEvent& Key) {
    // The keypad's keys (its Enter, Insert and Delete) count as the others.
    const Qt::KeyboardModifiers Modifiers = Key.modifiers() & ~Qt::KeypadModifier;
    if (Key.key() == Qt::Key_F1 && (Modifiers & Qt::ControlModifier)) {
        mnAboutClick();
        return;
    }
    if (Modifiers != Qt::NoModifier || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    switch (Key.key()) {
    case Qt::Key_Insert:
        bbAddClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bbEditClick();
        break;
    case Qt::Key_Delete:
        bbDelClick();
        break;
    case Qt::Key_F5:
        bbSecEditClick();
        break;
    case Qt::Key_Escape:
        MinimizeApp();
        break;
    case Qt::Key_F1:
        bbHelpClick();
        break;
    default:
        break;
    }
}

// The commands on entries, sections and options.

void TFMain::bbEditClick() {
    const int Entry = SelectedEntry();
    const int Section = CurrentSection();
    if (Entry < 0 || Entry >= Pwd.ItemCount || Section < 0 || !FItem) return;
    FItem->EntryIndex = Entry;
    FItem->SectionIndex = Section;
    if (ShowModal(*FItem) != mrOk) return;
    Changed = true;
    ApplyChanges();
}

void TFMain::bbAddClick() {
    const int Section = CurrentSection();
    if (Section < 0 || !FItem) return;
    ++Pwd.ItemCount;
    if (static_cast<int>(Pwd.Items.size()) < Pwd.ItemCount) Pwd.Items.resize(Pwd.ItemCount);
    // The slot may still hold an entry deleted before: the new one starts empty.
    TPwdItem& Entry = Pwd.Items[Pwd.ItemCount - 1];
    Entry = TPwdItem();
    Entry.SectionID = Pwd.Sections[Section].ID;
    FItem->SectionIndex = Section;
    FItem->EntryIndex = Pwd.ItemCount - 1;
    int Result = mrCancel;
    try {
        Result = ShowModal(*FItem);
    } catch (...) {
        // The dialog never got to the entry: it is no part of the database.
        --Pwd.ItemCount;
        throw;
    }
    if (Result == mrCancel) {
        --Pwd.ItemCount;
        return;
    }
    Changed = true;
    ApplyChanges();
}

void TFMain::mnuAddClick() {
    // One of our dialogs is up (the entry dialog itself, perhaps): it only comes forward; a
    // dialog cannot be shown twice, nor an entry added under another one's feet.
    if (QWidget* Modal = QApplication::activeModalWidget()) {
        Modal->raise();
        Modal->activateWindow();
        return;
    }
    bbAddClick();
}

void TFMain::bbDelClick() {
    const int Entry = SelectedEntry();
    if (Entry < 0 || Entry >= Pwd.ItemCount) return;
    if (MessageDlg(this, DeleteEntryText, mtConfirmation, mbYes | mbNo) != mrYes) return;
    // The entry's secrets are overwritten; the emptied entry travels to the end of the
    // array, behind the count, while the ones after it move down by one place.
    TPwdItem& Deleted = Pwd.Items[Entry];
    for (SecureString& Value : Deleted.Values) SecureWipe(Value);
    SecureWipe(Deleted.Comment);
    Deleted.SectionID = 0;
    for (int I = Entry; I + 1 < Pwd.ItemCount; ++I) std::swap(Pwd.Items[I], Pwd.Items[I + 1]);
    --Pwd.ItemCount;
    Changed = true;
    ApplyChanges();
}

void TFMain::bbMoveClick() {
    const int Entry = SelectedEntry();
    if (Entry < 0 || Entry >= Pwd.ItemCount || !FMove) return;
    FMove->EntryIndex = Entry;
    if (ShowModal(*FMove) != mrOk) return;
    Changed = true;
    ApplyChanges();
}

void TFMain::bbSecEditClick() {
    if (!FSection) return;
    ShowModal(*FSection);
    // The list changes the sections in place: saved whatever its result, and the tabs are
    // rebuilt also when the save fails, so that each tab names its section again.
    std::exception_ptr Failure;
    try {
        SaveBase();
    } catch (...) {
        Failure = std::current_exception();
    }
    RefreshTabs();
    ShowSection(0);
    if (Failure) std::rethrow_exception(Failure);
}

void TFMain::mnOptionsClick() {
    if (!FOptions) return;
    ShowModal(*FOptions);
    for (auto& Row : Fields)
        if (Row) Row->UpdateMask();
    // Key 0 releases a hot key that the options have cleared.
    hkTray->SetKey(HotKey);
    // The settings are kept, and the window rebuilt, also when the database cannot be saved.
    std::exception_ptr Failure;
    try {
        SaveBase();
    } catch (...) {
        Failure = std::current_exception();
    }
    SaveSettings();
    RefreshTabs();
    ShowSection(0);
    if (Failure) std::rethrow_exception(Failure);
}

void TFMain::mnAboutClick() {
    if (FAbout) ShowModal(*FAbout);
}

// The tray.

bool TFMain::AppMinimized() const {
    return FInTray || isMinimized();
}

void TFMain::MinimizeApp() {
    if (AppMinimized()) return;
    if (TTrayIcon::Available()) {
        FInTray = true;
        AppMinimize();
    } else {
        // No notification area to go to: an ordinary minimised window stays reachable.
        showMinimized();
    }
}

void TFMain::AppMinimize() {
    // A window shown again may be placed anew by the window manager: the place is kept, as
    // the inside's rectangle, which needs no knowledge of the frame to be set again.
    if (isVisible()) FTrayPlace = NormalPlacement(*this);
    hide();
    tiTray->SetActive(true);
}

void TFMain::RestoreApp() {
    if (!AppMinimized()) return;
    FInTray = false;
    if (FTrayPlace && FTrayPlace->isValid() && !isVisible()) {
        setGeometry(*FTrayPlace);
        // Also on the native window, which then asks the window manager for exactly this
        // place even when it seems unchanged, rather than letting it choose one.
        if (windowHandle()) windowHandle()->setGeometry(*FTrayPlace);
    }
    showNormal();
    AppRestore();
}

void TFMain::AppRestore() {
    raise();
    activateWindow();
    tiTray->SetActive(false);
}

void TFMain::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // The window's own minimise box sends the program to the tray as well.
    if (Event->type() == QEvent::WindowStateChange && isMinimized() && !FInTray &&
        TTrayIcon::Available()) {
        FInTray = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FInTray) AppMinimize();
            },
            Qt::QueuedConnection);
    }
}

namespace {
void (*OpenActionObserver)() = nullptr;
}

void SetOpenActionObserver(void (*Observer)()) {
    OpenActionObserver = Observer;
}

void TFMain::NoteOpenForTests() const {
    if (OpenActionObserver) OpenActionObserver();
}

void TFMain::mnuOpenClick() {
    NoteOpenForTests();
    // One of our dialogs is up (the tray password itself, or any other): it only comes
    // forward; a dialog cannot be shown twice.
    if (QWidget* Modal = QApplication::activeModalWidget(); Modal || FOpening) {
        if (Modal) {
            Modal->raise();
            Modal->activateWindow();
        }
        return;
    }
    if (!TrayPwd) {
        RestoreApp();
        return;
    }
    if (!FTrayPwd) return; // no way to ask the password: the window stays where it is
    FOpening = true;
    const int Result = ShowModal(*FTrayPwd);
    FOpening = false;
    // The answer does not stay in the dialog once it has been read.
    // Once the box has let go of its text, our copy is the only one, and wiping it wipes
    // what was typed.
    QString Answer = FTrayPwd->edPwd->text();
    FTrayPwd->edPwd->clear();
    const bool Right = Result != mrCancel && ToCp1251(Answer) == Pwd.Password;
    WipeText(Answer);
    if (Result == mrCancel) {
        MinimizeApp();
        return;
    }
    if (Right) {
        RestoreApp();
    } else {
        MessageDlg(this, WrongPassword, mtError, mbOK);
        MinimizeApp();
    }
}

void TFMain::tiTrayClick(Qt::MouseButton Button) {
    if (Button == Qt::LeftButton) mnuOpenClick();
}

void TFMain::WMWakeUp() {
    mnuOpenClick();
}

void TFMain::closeEvent(QCloseEvent* Event) {
    if (!Exiting) {
        Event->ignore();
        Guarded([this] { MinimizeApp(); });
        return;
    }
    Guarded([this] { FormClose(); });
    Event->accept();
    QCoreApplication::quit();
}

void TFMain::FormClose() {
    TWindowState State;
    State.LastTab = tcTabs->TabIndex();
    const QListWidgetItem* Item = lbxAccs->currentItem();
    State.LastItem = Item && Item->isSelected() ? lbxAccs->row(Item) : -1;
    RegFile = std::make_unique<TRegIniFile>();
    SaveWindowState(*RegFile, State);
    SaveFormPlacement(*this, *RegFile);
    RegFile.reset();
    HelpSystem().Quit();
    tiTray->SetActive(false);
}

void TFMain::CheckTitleBar() {
    // Once the frame is known, its title bar must be where the user can reach it (a position
    // stored by an older version may lie too high).
    if (FCheckTitleBar && isVisible() && frameGeometry() != geometry()) {
        FCheckTitleBar = false;
        KeepTitleBarOnScreen(*this);
    }
}

void TFMain::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The list and the comment grow with the window; the buttons stay at the bottom.
    tcTabs->setGeometry(0, 0, width(), height() - HolderHeight);
    plHolder->setGeometry(0, height() - HolderHeight, width(), HolderHeight);
    lbxAccs->resize(lbxAccs->width(), tcTabs->height() - ListBottomMargin - ListTop);
    mmMemo->resize(mmMemo->width(), lbxAccs->y() + lbxAccs->height() - mmMemo->y());
}

} // namespace keplo
