#pragma once
// TFAbout: the about box. The program's name and version, the maker's notice, two links (the
// web site and the mail address) and a thank-you line on a black panel; the ОК button closes
// it. It has no border and no caption bar.
#include "ui/Dialogs.h"

class QFrame;
class QLabel;
class QPushButton;

namespace keplo {

class TUrlLabel;

// The maker's addresses that the box shows and opens.
inline const QString AboutSiteUrl = QStringLiteral("https://keplo.example.org/");
inline const QString AboutMailAddress = QStringLiteral("keplo@example.org");
inline const QString AboutNotice = QStringLiteral("© Разработчики Кепломана");

class TFAbout : public TDialogForm {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* Owner = nullptr);
    ~TFAbout() override;

    QFrame* plOuter;
    QFrame* plInner;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Bevel2;
    QLabel* Label3;
    TUrlLabel* ulSite;
    QLabel* Label4;
    TUrlLabel* ulMail;
    QFrame* Bevel1;
    QLabel* Label5;
    QPushButton* SpeedButton1;

    void FormShow();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* Event) override;
};

// The form object; start-up creates it after the entry dialog.
extern TFAbout* FAbout;

} // namespace keplo
