#include "ui/QtText.h"

#include "base/Cp1251.h"
#include "ui/InputNotice.h"
#include "ui/PasswordCharStyle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace keplo {

// Code page 1251 holds no character outside the basic plane, so one UTF-16 unit is one byte
// for every text that fits (a surrogate never fits).
QString FromCp1251(std::string_view Bytes) {
    QString Text(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
    QChar* Out = Text.data();
    for (char B : Bytes)
        *Out++ = QChar(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(B))));
    return Text;
}

SecureString ToCp1251(const QString& Text) {
    SecureString Bytes;
    Bytes.reserve(static_cast<std::size_t>(Text.size()));
    for (QChar C : Text) {
        const auto B = UnicodeToCp1251(C.unicode());
        if (!B) throw ECodePageError("Символ не представим в кодовой странице 1251");
        Bytes += static_cast<char>(*B);
    }
    return Bytes;
}

void WipeText(QString& Text) {
    if (!Text.isEmpty()) SecureWipe(Text.data(), static_cast<std::size_t>(Text.size()) * 2);
    Text.clear();
}

QString MessageText(std::string_view Message) {
    QStringDecoder Decoder(QStringDecoder::Utf8);
    QString Text = Decoder(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (!Decoder.hasError()) return Text;
    return FromCp1251(Message);
}

void ReplaceBoxText(QLineEdit& Box, const QString& Text) {
    // The box draws a copy of its text of its own (the text itself while it is masked).
    QString Old = Box.text();
    QString Shown = Box.displayText();
    // Unlike clear(), setText drops the undo history, which would keep every character
    // removed (and give the old text back on Ctrl+Z).
    Box.setText(Text);
    WipeText(Old);
    WipeText(Shown);
    // What the box refused belonged to the text that is gone.
    if (auto* Validator = Box.findChild<TCp1251Validator*>(QString(), Qt::FindDirectChildrenOnly))
        Validator->ForgetRefusals();
}

void ClearSecretBoxes(std::initializer_list<QLineEdit*> Boxes) {
    for (QLineEdit* Box : Boxes) ReplaceBoxText(*Box, QString());
}

void ClearMemo(QPlainTextEdit& Memo) {
    QTextDocument& Document = *Memo.document();
    const bool Undo = Document.isUndoRedoEnabled();
    // Off, the document forgets its history and compacts its text at once.
    Document.setUndoRedoEnabled(false);
    Memo.clear();
    Document.setUndoRedoEnabled(Undo);
}

bool IsLineBreak(QChar C) {
    return C == QChar('\r') || C == QChar('\n') || C == QChar::LineSeparator ||
           C == QChar::ParagraphSeparator;
}

std::optional<char32_t> FirstForeignCharacter(const QString& Text, bool SeparatorsFit) {
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text[I];
        if (SeparatorsFit && (C == QChar::LineSeparator || C == QChar::ParagraphSeparator))
            continue;
        // Code page 1251 holds no character outside the basic plane, so one UTF-16 unit is
        // one byte for every text that fits.
        if (UnicodeToCp1251(C.unicode())) continue;
        if (C.isHighSurrogate() && I + 1 < Text.size() && Text[I + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(C, Text[I + 1]);
        return C.unicode();
    }
    return std::nullopt;
}

QString ForeignCharacterText(char32_t Character) {
    const QString Code =
        QStringLiteral("U+%1").arg(static_cast<uint>(Character), 4, 16, QChar('0')).toUpper();
    // A character with no picture of its own (a control, half of a pair) goes by its code only.
    const bool Shown = QChar::isPrint(Character) && !QChar::isSurrogate(Character);
    const QString Name =
        Shown ? QStringLiteral("«%1» (%2)").arg(QString::fromUcs4(&Character, 1), Code) : Code;
    return QStringLiteral("Символ %1 нельзя сохранить: его нет в кодовой странице 1251. "
                          "Текст не изменён.")
        .arg(Name);
}

QString SecretForeignCharacterText() {
    return QStringLiteral(
        "Символ вне кодовой страницы 1251 не может быть частью пароля. Текст не изменён.");
}

QString TooLongText(int Limit) {
    return QStringLiteral("Здесь помещается не больше %1 знаков. Текст не изменён.").arg(Limit);
}

TCp1251Validator::TCp1251Validator(int MaxBytes, QObject* Parent)
    : QValidator(Parent), FMaxBytes(MaxBytes) {}

TCp1251Validator::~TCp1251Validator() {
    WipeText(FTextWithBreaks);
}

QValidator::State TCp1251Validator::validate(QString& Input, int& Position) const {
    // The program's own text comes through setText, which leaves the box unmodified; every
    // change of the user's marks it modified before it gets here. A cut insertion comes back
    // once more, as the box takes the text we made of it, unmodified too.
    const auto* Box = qobject_cast<const QLineEdit*>(parent());
    const bool ByUser = Box && Box->isModified();
    const bool CutBefore = std::exchange(FCut, false);
    if (ByUser) FCut = KeepFirstLine(Input, Position);
    if (const auto Foreign = FirstForeignCharacter(Input)) return Refuse(*Foreign);
    if (Input.size() > FMaxBytes) return Refuse(0);
    // Nothing the user typed is in the program's own text, so nothing refused is missing.
    if (Input.isEmpty() || (!ByUser && !CutBefore)) FRefusedInput = false;
    Remember(Input);
    return Acceptable;
}

bool TCp1251Validator::KeepFirstLine(QString& Input, int& Position) const {
    // The insertion ends at the cursor. When the text before held no line break, each break
    // is the insertion's; otherwise the insertion begins after what the text before and the
    // new one share.
    const qsizetype End = std::clamp<qsizetype>(Position, 0, Input.size());
    qsizetype Start = 0;
    if (!FTextWithBreaks.isEmpty())
        while (Start < End && Start < FTextWithBreaks.size() &&
               FTextWithBreaks[Start] == Input[Start])
            ++Start;
    for (qsizetype I = Start; I < End; ++I) {
        if (!IsLineBreak(Input[I])) continue;
        Input.remove(I, End - I);
        Position = static_cast<int>(I);
        return true;
    }
    return false;
}

QValidator::State TCp1251Validator::Refuse(char32_t Character) const {
    FRefusal = Character;
    FRefusedInput = true;
    FCut = false;
    return Invalid;
}

void TCp1251Validator::Remember(const QString& Accepted) const {
    WipeText(FTextWithBreaks);
    if (std::any_of(Accepted.begin(), Accepted.end(), IsLineBreak)) FTextWithBreaks = Accepted;
}

void TCp1251Validator::ForgetRefusals() {
    FRefusal.reset();
    FRefusedInput = false;
}

QString TCp1251Validator::TakeRefusal(bool Secret) {
    if (!FRefusal) return {};
    const char32_t Character = *FRefusal;
    FRefusal.reset();
    if (Character == 0) return TooLongText(FMaxBytes);
    return Secret ? SecretForeignCharacterText() : ForeignCharacterText(Character);
}

void AcceptDatabaseText(QLineEdit& Edit, int MaxBytes) {
    // The validator alone limits the length: a length limit of the box would cut a long paste
    // in silence before the validator could refuse it.
    auto* Validator = new TCp1251Validator(MaxBytes, &Edit);
    Edit.setValidator(Validator);
    QObject::connect(&Edit, &QLineEdit::inputRejected, Validator, [&Edit, Validator] {
        const QString Why = Validator->TakeRefusal(Edit.echoMode() != QLineEdit::Normal);
        if (!Why.isEmpty()) TInputNotice::Show(Edit, Why);
    });
}

bool RefusedInput(const QLineEdit& Edit) {
    const auto* Validator = qobject_cast<const TCp1251Validator*>(Edit.validator());
    return Validator && Validator->RefusedInput();
}

void SetPasswordChar(QLineEdit& Edit, bool Masked) {
    // Masked text shows '*' for each character; the style's own mask character is a dot.
    if (Edit.style() != &PasswordCharStyle()) Edit.setStyle(&PasswordCharStyle());
    Edit.setEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace keplo
