#include "ui/UGen.h"

#include "base/SecureRandom.h"
#include "base/SecureString.h"
#include "base/Wipe.h"
#include "platform/Clipboard.h"
#include "platform/Help.h"
#include "ui/Application.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/QtText.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keplo {

TFGen* FGen = nullptr;

namespace {

constexpr int HelpContext = 90;
constexpr int MinLength = 5;
constexpr int MaxLength = 255;
constexpr int StartLength = 10;
const QString NoGroupChosen = QStringLiteral("Выберите хотя бы одну допустимую группу символов!");
const QString NoRandomBytes =
    QStringLiteral("Не удалось получить случайные числа от системы, пароль не создан.");

// The special characters: printable ASCII punctuation without the space, the quotation mark,
// the semicolon, the equals sign, the square and curly brackets and the low line.
constexpr std::string_view SpecialCharacters = "!#$%&'()*+,-./:<>?@\\^`|~";

// Whether the byte belongs to group 1 to 6 (capital and small Latin letters, digits,
// capital and small Cyrillic letters without Ё and ё, the special characters).
bool InGroup(int Group, std::uint8_t Code) {
    switch (Group) {
    case 1:
        return Code >= 0x41 && Code <= 0x5A;
    case 2:
        return Code >= 0x61 && Code <= 0x7A;
    case 3:
        return Code >= 0x30 && Code <= 0x39;
    case 4:
        return Code >= 0xC0 && Code <= 0xDF;
    case 5:
        return Code >= 0xE0; // to 0xFF
    case 6:
        return SpecialCharacters.find(static_cast<char>(Code)) != std::string_view::npos;
    default:
        return false;
    }
}

} // namespace

