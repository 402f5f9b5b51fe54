#include "ui/UItem.h"

#include "database/PwdDefs.h"
#include "platform/Help.h"
#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/InputNotice.h"
#include "ui/Label.h"
#include "ui/QtText.h"
#include "ui/UGen.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace keplo {

TFItem* FItem = nullptr;

namespace {

constexpr int HelpContext = 80;
// The client area: 319 wide outside, less the dialog frame of 4 on each side.
constexpr int FrameBorder = 4;
constexpr int ClientWidth = 319 - 2 * FrameBorder;
constexpr int MemoHeight = 65;
// The window's outer height is its caption bar, the memo's bottom and 12, at least 172. On the
// system the form was laid out on, the caption bar is 19 high and the frame takes 4 of those
// 12 (the six-field layout is 337 high inside), so the window's own height is the memo's
// bottom and 8, at least 149, whatever caption bar the window manager draws around it.
constexpr int DesignCaptionBar = 19;
constexpr int MinOuterHeight = 172;
constexpr int BelowMemo = 12 - 4;
constexpr int MinClientHeight = MinOuterHeight - DesignCaptionBar - 4;

const QString CommentTooLong = QStringLiteral(
    "Комментарий не помещается в базу данных: в нём больше 255 знаков (каждый перевод строки "
    "занимает два знака). Сократите его.");
const QString CommentLimitText =
    QStringLiteral("Комментарий вмещает не больше 255 знаков, и каждый перевод строки занимает "
                   "два. Текст не изменён.");

// The caption top of field row i (1 to 6) in this dialog.
constexpr int RowTop(int Row) {
    return 40 * Row - 32;
}

// A line break as the memo's document holds it.
bool IsMemoBreak(QChar C) {
    return C == QChar::ParagraphSeparator || C == QChar::LineSeparator;
}

// Text put into the memo as it will stand there: every kind of line break becomes one.
QString AsMemoText(const QString& Text) {
    QString Result = Text;
    Result.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    Result.replace(QChar('\r'), QChar::ParagraphSeparator);
    Result.replace(QChar('\n'), QChar::ParagraphSeparator);
    return Result;
}

// The comment memo: it refuses, at input, what the database could not keep (a character
// that code page 1251 does not hold, or a comment longer than a database string), whole, and
// says why in a notice beside it.
class TCommentMemo final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* Event) override {
        QString Inserted;
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
            Inserted = QString(QChar::ParagraphSeparator);
        else if (const QString Text = Event->text(); !Text.isEmpty() && IsTyped(Text))
            Inserted = Text;
        if (!Inserted.isEmpty() && !Accepts(Inserted)) {
            Event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(Event);
    }

    void insertFromMimeData(const QMimeData* Source) override {
        if (Source && Source->hasText() && !Accepts(TWipedText(AsMemoText(Source->text())).Text))
            return;
        QPlainTextEdit::insertFromMimeData(Source);
    }

    void inputMethodEvent(QInputMethodEvent* Event) override {
        if (!Event->commitString().isEmpty() &&
            !Accepts(TWipedText(AsMemoText(Event->commitString())).Text))
            Event->setCommitString(QString());
        QPlainTextEdit::inputMethodEvent(Event);
    }

private:
    // Whether the key's text is typed into the memo (rather than being a control key's).
    static bool IsTyped(const QString& Text) {
        const char32_t First = Text.toUcs4().value(0);
        return QChar::isPrint(First) || First == U'\t';
    }
    // Whether the text may replace the selection; when it may not, the notice says why.
    bool Accepts(const QString& Inserted) {
        const QString Why = Refusal(Inserted);
        if (Why.isEmpty()) return true;
        TInputNotice::Show(*this, Why);
        return false;
    }
    // Why the text may not replace the selection; empty when it may.
    QString Refusal(const QString& Inserted) const {
        // Character by character: no copy of the text (a comment) is made on the way.
        if (const auto Foreign = FirstForeignCharacter(Inserted, true))
            return ForeignCharacterText(*Foreign);
        // Copies of the comment, made at every key: wiped when done with.
        const TWipedText Whole(document()->toRawText());
        const TWipedText Selected(textCursor().selectedText());
        const int Bytes =
            CommentBytes(Whole.Text) - CommentBytes(Selected.Text) + CommentBytes(Inserted);
        return Bytes <= MaxDatabaseText ? QString() : CommentLimitText;
    }
};

} // namespace

SecureString CommentToCp1251(const QString& Text) {
    QString Lines = Text;
    Lines.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    Lines.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    SecureString Bytes = ToCp1251(Lines);
    WipeText(Lines); // our own copy, detached by the replacements
    return Bytes;
}

int CommentBytes(const QString& Text) {
    // Every character of the code page is one byte, and a line break two (CR LF).
    const auto Breaks = std::count_if(Text.begin(), Text.end(), IsMemoBreak);
    return static_cast<int>(Text.size() + Breaks);
}

