/*
 * Tests how the program reads its command line and picks the folder it works in. parseCommandLine
 * fills LaunchOptions. chooseProgramFolder takes the program's own folder, an optional explicit
 * folder, a home folder and the installed share folder. It returns a ProgramPlace with the chosen
 * folder, the help folder and an error text. The ProgramFolders fixture builds an installation
 * under a temporary root and switches folder permissions only around the single call under test.
 */
#include "shell/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;

namespace {

TEST(CommandLine, OptionsAndErrors) {
    struct Case {
        QStringList args;
        bool help, version;
        QString folder;
        bool error;
    };
    // An option that needs a value is an error when the value is missing and also when it is empty
    // after '='. A bare word with no dashes is an error too.
    const Case cases[] = {
        {{}, false, false, {}, false},
        {{"--help"}, true, false, {}, false},
        {{"-h"}, true, false, {}, false},
        {{"--version"}, false, true, {}, false},
        {{"--folder", "/tmp/x"}, false, false, "/tmp/x", false},
        {{"--folder=/tmp/y"}, false, false, "/tmp/y", false},
        {{"--folder"}, false, false, {}, true},
        {{"--folder="}, false, false, {}, true},
        {{"--frobnicate"}, false, false, {}, true},
        {{"base"}, false, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const LaunchOptions o = parseCommandLine(c.args);
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.version, c.version);
        EXPECT_EQ(o.folder, c.folder);
        EXPECT_EQ(!o.error.isEmpty(), c.error);
    }
    // The error text names the unknown option.
    EXPECT_TRUE(parseCommandLine({"--frobnicate"}).error.contains("--frobnicate"));
    EXPECT_TRUE(versionText().contains(programVersion()));
    EXPECT_TRUE(usageText().contains("--folder DIR"));
}

// An installation: …/bin for the program file (not writable), …/share/velmora
// with the help pages and the sample book; a home with no data yet.
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir r(root.path());
        ASSERT_TRUE(r.mkpath("usr/bin") && r.mkpath("usr/share/velmora/help") &&
                    r.mkpath("usr/share/velmora/sample-base"));
        write("usr/share/velmora/help/index.html", "<html></html>");
        write("usr/share/velmora/sample-base/cat.adb", "sample");
        bin = r.filePath("usr/bin");
        share = installedShareFolder(bin);
        // home is only a path here and nothing creates it, so the tests can check whether
        // chooseProgramFolder made it.
        home = r.filePath("home/.local/share/velmora");
    }
    void write(const QString& relative, const QByteArray& bytes) {
        QFile f(QDir(root.path()).filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Permissions are owner-only. Read-only keeps read and execute, so the folder can still be
    // listed and entered. Callers switch back to writable right after the call under test.
    static void setReadOnly(const QString& folder, bool readOnly) {
        QFile::setPermissions(folder, readOnly ? QFile::ReadOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner);
    }
    // Root ignores the write bit, so a read-only folder proves nothing when the effective user id
    // is 0.
    bool runningAsRoot() const { return geteuid() == 0; }

    QTemporaryDir root;
    QString bin, share, home;
};

TEST_F(ProgramFolders, AnInstalledProgramWorksInTheUsersFolderWithTheSampleBook) {
    // With bin read-only, the test expects the choice to fall to home. Home is created, gets the
    // sample cat.adb copied from share, and the help folder points into share.
    setReadOnly(bin, true);
    const ProgramPlace p = chooseProgramFolder(bin, {}, home, share);
    setReadOnly(bin, false);
    EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.folder, home + "/");
    EXPECT_TRUE(QFileInfo::exists(home + "/base/cat.adb"));
    EXPECT_EQ(p.helpFolder, QDir::cleanPath(share + "help") + "/");
    // The user's book is never replaced by the sample again.
    write("home/.local/share/velmora/base/cat.adb", "the household's own");
    // A second choice over an existing home book must leave its bytes unchanged.
    chooseProgramFolder(bin, {}, home, share);
    QFile f(home + "/base/cat.adb");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the household's own"));
}

TEST_F(ProgramFolders, AWritableFolderWithABookIsTheProgramFolder) {
    // A base folder in a writable bin makes bin itself the program folder, and home is not
    // created.
    ASSERT_TRUE(QDir(bin).mkpath("base"));
    const ProgramPlace p = chooseProgramFolder(bin, {}, home, share);
    EXPECT_EQ(p.folder, QDir::cleanPath(bin) + "/");
    EXPECT_FALSE(QFileInfo::exists(home)); // nothing is made in the home
}

TEST_F(ProgramFolders, AnExplicitFolderGetsTheSampleOrTellsWhyNot) {
    const QString other = QDir(root.path()).filePath("second-household");
    ProgramPlace p = chooseProgramFolder(bin, other, home, share);
    EXPECT_TRUE(p.error.isEmpty());
    EXPECT_EQ(p.folder, other + "/");
    EXPECT_TRUE(QFileInfo::exists(other + "/base/cat.adb"));

    // The read-only half is skipped when running as root, since writes would succeed there.
    if (runningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders; the e2e test covers a read-only mount";
    const QString locked = QDir(root.path()).filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    setReadOnly(locked, true);
    // An explicit folder that cannot be written is reported through error, and nothing is copied
    // into it.
    p = chooseProgramFolder(bin, locked, home, share);
    setReadOnly(locked, false);
    EXPECT_FALSE(p.error.isEmpty());
    EXPECT_TRUE(QDir(locked).isEmpty()); // nothing touched
}

} // namespace
