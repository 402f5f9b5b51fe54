/*
 * Checks how a window's normal rectangle is saved to and read back from the settings file: the
 * keys and their text, when a stored rectangle is used or ignored, how a rectangle is clamped onto
 * a screen, and how a form with a fixed width restores. An inner block closes a TRegIniFile before
 * another one reads what it wrote.
 */
#include "platform/FormPlacement.h"

#include "platform/RegIniFile.h"

#include "TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace keplo {
namespace {

using test::ReadFile;
using test::TConfigHome;

TEST(FormPlacement, WritesVersionPixelsPerInchAndTheNormalRectangleTwice) {
    TConfigHome Home;
    {
        TRegIniFile RegFile;
        // 417 wide and 473 high from (10,20) is stored as 10,20,427,493: right is 10+417, bottom
        // 20+473.
        SaveFormPlacement(RegFile, QRect(10, 20, 417, 473), 96, QSize(1024, 768));
    }
    TRegIniFile RegFile;
    EXPECT_EQ(RegFile.ReadInteger(QString(), "FormVersion", -1), 0);
    EXPECT_EQ(RegFile.ReadInteger(QString(), "PixelsPerInch", 0), 96);
    // Left, top, right, bottom; right and bottom just outside.
    EXPECT_EQ(RegFile.ReadString(QString(), "NormPos", QString()), "10,20,427,493");
    // The same text again, under a key named by the screen size passed in.
    EXPECT_EQ(RegFile.ReadString(QString(), "NormPos(1024x768)", QString()), "10,20,427,493");
}

TEST(FormPlacement, RestoresOnlyAtTheSamePixelsPerInch) {
    TConfigHome Home;
    TRegIniFile RegFile;
    SaveFormPlacement(RegFile, QRect(10, 20, 417, 473), 96, QSize(1024, 768));
    EXPECT_EQ(LoadFormPlacement(RegFile, 96, QSize(1024, 768)), QRect(10, 20, 417, 473));
    // Another pixels-per-inch value gives no rectangle at all, not a scaled one.
    EXPECT_EQ(LoadFormPlacement(RegFile, 120, QSize(1024, 768)), std::nullopt);
}

TEST(FormPlacement, PrefersThePositionOfThePresentScreenSize) {
    TConfigHome Home;
    TRegIniFile RegFile;
    RegFile.WriteInteger(QString(), "FormVersion", 0);
    RegFile.WriteInteger(QString(), "PixelsPerInch", 96);
    RegFile.WriteString(QString(), "NormPos", "1,2,101,202");
    RegFile.WriteString(QString(), "NormPos(800x600)", "5,6,105,206");
    // The key for 800x600 wins at that size; 1920x1080 has no key of its own, so the plain NormPos
    // is used. Right and bottom turn back into sizes: 105-5 is 100.
    EXPECT_EQ(LoadFormPlacement(RegFile, 96, QSize(800, 600)), QRect(5, 6, 100, 200));
    EXPECT_EQ(LoadFormPlacement(RegFile, 96, QSize(1920, 1080)), QRect(1, 2, 100, 200));
}

TEST(FormPlacement, IgnoresWhatIsNoPosition) {
    // Rejected in turn: empty, three or five fields, letters, right left of left, bottom equal to
    // top, and numbers with spaces.
    const char* Bad[] = {"",           "1,2,3",       "1,2,3,4,5", "a,b,c,d",
                         "10,10,5,20", "10,10,20,10", "1, 2, 3, 4"};
    for (const char* Text : Bad) {
        TConfigHome Home;
        TRegIniFile RegFile;
        RegFile.WriteInteger(QString(), "PixelsPerInch", 96);
        RegFile.WriteString(QString(), "NormPos", Text);
        EXPECT_EQ(LoadFormPlacement(RegFile, 96, QSize(800, 600)), std::nullopt) << Text;
    }
    TConfigHome Home;
    TRegIniFile RegFile;
    SaveFormPlacement(RegFile, QRect(0, 0, 10, 10), 96, QSize(800, 600));
    // A valid rectangle is ignored too once FormVersion no longer reads 0.
    RegFile.WriteInteger(QString(), "FormVersion", -1);
    EXPECT_EQ(LoadFormPlacement(RegFile, 96, QSize(800, 600)), std::nullopt);
}

struct TClampCase {
    QRect Window;
    QRect Expected;
};

TEST(FormPlacement, ClampsTheWindowOntoTheScreen) {
    const QRect Screen(0, 0, 1024, 768);
    const TClampCase Cases[] = {
        {QRect(10, 20, 417, 453), QRect(10, 20, 417, 453)},       // inside: unchanged
        {QRect(900, 20, 417, 453), QRect(607, 20, 417, 453)},     // off the right edge
        {QRect(10, 600, 417, 453), QRect(10, 315, 417, 453)},     // off the bottom
        {QRect(-50, -40, 417, 453), QRect(0, 0, 417, 453)},       // off the top left
        {QRect(3000, 3000, 417, 453), QRect(607, 315, 417, 453)}, // far away
        {QRect(10, 20, 417, 900), QRect(10, 0, 417, 768)},        // taller than the screen
        {QRect(10, 20, 2000, 453), QRect(0, 20, 2000, 453)},      // wider: at the left edge
    };
    // Off the right edge, 900+417 passes 1024, so x becomes 1024-417 = 607; off the bottom y
    // becomes 768-453 = 315. Too tall: height cut to 768, y set to 0. Too wide: width kept, x set
    // to 0.
    for (const TClampCase& C : Cases) EXPECT_EQ(ClampToScreen(C.Window, Screen), C.Expected);
    // A screen that does not start at 0 (the second monitor, a panel at the top).
    EXPECT_EQ(ClampToScreen(QRect(0, 0, 100, 100), QRect(1024, 30, 800, 570)),
              QRect(1024, 30, 100, 100));
}

// Copies the main form's size limits: width fixed at 417, height at least 453.
class TMainLikeForm : public QWidget {
public:
    TMainLikeForm() {
        setFixedWidth(417);
        setMinimumHeight(453);
        resize(417, 453);
    }
};

TEST(FormPlacement, AFormGetsBackItsPositionAndHeightButKeepsItsWidth) {
    TConfigHome Home;
    {
        TMainLikeForm Form;
        Form.move(30, 40);
        Form.resize(417, 500);
        SaveFormPlacement(Form);
    }
    {
        TRegIniFile RegFile;
        const QString Stored = RegFile.ReadString(QString(), "NormPos", QString());
        EXPECT_EQ(Stored, "30,40,447,540");
        // Someone widened the stored rectangle; the width stays fixed all the same.
        RegFile.WriteString(QString(), "NormPos", "30,40,600,540");
        // With the key for the present screen size gone, the restore reads the plain NormPos that
        // was just widened.
        RegFile.DeleteKey(QString(),
                          QStringLiteral("NormPos(%1x%2)")
                              .arg(QGuiApplication::primaryScreen()->virtualSize().width())
                              .arg(QGuiApplication::primaryScreen()->virtualSize().height()));
    }
    TMainLikeForm Restored;
    EXPECT_TRUE(RestoreFormPlacement(Restored));
    EXPECT_EQ(Restored.pos(), QPoint(30, 40));
    // The stored height of 500 comes back; the stored width of 570 gives way to the fixed 417.
    EXPECT_EQ(Restored.size(), QSize(417, 500));
}

TEST(FormPlacement, AFormStoredOffTheScreenComesBackOntoIt) {
    TConfigHome Home;
    QScreen* Screen = QGuiApplication::primaryScreen();
    ASSERT_NE(Screen, nullptr);
    const QRect Available = Screen->availableGeometry();
    {
        TRegIniFile RegFile;
        // Stored 500 pixels past the bottom right of the available area, at the screen's own
        // pixels per inch and size, so the rectangle is accepted and has to be clamped.
        SaveFormPlacement(RegFile,
                          QRect(Available.right() + 500, Available.bottom() + 500, 417, 470),
                          qRound(Screen->logicalDotsPerInch()), Screen->virtualSize());
    }
    TMainLikeForm Form;
    EXPECT_TRUE(RestoreFormPlacement(Form));
    EXPECT_TRUE(Available.contains(QRect(Form.pos(), Form.size()))) << Form.x() << "," << Form.y();
    EXPECT_EQ(Form.width(), 417);
}

TEST(FormPlacement, NothingIsRestoredFromAnotherPixelsPerInchOrAnEmptyKey) {
    TConfigHome Home;
    TMainLikeForm Form;
    Form.move(7, 8);
    EXPECT_FALSE(RestoreFormPlacement(Form));
    QScreen* Screen = QGuiApplication::primaryScreen();
    {
        TRegIniFile RegFile;
        // Saved at 24 more pixels per inch than the screen has, so the restore refuses it.
        SaveFormPlacement(RegFile, QRect(100, 100, 417, 470),
                          qRound(Screen->logicalDotsPerInch()) + 24, Screen->virtualSize());
    }
    EXPECT_FALSE(RestoreFormPlacement(Form));
    EXPECT_EQ(Form.pos(), QPoint(7, 8));
    // The form keeps its position and the 453 height it was built with.
    EXPECT_EQ(Form.height(), 453);
}

} // namespace
} // namespace keplo
