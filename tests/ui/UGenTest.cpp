// The password generator: its form, passwords made of exactly the random bytes that belong to
// the chosen groups (on a fed source), different passwords from the system's source with the
// clock held still, a failing source, the length's spin edit, the message for no group, the
// copy, help, and choices kept between openings.
#include "UiTestSupport.h"

#include "base/Random.h"
#include "base/SecureRandom.h"
#include "ui/UGen.h"

#include <QCheckBox>
#include <QGroupBox>

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace keplo::test {
namespace {

// The groups as the user sees them, written out in full.
const std::array<QString, 6> GroupCharacters = {
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
    QStringLiteral("0123456789"),
    QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"),
    QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя"),
    QStringLiteral("!#$%&'()*+,-./:<>?@\\^`|~"),
};

// A random source that gives the bytes the test fed it, in order; it fails when asked for
// more than it holds, or always once Broken is set.
class TFedRandom final : public TSecureRandom {
public:
    void Fill(std::span<std::uint8_t> Bytes) override {
        ++Fills;
        if (Broken) throw ESecureRandom("Системный источник случайных чисел недоступен");
        if (Bytes.size() > Fed.size()) throw ESecureRandom("fed bytes used up");
        for (std::uint8_t& B : Bytes) {
            B = Fed.front();
            Fed.pop_front();
        }
    }
    void Feed(const std::vector<std::uint8_t>& Bytes) {
        Fed.insert(Fed.end(), Bytes.begin(), Bytes.end());
    }
    // Every byte value once, from 0 to 255, Times times over.
    void FeedEveryByte(int Times = 1) {
        for (int T = 0; T < Times; ++T)
            for (int B = 0; B < 256; ++B) Fed.push_back(static_cast<std::uint8_t>(B));
    }

    std::deque<std::uint8_t> Fed;
    int Fills = 0;
    bool Broken = false;
};

// The characters of the chosen groups among the bytes, in their order: what the generator
// must make of them.
QString ChosenOf(const std::vector<std::uint8_t>& Bytes, const std::array<bool, 6>& Chosen) {
    QString Allowed;
    for (int G = 0; G < 6; ++G)
        if (Chosen[G]) Allowed += GroupCharacters[G];
    QString Result;
    for (const std::uint8_t B : Bytes) {
        const QString Character =
            QString::fromUtf8(Cp1251ToUtf8(std::string(1, static_cast<char>(B))));
        if (Allowed.contains(Character)) Result += Character;
    }
    return Result;
}

class GeneratorTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // The clock stands still and counts its readings: the generator must not need it.
        OldClock = InstallSeedClock([this] {
            ++ClockReads;
            return 12345u;
        });
        auto Source = std::make_unique<TFedRandom>();
        Fed = Source.get();
        OldSource = InstallSecureRandom(std::move(Source));
        Gen = std::make_unique<TFGen>();
    }
    void TearDown() override {
        Gen.reset();
        InstallSecureRandom(std::move(OldSource));
        InstallSeedClock(std::move(OldClock));
        TUiTest::TearDown();
    }
    // The system's source in place of the fed one.
    void UseSystemRandom() {
        Fed = nullptr;
        InstallSecureRandom(std::make_unique<TSystemRandom>());
    }
    void Choose(const std::array<bool, 6>& Chosen) {
        const auto Boxes = Gen->GroupBoxes();
        for (int G = 0; G < 6; ++G) Boxes[G]->setChecked(Chosen[G]);
    }
    QString Create() {
        QTest::mouseClick(Gen->bbCreate, Qt::LeftButton);
        return Gen->edPassword->text();
    }
    QLineEdit* LengthText() const { return Gen->seLen->findChild<QLineEdit*>(); }

    TFedRandom* Fed = nullptr;
    int ClockReads = 0;
    std::unique_ptr<TFGen> Gen;

private:
    TSeedClock OldClock;
    std::unique_ptr<TSecureRandom> OldSource;
};

