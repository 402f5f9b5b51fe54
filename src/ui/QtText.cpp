#include "ui/QtText.h"

#include "base/Cp1251.h"

#include <QLineEdit>
#include <QStringDecoder>

namespace keplo {

QString FromCp1251(std::string_view Bytes) {
    const std::string Utf8 = Cp1251ToUtf8(Bytes);
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

std::string ToCp1251(const QString& Text) {
    return Utf8ToCp1251(Text.toStdString());
}

QString MessageText(std::string_view Message) {
    QStringDecoder Decoder(QStringDecoder::Utf8);
    QString Text = Decoder(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (!Decoder.hasError()) return Text;
    return FromCp1251(Message);
}

TCp1251Validator::TCp1251Validator(int MaxBytes, QObject* Parent)
    : QValidator(Parent), FMaxBytes(MaxBytes) {}

QValidator::State TCp1251Validator::validate(QString& Input, int&) const {
    // Code page 1251 holds no character outside the basic plane, so one UTF-16 unit is one
    // byte for every text that fits.
    if (Input.size() > FMaxBytes) return Invalid;
    return FitsCp1251(Input.toStdString()) ? Acceptable : Invalid;
}

void AcceptDatabaseText(QLineEdit& Edit, int MaxBytes) {
    Edit.setValidator(new TCp1251Validator(MaxBytes, &Edit));
    Edit.setMaxLength(MaxBytes);
}

void SetPasswordChar(QLineEdit& Edit, bool Masked) {
    // Masked text shows '*' for each character; the style's own mask character is a dot.
    Edit.setStyleSheet(Masked ? QStringLiteral("QLineEdit { lineedit-password-character: 42; }")
                              : QString());
    Edit.setEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace keplo
