// The password generator: its form, passwords from the chosen groups checked against the run
// time's generator rule worked out here for a known seed, the length's spin edit, the
// message for no group, the copy, help, and choices kept between openings.
#include "UiTestSupport.h"

#include "base/Random.h"
#include "ui/UGen.h"

#include <QCheckBox>
#include <QGroupBox>

#include <array>
#include <cstdint>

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

// The password the generator must build from Seed: seed := seed * 134775813 + 1 mod 2^32,
// a byte is the upper 32 bits of 256 * seed, kept when it is a character of a chosen group.
QString ExpectedPassword(std::uint32_t Seed, const std::array<bool, 6>& Chosen, int Length) {
    QString Allowed;
    for (int G = 0; G < 6; ++G)
        if (Chosen[G]) Allowed += GroupCharacters[G];
    QString Result;
    std::uint64_t S = Seed;
    while (Result.size() < Length) {
        S = (S * 134775813ULL + 1ULL) % (1ULL << 32);
        const auto Byte = static_cast<char>((S * 256ULL) >> 32);
        const QString Character = QString::fromUtf8(Cp1251ToUtf8(std::string(1, Byte)));
        if (Allowed.contains(Character)) Result += Character;
    }
    return Result;
}

class GeneratorTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        OldClock = InstallSeedClock([this] {
            ++ClockReads;
            return Seed;
        });
        Gen = std::make_unique<TFGen>();
    }
    void TearDown() override {
        Gen.reset();
        InstallSeedClock(std::move(OldClock));
        TUiTest::TearDown();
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

    std::uint32_t Seed = 0;
    int ClockReads = 0;
    std::unique_ptr<TFGen> Gen;

private:
    TSeedClock OldClock;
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

TEST_F(GeneratorTest, ThePasswordFollowsTheRunTimeGeneratorFromTheClocksSeed) {
    struct TCase {
        std::uint32_t Seed;
        std::array<bool, 6> Chosen;
        int Length;
    };
    const TCase Cases[] = {
        {1, {false, false, true, false, false, false}, 5},
        {0, {true, true, true, false, false, false}, 10},
        {0xDEADBEEF, {true, true, true, true, true, true}, 255},
        {42, {false, false, false, true, true, false}, 40},
        {7, {false, false, false, false, false, true}, 100},
        {123456789, {true, false, false, false, false, true}, 12},
        {0xFFFFFFFF, {false, true, false, false, true, false}, 64},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Seed);
        Seed = Case.Seed;
        Choose(Case.Chosen);
        Gen->seLen->setValue(Case.Length);
        const QString Password = Create();
        EXPECT_EQ(Password, ExpectedPassword(Case.Seed, Case.Chosen, Case.Length));
        EXPECT_EQ(Password.size(), Case.Length);
    }
    EXPECT_TRUE(Messages.empty());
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
    for (const TCase& Case : Cases) {
        Choose(Case.Chosen);
        Gen->seLen->setValue(255);
        for (std::uint32_t S = 1; S <= 20; ++S) {
            Seed = S * 2654435761u;
            const QString Password = Create();
            ASSERT_EQ(Password.size(), 255);
            QString Allowed;
            for (int G = 0; G < 6; ++G)
                if (Case.Chosen[G]) Allowed += GroupCharacters[G];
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
    // Every one of the 24 special characters can come up.
    Choose({false, false, false, false, false, true});
    QString Seen;
    for (std::uint32_t S = 1; S <= 8; ++S) {
        Seed = S;
        Seen += Create();
    }
    for (QChar C : GroupCharacters[5]) EXPECT_TRUE(Seen.contains(C)) << QString(C).toStdString();
}

TEST_F(GeneratorTest, EveryPressSeedsAnewFromTheClock) {
    Choose({true, true, true, false, false, false});
    Seed = 1000;
    const QString First = Create();
    EXPECT_EQ(ClockReads, 1);
    const QString Again = Create();
    EXPECT_EQ(ClockReads, 2);
    EXPECT_EQ(Again, First); // the same seed, the same password
    Seed = 1001;
    EXPECT_NE(Create(), First);
    // Whatever the generator's seed was before, the clock's seed decides.
    RunTimeRandom().RandSeed = 0;
    Seed = 1000;
    EXPECT_EQ(Create(), First);
    EXPECT_EQ(ClockReads, 4);
}

TEST_F(GeneratorTest, WithNoGroupChosenItSaysSoAndKeepsTheLastPassword) {
    Choose({false, false, true, false, false, false});
    Seed = 5;
    const QString Last = Create();
    Choose({false, false, false, false, false, false});
    ClockReads = 0;
    EXPECT_EQ(Create(), Last);
    EXPECT_EQ(ClockReads, 1); // seeded before anything else
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Выберите хотя бы одну допустимую группу символов!");
    EXPECT_EQ(Messages[0].Caption, "Кепломан");
    EXPECT_EQ(Messages[0].Type, mtError);
    EXPECT_EQ(Messages[0].Buttons, mbOK);
    EXPECT_EQ(Messages[0].Owner, Gen.get());
}

TEST_F(GeneratorTest, TheLengthStaysWithinFiveTo255WhenTheUserLeavesIt) {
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
    Seed = 99;
    const QString Password = Create();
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
        Seed = 3;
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
    EXPECT_EQ(Password, ExpectedPassword(3, {false, false, false, true, false, false}, 7));
    EXPECT_EQ(HelpRecord->Contexts, std::vector<int>{90});
}

} // namespace
} // namespace keplo::test