TEST_F(GeneratorTest, TheFormStartsWithNoGroupAndLengthTen) {
    EXPECT_EQ(Gen->objectName(), "FGen");
    EXPECT_EQ(FGen, Gen.get());
    EXPECT_EQ(Gen->windowTitle(), "Генератор паролей");
    EXPECT_EQ(Gen->size(), QSize(342, 201));
    EXPECT_EQ(Gen->GroupBox1->title(), "Допустимые символы");
    const char* Names[] = {"cbCapLat", "cbStrLat", "cbDig", "cbCapRus", "cbStrRus", "cbSpec"};
    const char* Captions[] = {
        "Заглавные латинские (A...Z)", "Строчные латинские (a...z)", "Цифры (0...9)",
        "Заглавные русские (А...Я)",   "Строчные русские (а...я)",   "Специальные (!, @, #, ...)"};
    const auto Boxes = Gen->GroupBoxes();
    for (int G = 0; G < 6; ++G) {
        EXPECT_EQ(Boxes[G], Gen->findChild<QCheckBox*>(Names[G]));
        EXPECT_EQ(Boxes[G]->parentWidget(), Gen->GroupBox1);
        EXPECT_EQ(Boxes[G]->text(), QString::fromUtf8(Captions[G]));
        EXPECT_FALSE(Boxes[G]->isChecked());
        if (G > 0) {
            EXPECT_GT(Boxes[G]->y(), Boxes[G - 1]->y()); // one under the other
        }
    }
    EXPECT_EQ(Gen->lbPwdLen->text(), "Длина пароля:");
    // The label shows its whole text, and the spin edit stands right of it.
    EXPECT_GE(Gen->lbPwdLen->width(), Gen->lbPwdLen->sizeHint().width());
    EXPECT_GE(Gen->lbPwdLen->width(), 85);
    EXPECT_GT(Gen->seLen->x(), Gen->lbPwdLen->geometry().right());
    EXPECT_LE(Gen->seLen->geometry().right(), Gen->GroupBox1->geometry().right());
    EXPECT_EQ(Gen->seLen->minimum(), 5);
    EXPECT_EQ(Gen->seLen->maximum(), 255);
    EXPECT_EQ(Gen->seLen->Value(), 10);
    EXPECT_TRUE(Gen->edPassword->isReadOnly());
    EXPECT_EQ(Gen->edPassword->width(), 225);
    EXPECT_EQ(Gen->edPassword->font().family(), "Courier New");
    EXPECT_TRUE(Gen->edPassword->font().bold());
    EXPECT_EQ(Gen->edPassword->font().pixelSize(), 13);
    EXPECT_TRUE(Gen->edPassword->text().isEmpty());
    // The buttons in a column at the right: OK, Справка, Создать, В буфер.
    const std::pair<QPushButton*, const char*> Buttons[] = {{Gen->bbOk, "OK"},
                                                            {Gen->bbHelp, "Справка"},
                                                            {Gen->bbCreate, "Создать"},
                                                            {Gen->bbCopy, "В буфер"}};
    for (std::size_t B = 0; B < std::size(Buttons); ++B) {
        EXPECT_EQ(Buttons[B].first->text(), QString::fromUtf8(Buttons[B].second));
        EXPECT_EQ(Buttons[B].first->x(), Gen->bbOk->x());
        EXPECT_GT(Buttons[B].first->x(), Gen->GroupBox1->geometry().right());
        if (B > 0) {
            EXPECT_GT(Buttons[B].first->y(), Buttons[B - 1].first->y());
        }
    }
    EXPECT_TRUE(Gen->bbOk->isDefault());
}

TEST_F(GeneratorTest, ThePasswordIsTheFedBytesOfTheChosenGroupsInTheirOrder) {
    struct TCase {
        const char* Name;
        std::vector<std::uint8_t> Bytes; // the fed bytes, ending with the password's last
        std::array<bool, 6> Chosen;
        int Length;
    };
    const TCase Cases[] = {
        {"digits among letters",
         {'a', '1', 'B', '2', '3', 0xC0, '4', ' ', '5'},
         {false, false, true, false, false, false},
         5},
        {"Latin and digits",
         {'x', '"', 'Y', ';', '7', 'q', 'W', '=', 'e', 'r', 't', 'Z', 0xA8, '0', 0x00, 'k'},
         {true, true, true, false, false, false},
         11},
        // Ё (A8) and ё (B8) lie outside the Cyrillic groups.
        {"Cyrillic only",
         {0xA8, 0xC0, 'A', 0xDF, 0xB8, 0xE0, 0xFF, 0x7F, 0xD5, 0xF0},
         {false, false, false, true, true, false},
         6},
        {"specials only",
         {'!', '"', '#', ' ', ';', '=', '[', ']', '{', '}', '_', '~', '\\', '`', '|', '@'},
         {false, false, false, false, false, true},
         7},
        {"capitals and specials",
         {'A', '!', 'a', 'Z', '?', '9', '^'},
         {true, false, false, false, false, true},
         5},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Choose(Case.Chosen);
        Gen->seLen->setValue(Case.Length);
        Fed->Feed(Case.Bytes);
        // Bytes fed beyond the password's last character are never drawn.
        Fed->Feed({'A', 'a', '0', 0xC0, 0xE0, '!'});
        const QString Password = Create();
        EXPECT_EQ(Password, ChosenOf(Case.Bytes, Case.Chosen));
        EXPECT_EQ(Password.size(), Case.Length);
        EXPECT_EQ(Fed->Fed.size(), 6u);
        Fed->Fed.clear();
    }
    // All groups, 255 characters: every byte value fed in turn.
    Choose({true, true, true, true, true, true});
    Gen->seLen->setValue(255);
    std::vector<std::uint8_t> Bytes;
    for (int T = 0; T < 2; ++T)
        for (int B = 0; B < 256; ++B) Bytes.push_back(static_cast<std::uint8_t>(B));
    Fed->Feed(Bytes);
    const QString Password = Create();
    EXPECT_EQ(Password.size(), 255);
    EXPECT_EQ(Password, ChosenOf(Bytes, {true, true, true, true, true, true}).left(255));
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ClockReads, 0);
}

