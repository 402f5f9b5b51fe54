#include "ui/UAbout.h"

#include "ui/Application.h"
#include "ui/DialogFont.h"
#include "ui/Glyphs.h"
#include "ui/Label.h"
#include "ui/UrlLabel.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace keplo {

TFAbout* FAbout = nullptr;

namespace {

const QColor Black(0x00, 0x00, 0x00);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor Lime(0x00, 0xFF, 0x00);
const QColor Aqua(0x00, 0xFF, 0xFF);
const QColor Yellow(0xFF, 0xFF, 0x00);

// The panel's width inside its 8-pixel margins: every line of text spans it.
constexpr int LineLeft = 8;
constexpr int LineWidth = 257;

void SetColour(QWidget& Widget, QPalette::ColorRole Role, const QColor& Colour) {
    QPalette Palette = Widget.palette();
    Palette.setColor(Role, Colour);
    Widget.setPalette(Palette);
}

QFont PixelFont(const QStringList& Families, int Pixels) {
    QFont Font;
    Font.setFamilies(Families);
    Font.setPixelSize(Pixels);
    return Font;
}

// The dialog font of the box, 11 pixels high.
QFont TextFont() {
    return PixelFont(DialogFontFamilies(), 11);
}

QLabel* TextLabel(QWidget* Parent, const char* Name, const QString& Text, const QColor& Colour,
                  int Top, int Height = 13) {
    auto* Label = new TLabel(Text, Parent);
    Label->setObjectName(QLatin1String(Name));
    Label->setFont(TextFont());
    SetColour(*Label, QPalette::WindowText, Colour);
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label->setGeometry(LineLeft, Top, LineWidth, Height);
    return Label;
}

QFrame* Bevel(QWidget* Parent, const char* Name, int Top) {
    auto* Line = new QFrame(Parent);
    Line->setObjectName(QLatin1String(Name));
    Line->setFrameShape(QFrame::HLine);
    Line->setFrameShadow(QFrame::Sunken);
    Line->setGeometry(LineLeft, Top, LineWidth, 2);
    return Line;
}

TUrlLabel* Link(QWidget* Parent, const char* Name, TUrlType Type, const QString& Address, int Top) {
    auto* Label = new TUrlLabel(Parent);
    Label->setObjectName(QLatin1String(Name));
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont Font = Label->font();
    Font.setPixelSize(11);
    Label->setFont(Font);
    // 13 high, or as high as a line of the font at hand, so that the underline under the
    // mouse (below the baseline) is not cut off.
    Font.setUnderline(true);
    const QFontMetrics Metrics(Font);
    const int LineHeight = std::max(Metrics.height(), Metrics.ascent() + Metrics.underlinePos() +
                                                          Metrics.lineWidth() + 1);
    Label->setGeometry(LineLeft, Top, LineWidth, std::max(13, LineHeight));
    Label->SetFontColor(Aqua);
    Label->SetInactiveColor(Aqua);
    Label->SetActiveColor(Yellow);
    Label->SetDetectMouse(true);
    Label->SetShowUrlHint(false);
    Label->SetURLType(Type);
    Label->SetURL(Address);
    Label->setText(Address);
    return Label;
}

} // namespace

TFAbout::TFAbout(QWidget* Owner) : TDialogForm(Owner) {
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    SetColour(*this, QPalette::Window, Black);

    plOuter = new QFrame(this);
    plOuter->setObjectName(QStringLiteral("plOuter"));
    plOuter->setGeometry(0, 0, 289, 217);
    plOuter->setAutoFillBackground(true);
    SetColour(*plOuter, QPalette::Window, Black);

    plInner = new QFrame(plOuter);
    plInner->setObjectName(QStringLiteral("plInner"));
    plInner->setGeometry(8, 8, 273, 201);
    plInner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    plInner->setAutoFillBackground(true);
    SetColour(*plInner, QPalette::Window, Black);

    // The picture lies under everything else of the panel, as it was made first.
    Image1 = new TLabel(plInner);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 105, 105);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(ProgramIcon().pixmap(32, 32));

    Label1 = new TLabel(QStringLiteral("Кепломан 1.20"), plInner);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont Title = PixelFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 19);
    Title.setBold(true);
    Title.setItalic(true);
    Title.setUnderline(true);
    Label1->setFont(Title);
    SetColour(*Label1, QPalette::WindowText, Lime);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setGeometry(40, 8, 225, 23);

    Label2 = TextLabel(plInner, "Label2", AboutNotice, White, 36);
    Label2->setGeometry(40, 36, 225, 13);
    Bevel2 = Bevel(plInner, "Bevel2", 56);
    Label3 = TextLabel(plInner, "Label3", QStringLiteral("Новые версии программы всегда на сайте:"),
                       White, 64);
    ulSite = Link(plInner, "ulSite", utCustom, AboutSiteUrl, 80);
    Label4 = TextLabel(plInner, "Label4",
                       QStringLiteral("Вопросы? Предложения? Пожелания? Пишите:"), White, 96);
    ulMail = Link(plInner, "ulMail", utMail, AboutMailAddress, 112);
    Bevel1 = Bevel(plInner, "Bevel1", 128);
    Label5 =
        TextLabel(plInner, "Label5",
                  QStringLiteral("Спасибо, что Вы используете программу Кепломан!"), Lime, 136, 28);
    Label5->setWordWrap(true);
    // 28 high, or as high as its two lines are in the font at hand, so that the second line
    // is not cut off above the button.
    Label5->resize(LineWidth, std::max(28, Label5->heightForWidth(LineWidth)));

    SpeedButton1 = new QPushButton(QStringLiteral("ОК"), plInner);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(LineLeft, 171, LineWidth, 22);
    SpeedButton1->setFlat(true);
    QFont Bold = TextFont();
    Bold.setBold(true);
    SpeedButton1->setFont(Bold);
    SetColour(*SpeedButton1, QPalette::ButtonText, White);
    SpeedButton1->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: black; border: none; }"
                       "QPushButton:hover { border: 1px solid gray; }"));
    // A speed button never takes the focus.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoDefault(false);

    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { Guarded([this] { SpeedButton1Click(); }); });
    resize(plOuter->size());
    if (!FAbout) FAbout = this;
}

TFAbout::~TFAbout() {
    if (FAbout == this) FAbout = nullptr;
}

void TFAbout::showEvent(QShowEvent* Event) {
    FormShow();
    TDialogForm::showEvent(Event);
}

void TFAbout::FormShow() {
    // The box is as large as its outer panel, whatever size it was given.
    setFixedSize(plOuter->width(), plOuter->height());
}

void TFAbout::SpeedButton1Click() {
    // Closing a modal window by hand gives Cancel, as the close box would.
    done(mrCancel);
}

} // namespace keplo