TFGen::TRxSpinEdit::TRxSpinEdit(QWidget* Parent) : QSpinBox(Parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int TFGen::TRxSpinEdit::ValueOf(const QString& Text) const {
    bool IsNumber = false;
    const qlonglong Number = Text.trimmed().toLongLong(&IsNumber);
    if (!IsNumber) return minimum();
    if (Number < minimum()) return minimum();
    if (Number > maximum()) return maximum();
    return static_cast<int>(Number);
}

int TFGen::TRxSpinEdit::Value() const {
    return ValueOf(text());
}

QValidator::State TFGen::TRxSpinEdit::validate(QString& Input, int&) const {
    // Digits only, as many as a number of the range may take and a few more, so that a
    // value beyond the range can be typed and is clamped when the control is left.
    if (Input.isEmpty()) return QValidator::Intermediate;
    if (Input.size() > 9) return QValidator::Invalid;
    for (QChar C : Input)
        if (C < u'0' || C > u'9') return QValidator::Invalid;
    const int Number = Input.toInt();
    return Number >= minimum() && Number <= maximum() ? QValidator::Acceptable
                                                      : QValidator::Intermediate;
}

void TFGen::TRxSpinEdit::fixup(QString& Input) const {
    Input = QString::number(ValueOf(Input));
}

int TFGen::TRxSpinEdit::valueFromText(const QString& Text) const {
    return ValueOf(Text);
}

void TFGen::TRxSpinEdit::focusOutEvent(QFocusEvent* Event) {
    setValue(Value());
    QSpinBox::focusOutEvent(Event);
}

TFGen::TFGen(QWidget* Owner) : TDialogForm(Owner) {
    setObjectName(QStringLiteral("FGen"));
    setWindowTitle(QStringLiteral("Генератор паролей"));
    setFixedSize(342, 201);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Допустимые символы"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 241, 129);
    struct TGroupBox {
        QCheckBox*& Box;
        const char* Name;
        QString Caption;
    };
    const TGroupBox Groups[] = {
        {cbCapLat, "cbCapLat", QStringLiteral("Заглавные латинские (A...Z)")},
        {cbStrLat, "cbStrLat", QStringLiteral("Строчные латинские (a...z)")},
        {cbDig, "cbDig", QStringLiteral("Цифры (0...9)")},
        {cbCapRus, "cbCapRus", QStringLiteral("Заглавные русские (А...Я)")},
        {cbStrRus, "cbStrRus", QStringLiteral("Строчные русские (а...я)")},
        {cbSpec, "cbSpec", QStringLiteral("Специальные (!, @, #, ...)")},
    };
    int Top = 18;
    for (const TGroupBox& G : Groups) {
        G.Box = new QCheckBox(G.Caption, GroupBox1);
        G.Box->setObjectName(QLatin1String(G.Name));
        G.Box->setGeometry(8, Top, 225, 17);
        G.Box->setChecked(false);
        Top += 18;
    }

    lbPwdLen = new TLabel(QStringLiteral("Длина пароля:"), this);
    lbPwdLen->setObjectName(QStringLiteral("lbPwdLen"));
    // The label is as wide as its text needs in the font at hand, and the spin edit keeps
    // clear of it.
    lbPwdLen->setGeometry(8, 144, std::max(85, lbPwdLen->sizeHint().width()), 17);
    seLen = new TRxSpinEdit(this);
    seLen->setObjectName(QStringLiteral("seLen"));
    seLen->setGeometry(std::max(96, lbPwdLen->geometry().right() + 4), 141, 57, 21);
    seLen->setRange(MinLength, MaxLength);
    seLen->setValue(StartLength);
    lbPwdLen->setBuddy(seLen);

    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setGeometry(8, 172, 225, 21);
    edPassword->setReadOnly(true);
    QFont Mono(QStringLiteral("Courier New"));
    Mono.setStyleHint(QFont::TypeWriter);
    Mono.setPixelSize(13);
    Mono.setBold(true);
    edPassword->setFont(Mono);

    bbOk = BitButton(this, "bbOk", GlyphIcon(TGlyph::Ok), QStringLiteral("OK"), {256, 8, 81, 25});
    bbOk->setDefault(true);
    bbHelp = BitButton(this, "bbHelp", GlyphIcon(TGlyph::Help), QStringLiteral("Справка"),
                       {256, 40, 81, 25});
    bbCreate = BitButton(this, "bbCreate", QIcon(), QStringLiteral("Создать"), {256, 138, 81, 25});
    bbCopy = BitButton(this, "bbCopy", GlyphIcon(TGlyph::Copy), QStringLiteral("В буфер"),
                       {256, 170, 81, 25});

    // The groups, the length, then the buttons in their column.
    QWidget* Order[] = {cbCapLat, cbStrLat,   cbDig, cbCapRus, cbStrRus, cbSpec,
                        seLen,    edPassword, bbOk,  bbHelp,   bbCreate, bbCopy};
    for (std::size_t I = 1; I < std::size(Order); ++I) setTabOrder(Order[I - 1], Order[I]);

    auto On = [this](QPushButton* Button, void (TFGen::*Handler)()) {
        connect(Button, &QPushButton::clicked, this,
                [this, Handler] { Guarded([this, Handler] { (this->*Handler)(); }); });
    };
    On(bbCreate, &TFGen::bbCreateClick);
    On(bbCopy, &TFGen::bbCopyClick);
    On(bbOk, &TFGen::bbOkClick);
    On(bbHelp, &TFGen::bbHelpClick);
    if (!FGen) FGen = this;
}

TFGen::~TFGen() {
    if (FGen == this) FGen = nullptr;
}

std::array<QCheckBox*, 6> TFGen::GroupBoxes() const {
    return {cbCapLat, cbStrLat, cbDig, cbCapRus, cbStrRus, cbSpec};
}

void TFGen::bbCreateClick() {
    const std::array<QCheckBox*, 6> Boxes = GroupBoxes();
    std::array<bool, 6> Chosen{};
    bool Any = false;
    for (std::size_t G = 0; G < Boxes.size(); ++G) Any |= Chosen[G] = Boxes[G]->isChecked();
    if (!Any) {
        MessageDlg(this, NoGroupChosen, mtError, mbOK);
        return;
    }
    const auto Length = static_cast<std::size_t>(seLen->Value());
    SecureString Password;
    Password.reserve(Length);
    std::vector<std::uint8_t> Drawn(Length);
    try {
        // Bytes of the secure source, each value equally likely; a byte outside the chosen
        // groups is thrown away, so every character of the chosen groups is equally likely
        // at every place. Each round draws only as many bytes as characters are missing.
        while (Password.size() < Length) {
            const auto Round = std::span(Drawn).first(Length - Password.size());
            SecureRandom().Fill(Round);
            for (const std::uint8_t Code : Round)
                for (int G = 1; G <= 6; ++G)
                    if (Chosen[G - 1] && InGroup(G, Code)) {
                        Password.push_back(static_cast<char>(Code));
                        break;
                    }
        }
    } catch (const ESecureRandom& Error) {
        // No weaker source stands in: the box keeps the last password.
        SecureWipe(Drawn);
        SecureWipe(Password);
        MessageDlg(this, NoRandomBytes + '\n' + MessageText(Error.what()), mtError, mbOK);
        return;
    }
    // The password before goes, wiped as far as the box lets it be reached.
    ReplaceBoxText(*edPassword, FromCp1251(Password));
    // The box holds the password now; the copies made on the way go.
    SecureWipe(Drawn);
    SecureWipe(Password);
}

void TFGen::bbCopyClick() {
    edPassword->selectAll();
    // Nothing to copy leaves the clipboard as it was.
    if (edPassword->text().isEmpty()) return;
    Clipboard().SetText(edPassword->text(), true);
}

void TFGen::bbOkClick() {
    done(mrOk);
}

void TFGen::bbHelpClick() {
    HelpSystem().ShowContext(HelpContext);
}

} // namespace keplo
