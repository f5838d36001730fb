#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "support/konten.h"
#include "support/vb_error.h"
#include "platform/files/paths.h"
#include "platform/vb/error.h"

namespace fs = std::filesystem;

namespace {

using support::readFile;
using support::writeFile;

class Paths : public support::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(m_dir / "Daten" / "Zuv");
        writeFile(m_dir / "Daten" / "Zuv" / "zuv.sdb", "settings");
        writeFile(m_dir / "Daten" / "Zuv" / "ZUVDESK.chm", "help");
    }
    void TearDown() override {
        fs::permissions(m_dir, fs::perms::owner_all);
        TempFolderTest::TearDown();
        files::setProgramFolder("");
    }
    std::string dir() const { return m_dir.string(); }
};

}  // namespace

TEST_F(Paths, UpperCasedBackslashPathsFindTheFilesOnDisk) {
    // The data folder comes upper-cased from the INI file and is joined with "\".
    const std::string appPath = dir() + "\\DATEN\\ZUV";
    EXPECT_EQ(files::resolve(appPath + "\\zuv.sdb"), dir() + "/Daten/Zuv/zuv.sdb");
    EXPECT_EQ(files::resolve(appPath + "\\zuvdesk.chm"), dir() + "/Daten/Zuv/ZUVDESK.chm");
    EXPECT_EQ(files::resolve(appPath + "/" + "ZUV.SDB"), dir() + "/Daten/Zuv/zuv.sdb");
    // A name that does not exist yet keeps its own spelling behind the real folders.
    EXPECT_EQ(files::resolve(appPath + "\\NEU\\Person.ZDB"), dir() + "/Daten/Zuv/NEU/Person.ZDB");
    EXPECT_EQ(files::resolve(appPath + "\\\\Zuv50.ini"), dir() + "/Daten/Zuv/Zuv50.ini");
    EXPECT_TRUE(files::FileExists(appPath + "\\ZUVDESK.CHM"));
    EXPECT_FALSE(files::FileExists(appPath));  // a folder is no file
    EXPECT_TRUE(files::FolderExists(appPath));
    EXPECT_EQ(files::Dir(appPath + "\\ZuvDesk.Chm"), "ZUVDESK.chm");
    EXPECT_EQ(files::Dir(appPath + "\\fehlt.bmp"), "");
    EXPECT_EQ(files::Dir(""), "");
}

TEST_F(Paths, AnExactNameWinsOverItsCaseVariants) {
    writeFile(m_dir / "a.zdb", "lower");
    writeFile(m_dir / "A.ZDB", "upper");
    EXPECT_EQ(files::resolve(dir() + "/A.ZDB"), dir() + "/A.ZDB");
    EXPECT_EQ(files::resolve(dir() + "/a.zdb"), dir() + "/a.zdb");
    EXPECT_EQ(files::resolve(dir() + "/A.zdb"), dir() + "/A.ZDB");  // first in byte order
    EXPECT_FALSE(files::samePath(dir() + "/a.zdb", dir() + "/A.ZDB"));
    EXPECT_TRUE(files::samePath(dir() + "\\DATEN\\zuv\\ZUV.SDB", dir() + "/Daten/Zuv/zuv.sdb"));
    EXPECT_TRUE(files::samePath(dir() + "/neu.zdb", dir() + "/NEU.ZDB"));
}

TEST(PathText, JoinAndFolderOfTheProgram) {
    EXPECT_EQ(files::joinPath("/opt/zuv", "zuv.sdb"), "/opt/zuv/zuv.sdb");
    EXPECT_EQ(files::joinPath("/OPT/ZUV\\", "\\zuv.sdb"), "/OPT/ZUV/zuv.sdb");
    EXPECT_EQ(files::joinPath("/", "x"), "/x");
    EXPECT_EQ(files::joinPath("", "x"), "x");
    EXPECT_EQ(files::fileName("C:\\a\\b.txt"), "b.txt");
    EXPECT_TRUE(fs::exists(fs::path(files::programFolder()) / "test_platform_files"));
    files::setProgramFolder("/opt/zuv/");
    EXPECT_EQ(files::programFolder(), "/opt/zuv");
    files::setProgramFolder("");
}

