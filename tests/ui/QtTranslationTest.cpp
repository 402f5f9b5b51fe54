// Qt's own texts in Russian: the application installs Qt's Russian translation at its start
// (TApplication::Initialize, which this executable's main runs as the program does), so an
// edit box's context menu and the standard buttons read Russian whatever the locale. Where the
// file is missing, unreadable or no translation, or named by a relative folder (that is, one
// looked up from the current folder), nothing changes and the program starts as before.
#include "ProgramTestSupport.h"

#include "ui/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace keplo::test {
namespace {

// The texts of an edit box's context menu, without their accelerator marks and key names.
QStringList ContextMenuTexts() {
    QLineEdit Box(QStringLiteral("текст"));
    const std::unique_ptr<QMenu> Menu(Box.createStandardContextMenu());
    QStringList Texts;
    for (const QAction* Action : Menu->actions())
        if (!Action->isSeparator())
            Texts << Action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return Texts;
}

QStringList StandardButtonTexts() {
    QDialogButtonBox Box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QStringList Texts;
    for (QPushButton* Button :
         {Box.button(QDialogButtonBox::Ok), Box.button(QDialogButtonBox::Cancel)})
        Texts << Button->text().remove(QLatin1Char('&'));
    return Texts;
}

const QStringList RussianMenu = {"Отменить действие", "Повторить действие", "Вырезать",
                                 "Копировать",        "Вставить",           "Удалить",
                                 "Выделить всё"};
const QStringList EnglishMenu = {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};

QList<QTranslator*> InstalledTranslators() {
    return qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
}

TEST(QtTranslationTest, TheProgramsStartMakesQtsOwnTextsRussian) {
    ASSERT_TRUE(QFile::exists(QtTranslationsFolder() + '/' + QtTranslationFile))
        << "Qt's Russian translation is missing: scripts/install-deps.sh installs it "
           "(Debian's qt6-translations-l10n)";
    EXPECT_EQ(ContextMenuTexts(), RussianMenu);
    EXPECT_EQ(StandardButtonTexts(), QStringList({"OK", "Отмена"}));
}

// Without the translation the start installed: what a missing or useless file leaves.
class WithoutQtTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        Started = InstalledTranslators();
        for (QTranslator* T : Started) QCoreApplication::removeTranslator(T);
        ASSERT_EQ(ContextMenuTexts(), EnglishMenu);
    }
    void TearDown() override {
        for (QTranslator* T : InstalledTranslators())
            if (!Started.contains(T)) delete T;
        for (QTranslator* T : Started) QCoreApplication::installTranslator(T);
    }
    QString Path(const char* Name) const { return Folder.filePath(QString::fromUtf8(Name)); }

    QTemporaryDir Folder;
    QList<QTranslator*> Started;
};

TEST_F(WithoutQtTranslationTest, AMissingOrUselessFileChangesNothing) {
    const QString Real = QtTranslationsFolder() + '/' + QtTranslationFile;
    struct TCase {
        const char* Name;
        std::function<QString()> Folder; // made ready, then given to the loader
    };
    const TCase Cases[] = {
        {"no file", [&] { return Path("empty"); }},
        {"no such folder", [&] { return Path("nowhere"); }},
        {"a file that is no translation",
         [&] {
             QFile File(Path("garbage/qtbase_ru.qm"));
             EXPECT_TRUE(File.open(QIODevice::WriteOnly));
             File.write("not a translation, just bytes");
             return Path("garbage");
         }},
        {"a folder in the file's place",
         [&] {
             EXPECT_TRUE(QDir().mkpath(Path("folder/qtbase_ru.qm")));
             return Path("folder");
         }},
        {"an empty folder name (the current folder)", [] { return QString(); }},
        {"a relative folder, though it holds the file",
         [&] {
             EXPECT_TRUE(QFile::copy(Real, Path("relative/qtbase_ru.qm")));
             EXPECT_TRUE(QDir::setCurrent(Folder.path()));
             return QStringLiteral("relative");
         }},
    };
    for (const char* Sub : {"empty", "garbage", "relative"}) ASSERT_TRUE(QDir().mkpath(Path(Sub)));
    const QString Current = QDir::currentPath();
    for (const TCase& Case : Cases) {
        EXPECT_FALSE(LoadQtTranslation(*qApp, Case.Folder())) << Case.Name;
        EXPECT_EQ(InstalledTranslators(), Started) << Case.Name;
        EXPECT_EQ(ContextMenuTexts(), EnglishMenu) << Case.Name;
        QDir::setCurrent(Current);
    }

    // The same file in an absolute folder is taken: the cases above fail for their own reason.
    ASSERT_TRUE(LoadQtTranslation(*qApp, Path("relative")));
    EXPECT_EQ(ContextMenuTexts(), RussianMenu);
}

// The program itself, with Qt's translations in an empty folder (Qt's own configuration file
// beside the program says where they are): it starts, opens its database, shows no message
// and runs, as with the translation.
class MissingQtTranslationProgramTest : public TProgramTest {};

TEST_F(MissingQtTranslationProgramTest, TheProgramStartsAsBefore) {
    const QString Bin = Home.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(Bin + "/translations"));
    const QString Program = Bin + "/keplo_under_test";
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEPLO_PROGRAM_UNDER_TEST), Program));
    QFile Conf(Bin + "/qt.conf");
    ASSERT_TRUE(Conf.open(QIODevice::WriteOnly));
    Conf.write(("[Paths]\nPrefix=" + QLibraryInfo::path(QLibraryInfo::PrefixPath) +
                "\nPlugins=" + QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                "\nTranslations=" + Bin + "/translations\n")
                   .toUtf8());
    Conf.close();

    QProcess Started;
    Start(Started, Program);
    ASSERT_TRUE(WaitFor([&] { return Hwnd() != 0 || Started.state() == QProcess::NotRunning; }));
    EXPECT_EQ(Started.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(Database()));
    EXPECT_EQ(ReadLog(), QString());
    Stop(Started);
}

} // namespace
} // namespace keplo::test
