#pragma once
// TField: one field row of an entry on a window: a caption label, an edit box with the value
// and, on the main window only, an action button that copies the value (with the copy
// sound) or opens it with the shell, by the field's kind. A secret value shows as '*' while
// the main window hides secrets; the edit box's text always stays the real value.
#include <QIcon>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace keplo {

class TFMain;

// The kind of a row that has been given none yet.
inline constexpr std::uint8_t NoFieldKind = 255;

class TField {
public:
    // A row of the main window (with its button, on the tab control, read-only) when Main is
    // given; a row of a dialog (no button, editable, on Window itself) otherwise.
    TField(QWidget& Window, TFMain* Main);
    ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    QString GetCaption() const;
    QString GetValue() const;
    int GetTop() const;
    bool GetVisible() const;
    void SetCaption(const QString& Value);
    void SetValue(const QString& Value);
    void SetTop(int Value);
    void SetVisible(bool Value);
    void SetKind(std::uint8_t Value);
    // A secret row masks its value while the main window hides secrets.
    void UpdateMask();
    void SetMasked(bool Value);
    void FocusValue();
    void ButtonClick();

    std::uint8_t Kind() const { return FKind; }
    bool Masked() const { return FMasked; }
    // Whether the edit box shows '*' in place of the value now.
    bool ShowsMasked() const;

    QLineEdit* ValueEdit;
    QToolButton* ActionButton = nullptr;
    QLabel* CaptionLabel;

private:
    void ApplyMask(bool Value);

    TFMain* Main;
    std::uint8_t FKind = NoFieldKind;
    bool FMasked = false;
};

} // namespace keplo
