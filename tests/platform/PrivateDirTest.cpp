/*
 * Drives EnsurePrivateDir, PrivateRuntimeDir and PrivateTempDir against the real filesystem and
 * checks the resulting modes with lstat. TEnv sets or unsets one environment variable for a scope
 * and restores it afterwards. Through it the tests steer PrivateRuntimeDir. It should use
 * XDG_RUNTIME_DIR when that folder is private, then TMPDIR/keplo-runtime-<uid>, then
 * XDG_CACHE_HOME/keplo/runtime, and otherwise return nothing. Symlinks, plain files, relative
 * paths and other users' folders are always refused, and folders that are not ours are never
 * changed.
 */
#include "platform/PrivateDir.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace keplo {
namespace {

// lstat rather than stat, so a symlink reports its own mode and not its target's; a failed call
// gives 0, a mode no folder made here should have.
mode_t ModeOf(const QString& Path) {
    struct stat St {};
    if (::lstat(QFile::encodeName(Path).constData(), &St) != 0) return 0;
    // The mask keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file type, so a private folder compares equal to 0700.
    return St.st_mode & 07777;
}

// Sets (or, given nothing, removes) an environment variable for one test.
class TEnv {
public:
    // Had is recorded apart from Old because an unset variable and an empty one both give an empty
    // qgetenv; the destructor needs Had to put back the right one.
    TEnv(const char* Name, const std::optional<QByteArray>& Value)
        : Name(Name), Had(qEnvironmentVariableIsSet(Name)), Old(qgetenv(Name)) {
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
    }
    ~TEnv() {
        if (Had)
            qputenv(Name, Old);
        else
            qunsetenv(Name);
    }
    // A copy would make two destructors each restore the same variable.
    TEnv(const TEnv&) = delete;
    TEnv& operator=(const TEnv&) = delete;

private:
    // Only the pointer is kept, so Name must outlive the object; every caller here passes a string
    // literal.
    const char* Name;
    bool Had;
    QByteArray Old;
};

TEST(PrivateDir, MakesAFolderOnlyWeMayEnter) {
    QTemporaryDir Base;
    const QString Path = Base.path() + "/mine";
    EXPECT_TRUE(EnsurePrivateDir(Path));
    EXPECT_EQ(ModeOf(Path), 0700u);
    EXPECT_TRUE(EnsurePrivateDir(Path)) << "an existing private folder is fine";
    // Opening our own folder to 0755 simulates one left open; the next call must narrow it back to
    // 0700 rather than refuse it.
    ASSERT_EQ(::chmod(QFile::encodeName(Path).constData(), 0755), 0);
    EXPECT_TRUE(EnsurePrivateDir(Path));
    EXPECT_EQ(ModeOf(Path), 0700u) << "one of ours gets closed";
}

TEST(PrivateDir, RefusesLinksFilesAndRelativePaths) {
    QTemporaryDir Base;
    const QString Target = Base.path() + "/target";
    ASSERT_TRUE(QDir().mkdir(Target));
    const QString Link = Base.path() + "/link";
    ASSERT_EQ(::symlink(QFile::encodeName(Target).constData(), QFile::encodeName(Link).constData()),
              0);
    // The link leads to a real folder, yet it is refused as a link.
    EXPECT_FALSE(EnsurePrivateDir(Link));
    test::WriteFile(Base.path() + "/file", "x");
    EXPECT_FALSE(EnsurePrivateDir(Base.path() + "/file"));
    EXPECT_FALSE(EnsurePrivateDir("relative/folder"));
    EXPECT_FALSE(EnsurePrivateDir(QString()));
}

TEST(PrivateDir, RefusesAFolderOfAnotherUser) {
    // Giving a folder to another uid needs root, so other runs skip.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    QTemporaryDir Base;
    const QString Path = Base.path() + "/theirs";
    ASSERT_TRUE(QDir().mkdir(Path));
    // 65534 is used only as a uid and gid other than our own.
    ASSERT_EQ(::chown(QFile::encodeName(Path).constData(), 65534, 65534), 0);
    EXPECT_FALSE(EnsurePrivateDir(Path));
}

TEST(PrivateDir, TheRuntimeFolderIsTheSessionsWhenItIsPrivate) {
    QTemporaryDir Session; // 0700
    {
        TEnv Runtime("XDG_RUNTIME_DIR", Session.path().toLocal8Bit());
        // A private session folder is returned as it is, with no subfolder added.
        EXPECT_EQ(PrivateRuntimeDir(), Session.path());
    }
    QTemporaryDir Tmp;
    TEnv TmpDir("TMPDIR", Tmp.path().toLocal8Bit());
    // The fallback name joins TMPDIR, "/keplo-runtime-" and the effective uid; uid 1000 gives
    // "<tmp>/keplo-runtime-1000".
    const QString Own = Tmp.path() + "/keplo-runtime-" + QString::number(::geteuid());
    {
        // At 0755 the session folder is no longer private, so it is passed over.
        ASSERT_EQ(::chmod(QFile::encodeName(Session.path()).constData(), 0755), 0);
        TEnv Runtime("XDG_RUNTIME_DIR", Session.path().toLocal8Bit());
        EXPECT_EQ(PrivateRuntimeDir(), Own) << "an open session folder is not used";
        EXPECT_EQ(ModeOf(Session.path()), 0755u) << "nor changed: it is not ours to change";
    }
    {
        // A relative XDG_RUNTIME_DIR is passed over just like an open one.
        TEnv Runtime("XDG_RUNTIME_DIR", QByteArray("relative"));
        EXPECT_EQ(PrivateRuntimeDir(), Own);
    }
    TEnv NoRuntime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(PrivateRuntimeDir(), Own);
    // The fallback folder is created closed to everyone but us.
    EXPECT_EQ(ModeOf(Own), 0700u);
}

// Anyone may take a name in the shared temporary folder first. The lock and the wake-up socket
// then go to the user's cache folder: never through another user's folder or a link, and
// never nowhere while a folder of ours can be had.
class RuntimeFallback : public ::testing::Test {
protected:
    // The same name the runtime fallback takes under TMPDIR; each test below fills it with
    // something that must not be used.
    QString Taken() const { return Tmp.path() + "/keplo-runtime-" + QString::number(::geteuid()); }
    QByteArray NativeTaken() const { return QFile::encodeName(Taken()); }
    QString Fallback() const { return Cache.path() + "/keplo/runtime"; }