TEST_F(Paths, KillDeletesOnlyFilesAndReportsMissingOnes) {
    writeFile(m_dir / "Alt.ZDB", "x");
    fs::permissions(m_dir / "Alt.ZDB", fs::perms::owner_read);  // read-only files go too
    files::Kill(dir() + "\\ALT.zdb");
    EXPECT_FALSE(fs::exists(m_dir / "Alt.ZDB"));
    EXPECT_EQ(errorOf([&] { files::Kill(dir() + "/Alt.ZDB"); }), vb::err::FileNotFound);
    EXPECT_EQ(errorOf([&] { files::Kill(dir() + "/Daten"); }), vb::err::FileNotFound);
    EXPECT_TRUE(fs::exists(m_dir / "Daten"));
}

TEST_F(Paths, FileCopyReplacesTheTargetAndNeverHarmsTheSource) {
    const fs::path src = m_dir / "Daten" / "Zuv" / "zuv.sdb";
    writeFile(m_dir / "Sicherung.ZDB", "old backup");
    files::FileCopy(dir() + "\\DATEN\\ZUV\\ZUV.SDB", dir() + "\\sicherung.zdb");
    EXPECT_EQ(readFile(m_dir / "Sicherung.ZDB"), "settings");
    EXPECT_FALSE(fs::exists(m_dir / "sicherung.zdb"));

    // Copying a file onto itself must not empty it.
    EXPECT_EQ(errorOf([&] { files::FileCopy(src.string(), dir() + "/DATEN/ZUV/ZUV.SDB"); }), vb::err::PermissionDenied);
    EXPECT_EQ(readFile(src), "settings");

    EXPECT_EQ(errorOf([&] { files::FileCopy(dir() + "/fehlt.zdb", dir() + "/x.zdb"); }), vb::err::FileNotFound);
    EXPECT_EQ(errorOf([&] { files::FileCopy(src.string(), dir() + "/kein/ordner/x.zdb"); }), vb::err::FolderNotFound);

    // A binary file of some size arrives byte for byte.
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    writeFile(m_dir / "gross.bin", big);
    files::FileCopy(dir() + "/gross.bin", dir() + "/kopie.bin");
    EXPECT_EQ(readFile(m_dir / "kopie.bin"), big);
}

// A compaction's copy under its hidden name is left over only once its program has ended, and with
// it the lock folders it had beside it on a shared folder. In a folder two accounts of one computer
// share, the colleague's start may not send signals to this account's programs: a copy of one that
// runs stays, one of one that ended goes.
TEST_F(Paths, AnotherAccountRemovesOnlyTheCopiesOfProgramsThatEnded) {
    support::Konto kollegin;
    if (const std::string warum = support::zweitesKonto(kollegin); !warum.empty()) GTEST_SKIP() << warum;
    fs::permissions(m_dir, fs::perms::all);
    const std::string laeuft = files::tempNameBeside(dir() + "/Praxis.ZDB");
    writeFile(laeuft, "halb kopiert");
    const pid_t geendet = support::forkChild();
    if (geendet == 0) ::_exit(0);
    support::childEnds(geendet);
    const std::string eigenePid = "-" + std::to_string(::getpid()) + "-";
    std::string uebrig = laeuft;
    uebrig.replace(uebrig.rfind(eigenePid), eigenePid.size(), "-" + std::to_string(geendet) + "-");
    ASSERT_TRUE(files::isTempName(uebrig));
    writeFile(uebrig, "von einem beendeten Programm");
    for (const std::string& sperre : {laeuft + ".lock", uebrig + ".lock", uebrig + ".lock.old-praxis-1-2"}) {
        fs::create_directory(sperre);
        fs::permissions(sperre, fs::perms::all);
        writeFile(sperre + "/owner", "computer=praxis\n");
        fs::permissions(sperre + "/owner", fs::perms::all);
    }
    EXPECT_EQ(support::alsKonto(kollegin, 0, [&] { return files::removeStaleTempFiles(dir()); }), 3);
    EXPECT_TRUE(fs::exists(laeuft));
    EXPECT_TRUE(fs::exists(laeuft + ".lock/owner"));
    EXPECT_FALSE(fs::exists(uebrig));
    EXPECT_FALSE(fs::exists(uebrig + ".lock"));
    EXPECT_FALSE(fs::exists(uebrig + ".lock.old-praxis-1-2"));
}
