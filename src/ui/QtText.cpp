#include "ui/QtText.h"

#include "base/Cp1251.h"
#include "ui/PasswordCharStyle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>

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

TCp1251Validator::TCp1251Validator(int MaxBytes, QObject* Parent)
    : QValidator(Parent), FMaxBytes(MaxBytes) {}

QValidator::State TCp1251Validator::validate(QString& Input, int&) const {
    // Code page 1251 holds no character outside the basic plane, so one UTF-16 unit is one
    // byte for every text that fits.
    if (Input.size() > FMaxBytes) return Invalid;
    for (QChar C : Input)
        if (!UnicodeToCp1251(C.unicode())) return Invalid;
    return Acceptable;
}

void AcceptDatabaseText(QLineEdit& Edit, int MaxBytes) {
    Edit.setValidator(new TCp1251Validator(MaxBytes, &Edit));
    Edit.setMaxLength(MaxBytes);
}

void SetPasswordChar(QLineEdit& Edit, bool Masked) {
    // Masked text shows '*' for each character; the style's own mask character is a dot.
    if (Edit.style() != &PasswordCharStyle()) Edit.setStyle(&PasswordCharStyle());
    Edit.setEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace keplo
