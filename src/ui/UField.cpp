#include "ui/UField.h"

#include "database/PwdDefs.h"
#include "platform/Clipboard.h"
#include "platform/Shell.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/QtText.h"
#include "ui/TabControl.h"
#include "ui/UMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace keplo {

TField::TField(QWidget& Window, TFMain* MainWindow) : Main(MainWindow) {
    QWidget* Parent = Main ? static_cast<QWidget*>(Main->tcTabs) : &Window;
    CaptionLabel = new TLabel(Parent);
    ValueEdit = new QLineEdit(Parent);
    if (Main) {
        CaptionLabel->move(184, 0);
        ValueEdit->setGeometry(200, 16, 177, 21);
        ValueEdit->setReadOnly(true);
        // The button-face colour of a value that is shown, not edited.
        QPalette Palette = ValueEdit->palette();
        Palette.setColor(QPalette::Base, Palette.color(QPalette::Button));
        ValueEdit->setPalette(Palette);
        ActionButton = new QToolButton(Parent);
        ActionButton->setGeometry(376, 16, 23, 21);
        ActionButton->setAutoRaise(true);
        ActionButton->setFocusPolicy(Qt::NoFocus); // a speed button takes no focus
        QObject::connect(ActionButton, &QToolButton::clicked, ActionButton,
                         [this] { Guarded([this] { ButtonClick(); }); });
    } else {
        CaptionLabel->move(8, 0);
        ValueEdit->setGeometry(24, 16, 177, 21);
    }
    CaptionLabel->resize(CaptionLabel->sizeHint());
    // A caption longer than its room runs under the window's other controls, never over them:
    // a label takes no click, and the button it covered could not be clicked there.
    CaptionLabel->lower();
}

TField::~TField() {
    // The window may have taken its controls along already; the row never outlives it in
    // the program, but a test may drop a row first.
    delete ValueEdit;
    delete ActionButton;
    delete CaptionLabel;
}

QString TField::GetCaption() const {
    return CaptionLabel->text();
}

QString TField::GetValue() const {
    return ValueEdit->text();
}

int TField::GetTop() const {
    return CaptionLabel->y();
}

bool TField::GetVisible() const {
    return !CaptionLabel->isHidden();
}

void TField::SetCaption(const QString& Value) {
    if (Value == CaptionLabel->text()) return;
    CaptionLabel->setText(Value);
    CaptionLabel->resize(CaptionLabel->sizeHint());
}

void TField::SetValue(const QString& Value) {
    // The value shown before may be a secret: wiped as far as the box lets it be reached.
    if (Value == ValueEdit->text()) return;
    ReplaceBoxText(*ValueEdit, Value);
    // A box shows the text around its cursor, which a new text puts at the end: a value
    // longer than the row would show only its end on the main window, where it is read.
    if (Main) ValueEdit->setCursorPosition(0);
}

void TField::SetTop(int Value) {
    if (Value == CaptionLabel->y()) return;
    CaptionLabel->move(CaptionLabel->x(), Value);
    ValueEdit->move(ValueEdit->x(), Value + 16);
    if (ActionButton) ActionButton->move(ActionButton->x(), Value + 16);
}

void TField::SetVisible(bool Value) {
    if (Value == GetVisible()) return;
    CaptionLabel->setVisible(Value);
    ValueEdit->setVisible(Value);
    if (ActionButton) ActionButton->setVisible(Value);
}

void TField::SetKind(std::uint8_t Value) {
    if (Value == FKind) return;
    FKind = Value;
    if (!ActionButton) return;
    switch (Value) {
    case fkNormal:
        ActionButton->setIcon(Main->CopyGlyph());
        ActionButton->setToolTip(QStringLiteral("Копировать"));
        ApplyMask(false);
        break;
    case fkLaunchable:
        ActionButton->setIcon(Main->OpenGlyph());
        ActionButton->setToolTip(QStringLiteral("Открыть"));
        ApplyMask(false);
        break;
    case fkSecret:
        ActionButton->setIcon(Main->CopyGlyph());
        ActionButton->setToolTip(QStringLiteral("Копировать"));
        ApplyMask(Main->HidePwds);
        break;
    default:
        break;
    }
}

void TField::UpdateMask() {
    if (FKind == fkSecret && Main) ApplyMask(Main->HidePwds);
}

void TField::SetMasked(bool Value) {
    FMasked = Value;
    if (FKind == fkSecret) ApplyMask(Value);
}

void TField::FocusValue() {
    ValueEdit->selectAll();
    ValueEdit->setFocus();
}

bool TField::ShowsMasked() const {
    return ValueEdit->echoMode() == QLineEdit::Password;
}

void TField::ButtonClick() {
    switch (FKind) {
    case fkLaunchable:
        // Handed to the desktop's opener, never to a command interpreter; a failure is not
        // reported, as the shell's result never was.
        ShellOpen(ValueEdit->text());
        break;
    case fkNormal:
    case fkSecret:
        if (Main) Main->PlayCopySound();
        // The whole text selected from its end back to its start: the row keeps showing the
        // beginning of a long value.
        ValueEdit->setSelection(ValueEdit->text().size(), -ValueEdit->text().size());
        Clipboard().SetText(ValueEdit->text(), FKind == fkSecret);
        break;
    default:
        break;
    }
}

void TField::ApplyMask(bool Value) {
    SetPasswordChar(*ValueEdit, Value);
}

} // namespace keplo
