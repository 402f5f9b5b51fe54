#pragma once
// Text at the boundary between the windows (QString) and the database (code page 1251 bytes).
//
// What the user types for the database must be code page 1251 and fit a stream string, so the
// edit boxes that feed it refuse any other character at input, and say so at the box: nothing
// is ever turned into '?' or dropped in silence on its way in, a paste goes in whole or not at
// all, and nothing longer than a stream string can hold is ever saved.
#include <QString>
#include <QValidator>

#include <initializer_list>
#include <optional>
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
// only ones). The box keeps no undo history of the old text, and its validator forgets what
// it refused before.
void ReplaceBoxText(QLineEdit& Box, const QString& Text);
// Empties the boxes so (ReplaceBoxText with an empty text).
void ClearSecretBoxes(std::initializer_list<QLineEdit*> Boxes);
// Empties the memo and drops its undo and redo history; undo stays as it was for what is
// typed next.
void ClearMemo(QPlainTextEdit& Memo);
// An error message of the libraries for a message box: UTF-8 when it is, otherwise the code
// page's bytes (texts of the database in a message).
QString MessageText(std::string_view Message);

// Whether the character ends a line: CR, LF, or Unicode's line or paragraph separator.
bool IsLineBreak(QChar C);
// The first character of the text that code page 1251 cannot hold (a character outside the
// basic plane whole), if any. Separators, as a memo holds its line breaks, count as
// characters of the code page when told so.
std::optional<char32_t> FirstForeignCharacter(const QString& Text, bool SeparatorsFit = false);

// The notices of a refused input, in Russian. A masked box never names the character: that
// would put part of the password on the screen.
QString ForeignCharacterText(char32_t Character);
QString SecretForeignCharacterText();
QString TooLongText(int Limit);

// Accepts text of code page 1251 characters only, at most MaxBytes of them (one byte each).
//
// Given to a line edit as its parent, it also sees what the user inserts there: every road of
// input into a QLineEdit (typing, each kind of paste, a drop, an input method's text) ends in
// the validator, the insertion ending at the cursor. What the user inserts is kept up to its
// first line break, as the single-line boxes of desktop toolkits do; text that the program
// puts into the box (setText leaves it unmodified) is kept as it stands, line breaks and all,
// so that a value read from a file goes back unchanged.
class TCp1251Validator : public QValidator {
    Q_OBJECT
public:
    explicit TCp1251Validator(int MaxBytes = MaxDatabaseText, QObject* Parent = nullptr);
    ~TCp1251Validator() override;
    State validate(QString& Input, int& Position) const override;
    int MaxBytes() const { return FMaxBytes; }

    // The notice for the last refusal, once (empty when nothing was refused since it was last
    // taken). Secret: the form for a masked box.
    QString TakeRefusal(bool Secret);
    // Whether the present text lacks part of what the user typed or pasted into it: a change
    // was refused since the text was last empty or the program's own (or ForgetRefusals).
    bool RefusedInput() const { return FRefusedInput; }
    // The program put a text of its own into the box: nothing refused before counts.
    void ForgetRefusals();

private:
    // Cuts the insertion at its first line break; whether there was one.
    bool KeepFirstLine(QString& Input, int& Position) const;
    State Refuse(char32_t Character) const;
    void Remember(const QString& Accepted) const;

    int FMaxBytes;
    // The refused character, 0 for a text too long; none when nothing is waiting to be told.
    mutable std::optional<char32_t> FRefusal;
    mutable bool FRefusedInput = false;
    // The last change was cut at a line break: the box validates the cut text once more.
    mutable bool FCut = false;
    // The accepted text when it holds a line break (only text the program put there can), so
    // that the breaks of an insertion are told from those the text held; empty otherwise.
    mutable QString FTextWithBreaks;
};

// Gives the edit box the code page validator and the length limit of database text, and
// shows a notice at the box whenever the validator refuses what the user typed or pasted.
void AcceptDatabaseText(QLineEdit& Edit, int MaxBytes = MaxDatabaseText);
// Whether the box (given AcceptDatabaseText) refused some of what the user typed or pasted into
// its present text. A password typed there then is not the one the user typed.
bool RefusedInput(const QLineEdit& Edit);

// Shows one '*' for every character (or the text itself, when Masked is false).
void SetPasswordChar(QLineEdit& Edit, bool Masked);

} // namespace keplo
