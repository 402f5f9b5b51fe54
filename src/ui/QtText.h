#pragma once
// Text at the boundary between the windows (QString) and the database (code page 1251 bytes).
//
// What the user types for the database must be code page 1251 and fit a stream string, so the
// edit boxes that feed it refuse any other character at input: nothing is ever turned into
// '?' on its way in, and nothing longer than a stream string can hold is ever saved.
#include <QString>
#include <QValidator>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/SecureString.h"

class QLineEdit;
class QPlainTextEdit;

namespace keplo {

// The longest text a database string holds: one length byte counts it.
inline constexpr int MaxDatabaseText = 255;

QString FromCp1251(std::string_view Bytes);
// Raises ECodePageError for a character that code page 1251 cannot hold. The text may be a
// secret, so it goes straight from the QString's characters to a string that wipes itself,
// with no UTF-8 copy on the way.
SecureString ToCp1251(const QString& Text);
// Overwrites the characters of a QString that we own alone (a copy shared with a widget is
// detached first and only our copy is wiped), then empties it.
void WipeText(QString& Text);
// A text of ours that is wiped when it goes (a copy taken from a widget or made for one).
struct TWipedText {
    explicit TWipedText(QString Value) : Text(std::move(Value)) {}
    ~TWipedText() { WipeText(Text); }
    TWipedText(const TWipedText&) = delete;
    TWipedText& operator=(const TWipedText&) = delete;
    QString Text;
};
// Puts the text into the box and wipes the text it held, as far as Qt lets us reach it: the
// text and the copy the box draws (once the box holds neither any more, our copies are their
// only ones). The box keeps no undo history of the old text.
void ReplaceBoxText(QLineEdit& Box, const QString& Text);
// Empties the boxes so (ReplaceBoxText with an empty text).
void ClearSecretBoxes(std::initializer_list<QLineEdit*> Boxes);
// Empties the memo and drops its undo and redo history; undo stays as it was for what is
// typed next.
void ClearMemo(QPlainTextEdit& Memo);
// An error message of the libraries for a message box: UTF-8 when it is, otherwise the code
// page's bytes (texts of the database in a message).
QString MessageText(std::string_view Message);

// Accepts text of code page 1251 characters only, at most MaxBytes of them (one byte each).
class TCp1251Validator : public QValidator {
    Q_OBJECT
public:
    explicit TCp1251Validator(int MaxBytes = MaxDatabaseText, QObject* Parent = nullptr);
    State validate(QString& Input, int& Position) const override;
    int MaxBytes() const { return FMaxBytes; }

private:
    int FMaxBytes;
};

// Gives the edit box the code page validator (and the length limit) of database text.
void AcceptDatabaseText(QLineEdit& Edit, int MaxBytes = MaxDatabaseText);

// Shows one '*' for every character (or the text itself, when Masked is false).
void SetPasswordChar(QLineEdit& Edit, bool Masked);

} // namespace keplo