TFItem::TFItem(TPwd& Database, QWidget* Owner) : TDialogForm(Owner), Pwd(Database) {
    setObjectName(QStringLiteral("FItem"));
    setWindowTitle(QStringLiteral("Запись"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The design's size, the layout with six fields; every show sets the height anew.
    setFixedSize(ClientWidth, 337);

    lbMemo = new TLabel(QStringLiteral("Комментарии:"), this);
    lbMemo->setObjectName(QStringLiteral("lbMemo"));
    lbMemo->move(8, 248);
    lbMemo->resize(lbMemo->sizeHint());

    mmMemo = new TCommentMemo(this);
    mmMemo->setObjectName(QStringLiteral("mmMemo"));
    mmMemo->setGeometry(24, 264, 177, MemoHeight);
    mmMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo, as in every other box of the dialog; Enter starts a new line.
    mmMemo->setTabChangesFocus(true);
    lbMemo->setBuddy(mmMemo);

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("ОК"), {216, 8, 81, 25});
    bbOk->setDefault(true);
    bbCancel = BitButton(this, "bbCancel", GlyphIcon(TGlyph::Cancel), QStringLiteral("Отмена"),
                         {216, 40, 81, 25});
    bbHelp = BitButton(this, "bbHelp", GlyphIcon(TGlyph::Help), QStringLiteral("Справка"),
                       {216, 72, 81, 25});
    bbPassword = BitButton(this, "bbPassword", ProgramIcon(), QStringLiteral("Пароль..."),
                           {216, 112, 81, 25});

    auto On = [this](QPushButton* Button, void (TFItem::*Handler)()) {
        connect(Button, &QPushButton::clicked, this,
                [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
    };
    On(bbOk, &TFItem::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    On(bbHelp, &TFItem::bbHelpClick);
    On(bbPassword, &TFItem::bbPasswordClick);
    if (!FItem) FItem = this;
}

TFItem::~TFItem() {
    // The rows go while the dialog that holds their controls still stands.
    for (auto& Row : Fields) Row.reset();
    if (FItem == this) FItem = nullptr;
}

void TFItem::setVisible(bool Visible) {
    // Filled and sized before the window is placed and shown.
    if (Visible && !isVisible()) Guarded([this] { FormShow(); });
    const bool Closing = !Visible && isVisible();
    TDialogForm::setVisible(Visible);
    if (Closing) ClearTexts();
}

void TFItem::ClearTexts() {
    // The values (secrets among them) and the comment stay in no box once the dialog is done.
    for (const auto& Row : Fields)
        if (Row) Row->SetValue(QString());
    ClearMemo(*mmMemo);
    WipeText(FShownComment);
}

void TFItem::FormShow() {
    if (!Fields[0]) {
        for (int Row = 1; Row <= MaxFieldCount; ++Row) {
            auto Field = std::make_unique<TField>(*this, nullptr);
            Field->SetTop(RowTop(Row));
            // Values go into the database as code page 1251 strings of at most 255 bytes.
            AcceptDatabaseText(*Field->ValueEdit);
            Fields[Row - 1] = std::move(Field);
        }
        // The values from the first to the last, then the comment and the buttons.
        std::vector<QWidget*> Order;
        for (const auto& Row : Fields) Order.push_back(Row->ValueEdit);
        Order.insert(Order.end(), {mmMemo, bbOk, bbCancel, bbHelp, bbPassword});
        for (std::size_t I = 1; I < Order.size(); ++I) setTabOrder(Order[I - 1], Order[I]);
    }
    const TSection& Section = Pwd.Sections.at(static_cast<std::size_t>(SectionIndex));
    const TPwdItem& Entry = Pwd.Items.at(static_cast<std::size_t>(EntryIndex));
    for (int F = 0; F < MaxFieldCount; ++F) {
        Fields[F]->SetCaption(FromCp1251(Section.Captions[F]));
        Fields[F]->SetValue(FromCp1251(Entry.Values[F]));
    }
    mmMemo->setPlainText(TWipedText(FromCp1251(Entry.Comment)).Text);
    WipeText(FShownComment);
    FShownComment = mmMemo->document()->toRawText();
    const int FieldCount = std::clamp<int>(Section.FieldCount, 1, MaxFieldCount);
    for (int F = 0; F < MaxFieldCount; ++F) Fields[F]->SetVisible(F < FieldCount);

    const int T = Fields[FieldCount - 1]->GetTop();
    lbMemo->move(lbMemo->x(), T + 40);
    mmMemo->move(mmMemo->x(), T + 56);

    // Never below the least height, so that the buttons stay within the window.
    setFixedSize(ClientWidth,
                 std::max(MinClientHeight, mmMemo->y() + mmMemo->height() + BelowMemo));

    Fields[0]->FocusValue();
}

void TFItem::bbOkClick() {
    TPwdItem& Entry = Pwd.Items.at(static_cast<std::size_t>(EntryIndex));
    // Everything is converted before anything is stored: the entry changes completely or
    // not at all.
    std::array<SecureString, MaxFieldCount> Values;
    for (int F = 0; F < MaxFieldCount; ++F) Values[F] = ToCp1251(Fields[F]->GetValue());
    const TWipedText Memo(mmMemo->document()->toRawText());
    // An untouched comment keeps its bytes, whatever line breaks it was written with.
    SecureString Comment = Memo.Text == FShownComment ? Entry.Comment : CommentToCp1251(Memo.Text);
    if (Comment.size() > static_cast<std::size_t>(MaxDatabaseText)) {
        MessageDlg(this, CommentTooLong, mtError, mbOK);
        mmMemo->setFocus();
        return;
    }
    Entry.Values = std::move(Values);
    Entry.Comment = std::move(Comment);
    done(mrOk);
}

void TFItem::bbPasswordClick() {
    // The generator gives nothing back: its password reaches a field through the clipboard.
    if (FGen) ShowModal(*FGen);
}

void TFItem::bbHelpClick() {
    HelpSystem().ShowContext(HelpContext);
}

} // namespace keplo