    // With the temporary folder's name taken, the cache folder serves; with its name taken as
    // well, no folder can be had.
    void ExpectTheCacheAndThenNone() {
        EXPECT_EQ(PrivateRuntimeDir(), Fallback());
        EXPECT_EQ(ModeOf(Fallback()), 0700u);
        EXPECT_EQ(PrivateRuntimeDir(), Fallback()) << "every start takes the same folder";
        // Removing the cache folder and writing a file at its path leaves nowhere to create
        // keplo/runtime, so the last call must return an empty string.
        ASSERT_TRUE(QDir(Cache.path()).removeRecursively());
        test::WriteFile(Cache.path(), "x");
        EXPECT_EQ(PrivateRuntimeDir(), QString());
    }

    // Members are built in order and destroyed in reverse, so the folders exist before the TEnv
    // members read their paths, and the environment is restored before the folders are removed.
    QTemporaryDir Tmp, Cache, Elsewhere;
    // With no runtime folder, PrivateRuntimeDir goes straight to the name under TMPDIR.
    TEnv NoRuntime{"XDG_RUNTIME_DIR", std::nullopt};
    TEnv TmpDir{"TMPDIR", Tmp.path().toLocal8Bit()};
    TEnv CacheHome{"XDG_CACHE_HOME", Cache.path().toLocal8Bit()};
};

TEST_F(RuntimeFallback, AnotherUsersFolder) {
    ASSERT_TRUE(QDir().mkdir(Taken()));
    ASSERT_EQ(::chmod(NativeTaken().constData(), 0777), 0);
    // chown fails without root, so the scene cannot be built and the test skips.
    if (::chown(NativeTaken().constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a folder to another user (needs root)";
    ExpectTheCacheAndThenNone();
    EXPECT_EQ(ModeOf(Taken()), 0777u) << "the other user's folder is left as it was";
}

TEST_F(RuntimeFallback, APlainFile) {
    test::WriteFile(Taken(), "x");
    ExpectTheCacheAndThenNone();
}

TEST_F(RuntimeFallback, ALinkEvenToAFolderOfOurs) {
    // Elsewhere is our own private folder, yet the link to it is still refused.
    ASSERT_EQ(::symlink(QFile::encodeName(Elsewhere.path()).constData(), NativeTaken().constData()),
              0);
    ExpectTheCacheAndThenNone();
    EXPECT_TRUE(QDir(Elsewhere.path()).isEmpty()) << "nothing goes through the link";
}

TEST(PrivateDir, TheTemporaryFolderIsOursInTheSystemsTemporaryFolder) {
    QTemporaryDir Tmp;
    TEnv TmpDir("TMPDIR", Tmp.path().toLocal8Bit());
    // The temporary folder uses "keplo-" plus the uid, a name apart from the runtime folder's
    // "keplo-runtime-".
    const QString Own = Tmp.path() + "/keplo-" + QString::number(::geteuid());
    EXPECT_EQ(PrivateTempDir(), Own);
    EXPECT_EQ(ModeOf(Own), 0700u);
    // Someone took the name first with a link of theirs: we go elsewhere, never through it.
    ASSERT_TRUE(QDir(Own).removeRecursively());
    QTemporaryDir Elsewhere;
    ASSERT_EQ(::symlink(QFile::encodeName(Elsewhere.path()).constData(),
                        QFile::encodeName(Own).constData()),
              0);
    const QString Fallback = PrivateTempDir();
    EXPECT_NE(Fallback, Own);
    // Only the ending is checked, because the base of the fallback is not set by this test.
    EXPECT_TRUE(Fallback.endsWith("/keplo/tmp")) << Fallback.toStdString();
    EXPECT_EQ(ModeOf(Fallback), 0700u);
}

} // namespace
} // namespace keplo