TEST_F(GeneratorTest, OnlyCharactersOfTheChosenGroupsOccur) {
    struct TCase {
        std::array<bool, 6> Chosen;
        QString Never; // characters outside the groups that must not come up
    };
    const TCase Cases[] = {
        {{false, false, true, false, false, false}, "abcXYZ!"},
        {{false, false, false, true, true, false}, "ЁёAz0"},
        {{false, false, false, false, false, true}, " \";=[]{}_Aa0"},
    };
    // Every byte value fed: exactly the groups' characters come up, each once.
    for (const TCase& Case : Cases) {
        Choose(Case.Chosen);
        QString Allowed;
        for (int G = 0; G < 6; ++G)
            if (Case.Chosen[G]) Allowed += GroupCharacters[G];
        Gen->seLen->setValue(static_cast<int>(Allowed.size()));
        Fed->FeedEveryByte();
        EXPECT_EQ(Create(), Allowed);
        Fed->Fed.clear();
    }
    UseSystemRandom();
    for (const TCase& Case : Cases) {
        Choose(Case.Chosen);
        Gen->seLen->setValue(255);
        QString Allowed;
        for (int G = 0; G < 6; ++G)
            if (Case.Chosen[G]) Allowed += GroupCharacters[G];
        for (int Round = 0; Round < 20; ++Round) {
            const QString Password = Create();
            ASSERT_EQ(Password.size(), 255);
            for (QChar C : Password) {
                EXPECT_TRUE(Allowed.contains(C)) << QString(C).toStdString();
                EXPECT_FALSE(Case.Never.contains(C)) << QString(C).toStdString();
            }
            // The Cyrillic letters lie between C0 and FF of the code page.
            if (Case.Chosen[3]) {
                for (unsigned char B : Cp(Password.toUtf8().constData())) EXPECT_GE(B, 0xC0);
            }
        }
    }
}

TEST_F(GeneratorTest, WithTheClockHeldStillTwoPressesGiveDifferentPasswords) {
    UseSystemRandom();
    Choose({true, true, true, true, true, true});
    std::vector<QString> Passwords;
    for (int Press = 0; Press < 3; ++Press) Passwords.push_back(Create());
    // Ten characters of 150: two alike by chance would take about 10^21 presses.
    EXPECT_NE(Passwords[0], Passwords[1]);
    EXPECT_NE(Passwords[1], Passwords[2]);
    EXPECT_NE(Passwords[0], Passwords[2]);
    for (const QString& P : Passwords) EXPECT_EQ(P.size(), 10);
    // No clock is read, so none can decide the password.
    EXPECT_EQ(ClockReads, 0);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(GeneratorTest, AFailingSourceIsReportedAndTheLastPasswordStays) {
    Choose({false, false, true, false, false, false});
    Gen->seLen->setValue(5);
    Fed->Feed({'1', '2', '3', '4', '5'});
    const QString Last = Create();
    ASSERT_EQ(Last, "12345");
    // The source breaks at once, or after it has given part of the password.
    for (const bool Partly : {false, true}) {
        SCOPED_TRACE(Partly);
        Messages.clear();
        Fed->Broken = !Partly;
        if (Partly) Fed->Feed({'9', '8', '7', '6', 'x'}); // then used up
        EXPECT_EQ(Create(), Last);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_TRUE(Messages[0].Text.startsWith(
            "Не удалось получить случайные числа от системы, пароль не создан."))
            << Messages[0].Text.toStdString();
        EXPECT_EQ(Messages[0].Caption, "Кепломан");
        EXPECT_EQ(Messages[0].Type, mtError);
        EXPECT_EQ(Messages[0].Buttons, mbOK);
        EXPECT_EQ(Messages[0].Owner, Gen.get());
    }
    // Once the source works again, so does the generator.
    Fed->Broken = false;
    Fed->Fed.clear();
    Fed->Feed({'7', '7', '0', '0', '1'});
    EXPECT_EQ(Create(), "77001");
    EXPECT_EQ(ClockReads, 0);
}

TEST_F(GeneratorTest, WithNoGroupChosenItSaysSoAndKeepsTheLastPassword) {
    Choose({false, false, true, false, false, false});
    Gen->seLen->setValue(5);
    Fed->Feed({'5', '0', '5', '0', '5'});
    const QString Last = Create();
    Choose({false, false, false, false, false, false});
    const int Fills = Fed->Fills;
    EXPECT_EQ(Create(), Last);
    EXPECT_EQ(Fed->Fills, Fills); // nothing drawn
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Выберите хотя бы одну допустимую группу символов!");
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Type, mtError);
    EXPECT_EQ(Messages[0].Buttons, mbOK);
    EXPECT_EQ(Messages[0].Owner, Gen.get());
}

TEST_F(GeneratorTest, TheLengthStaysWithinFiveTo255WhenTheUserLeavesIt) {
    UseSystemRandom();
    Choose({false, false, true, false, false, false});
    struct TCase {
        QString Typed;
        int Value;
    };
    const TCase Cases[] = {{"3", 5}, {"300", 255}, {"", 5}, {"42", 42}, {"0", 5}, {"255", 255}};
    ModalAnswers.push_back([&](QDialog& Dialog) {
        // Leaving the spin edit needs a window that has the focus.
        Dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(Case.Typed.toStdString());
            Gen->seLen->setFocus();
            LengthText()->selectAll();
            LengthText()->del();
            TypeText(LengthText(), Case.Typed);
            EXPECT_EQ(Gen->seLen->text(), Case.Typed);
            // While the text stands, its value reads within the range.
            EXPECT_EQ(Gen->seLen->Value(), Case.Value);
            // Pressing Create leaves the spin edit, which clamps its text.
            EXPECT_EQ(Create().size(), Case.Value);
            EXPECT_EQ(Gen->seLen->text(), QString::number(Case.Value));
            EXPECT_EQ(Gen->seLen->value(), Case.Value);
        }
        // Only digits can be typed.
        LengthText()->selectAll();
        TypeText(LengthText(), "1x2-");
        EXPECT_EQ(Gen->seLen->text(), "12");
        // A value set is clamped as well.
        Gen->seLen->setValue(1000);
        EXPECT_EQ(Gen->seLen->Value(), 255);
        Gen->seLen->setValue(1);
        EXPECT_EQ(Gen->seLen->Value(), 5);
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(ShowModal(*Gen), mrOk);
}

TEST_F(GeneratorTest, CopyPutsTheWholePasswordOnTheClipboardAsASecret) {
    QTest::mouseClick(Gen->bbCopy, Qt::LeftButton);
    EXPECT_EQ(ClipboardRecord->Copies, 0); // nothing yet to copy
    Choose({true, false, false, false, false, true});
    Fed->Feed({'Q', 'w', '!', '#', 'E', 'R', 'T', 'Y', 'u', '~', '-', 'Z'});
    const QString Password = Create();
    EXPECT_EQ(Password, "Q!#ERTY~-Z");
    QTest::mouseClick(Gen->bbCopy, Qt::LeftButton);
    EXPECT_EQ(ClipboardRecord->Copies, 1);
    EXPECT_EQ(ClipboardRecord->Text, Password);
    EXPECT_TRUE(ClipboardRecord->Secret);
    EXPECT_EQ(Gen->edPassword->selectedText(), Password);
}

TEST_F(GeneratorTest, ChoicesAndThePasswordStayBetweenOpenings) {
    QString Password;
    ModalAnswers.push_back([&](QDialog& Dialog) {
        Gen->cbCapRus->setChecked(true);
        Gen->seLen->setValue(7);
        Fed->FeedEveryByte();
        Click(Dialog, "bbCreate");
        Password = Gen->edPassword->text();
        Click(Dialog, "bbOk");
    });
    EXPECT_EQ(ShowModal(*Gen), mrOk);
    ModalAnswers.push_back([&](QDialog& Dialog) {
        EXPECT_TRUE(Gen->cbCapRus->isChecked());
        EXPECT_FALSE(Gen->cbDig->isChecked());
        EXPECT_EQ(Gen->seLen->Value(), 7);
        EXPECT_EQ(Gen->edPassword->text(), Password);
        Click(Dialog, "bbHelp");
        EXPECT_TRUE(Dialog.isVisible());
        Dialog.close();
    });
    EXPECT_EQ(ShowModal(*Gen), mrCancel);
    EXPECT_EQ(Password, "АБВГДЕЖ");
    EXPECT_EQ(HelpRecord->Contexts, std::vector<int>{90});
}

} // namespace
} // namespace keplo::test
