/*
 * Checks the data-file commands of the main window: making, opening, reopening from the recent
 * list and closing files, and refusing files that are not the program's data files. Each test
 * drives the menu handlers of mdi(), with h() given the answers and file choices in advance and
 * recording every message box. The globals gDateiOffen, gDatenbank and gDatenbankName show what is
 * open afterwards, and the recent list is checked both as menu entries and as the INI file's text.
 * The last suite forks a second process that keeps reading a shared folder while ten files are
 * made in it.
 */
#include "frame_fixture.h"

#include <signal.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/ini/ini_file.h"
#include "support/fork.h"
#include "support/geteilter_ordner.h"

using namespace frame_test;

namespace {

class DataFileTest : public FrameTest {
protected:
    // The fixture starts with no file open and clears what the start-up recorded, so the message
    // counts checked in each test begin at zero.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(starte());  // no recent file, no name given: no file open
        h().clearRecords();
    }
};

TEST_F(DataFileTest, NewFileHasTheWholeSchemaAndCascadesDeletes) {
    const std::string p = neueDatei("Neu");  // typed without extension
    // A name typed without an extension is given ".ZDB" before the file is made.
    EXPECT_TRUE(files::samePath(p, pfad("Neu.ZDB")));
    ASSERT_TRUE(gDateiOffen);
    db::Database& d = *gDatenbank;
    for (const char* t : {"Info", "PersDat", "PersonTestErgebnis", "TypWertZuweisung", "Ergebnis", "Drucktabelle"})
        EXPECT_TRUE(TableExists(d, t)) << t;
    EXPECT_EQ(d.Relations().size(), 3u);
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM Info WHERE Version = '32-Bit'"), 1);
    personenAnlegen(d, 2);
    d.Execute("DELETE FROM PersDat WHERE PersonID = 1");
    // These counts are taken after person 1 is deleted from PersDat alone, so they rest on the
    // relations removing that person's dependent rows with it.
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM PersonTestErgebnis"), 109);
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM TypWertZuweisung"), 126);
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM Ergebnis"), 9);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0: " + p);
    // A new file goes straight to the top of the recent list.
    EXPECT_EQ(mdi().recentPath(1), p);

    // Only the program's own account opens it.
    db::DBEngine::instance().reset();
    // A workgroup file with a different account becomes the engine's system database, so opening
    // the file through that account must end in NoPermission and never reach ADD_FAILURE.
    db::createWorkgroupFile(pfad("fremd.mda"), "eine andere Arbeitsgruppe", {{"Jemand", "x"}}, {});
    db::DBEngine::instance().setSystemDB(pfad("fremd.mda"));
    auto fremd = db::DBEngine::instance().CreateWorkspace("w", "Jemand", "x");
    try {
        fremd->OpenDatabase(pfad("Neu.ZDB"));
        ADD_FAILURE() << "a foreign account opened the file";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::NoPermission);
    }
}

TEST_F(DataFileTest, NewOverAnExistingFileStartsItEmptyAndKeepsANameWithADot) {
    const std::string b = neueDatei("B.ZDB");
    personenAnlegen(*gDatenbank, 1);
    // The Yes answers the question the second creation under the same name asks; the file then
    // holds only its one Info row and no persons.
    h().answer(forms::vbYes);
    EXPECT_EQ(neueDatei("B.ZDB"), b);
    ASSERT_TRUE(gDateiOffen);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 0);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM Info"), 1);

    h().answer(forms::vbYes);
    // A name that already has a dot keeps it as its extension, so no ".ZDB" is added.
    EXPECT_EQ(neueDatei("Kartei.2026"), pfad("Kartei.2026"));
    EXPECT_TRUE(fs::exists(dir / "Kartei.2026"));
    EXPECT_FALSE(fs::exists(dir / "Kartei.2026.ZDB"));
}

TEST_F(DataFileTest, NewAnsweredNoOrCancelledLeavesEverythingAsItWas) {
    const std::string a = neueDatei("A");
    h().answer(forms::vbNo);
    mdi().mnuNew_Click();
    EXPECT_TRUE(gDateiOffen);
    EXPECT_EQ(gDatenbankName, a);
    // Yes to the question, then the file dialog cancelled: the old file is already closed by then,
    // so nothing is open and the caption loses its path.
    h().answer(forms::vbYes).cancelFile();
    mdi().mnuNew_Click();
    EXPECT_FALSE(gDateiOffen);  // the old file was closed after Yes
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0");
}

TEST_F(DataFileTest, FailedCreateLeavesNoFileAndListUntouched) {
    neueDatei("A");
    const std::string ini = support::readFile(dir / "Zuv50.ini");
    // The folder "fehlt" does not exist, so making the file fails after the question has been
    // answered, and the error box is the second message.
    h().answer(forms::vbYes).chooseFile(pfad("fehlt/B.ZDB"));
    mdi().mnuNew_Click();
    EXPECT_FALSE(gDateiOffen);
    EXPECT_EQ(h().messages().size(), 2u);  // the question, then the error box
    EXPECT_NE(h().messages().back().find("Nummer:"), std::string::npos);
    EXPECT_FALSE(mdi().mnuClose.Enabled());
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini"), ini);
    // A failed creation makes no folder and leaves the INI file byte for byte as before.
    EXPECT_FALSE(fs::exists(dir / "fehlt"));
}

TEST_F(DataFileTest, OpenReadOnlyThenAgainFromListReadWrite) {
    const std::string a = neueDatei("A");
    mdi().mnuClose_Click();
    EXPECT_FALSE(gDateiOffen);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0");
    EXPECT_FALSE(mdi().mnuPersonendaten.Visible());

    // The second argument ticks the read-only box of the open dialog, so every write through the
    // database must throw.
    h().chooseFile(a, true);
    mdi().mnuOpen_Click();
    ASSERT_TRUE(gDateiOffen);
    EXPECT_TRUE(gNurLesen);
    EXPECT_TRUE(gDatenbank->readOnly());
    EXPECT_THROW(gDatenbank->Execute("DELETE FROM Info"), vb::Error);
    EXPECT_EQ(h().lastFileRequest().kind, forms::FileDialogKind::Open);
    EXPECT_TRUE(h().lastFileRequest().showReadOnlyBox);

    h().answer(forms::vbYes);
    // The list entry reopens the same file without the read-only flag, so this time it is
    // writable.
    mdi().mnuFileArray_Click(1);
    ASSERT_TRUE(gDateiOffen);
    EXPECT_FALSE(gNurLesen);
    EXPECT_FALSE(gDatenbank->readOnly());
}

TEST_F(DataFileTest, OpeningFilesThatAreNoDataFilesLeavesNoFileOpen) {
    neueDatei("A");
    mdi().mnuClose_Click();
    const std::string ini = support::readFile(dir / "Zuv50.ini");

    // Not a database at all.
    std::ofstream(dir / "Text.ZDB") << "Dies ist keine Datenbank.";
    h().chooseFile(pfad("Text.ZDB"));
    mdi().mnuOpen_Click();
    EXPECT_FALSE(gDateiOffen);
    ASSERT_EQ(h().messages().size(), 1u);
    // Only the digits in the error box's text are checked, not its wording.
    EXPECT_NE(h().messages()[0].find("3343"), std::string::npos);

    // A database of ours without the Info table.
    {
        // Made through the program's own workspace, so the refusal comes from the missing Info
        // table, not from access rights, and is DialogTxt(4).
        auto d = gWorkspace->CreateDatabase(pfad("Ohne.ZDB"));
        d->Execute("CREATE TABLE [PersDat] ([PersonID] Counter)");
        d->Close();
    }
    h().clearRecords();
    h().chooseFile(pfad("Ohne.ZDB"));
    mdi().mnuOpen_Click();
    EXPECT_FALSE(gDateiOffen);
    EXPECT_FALSE(gDatenbank);
    EXPECT_EQ(gDatenbankName, "");  // no path of a refused file stays behind
    ASSERT_EQ(h().messages().size(), 1u);
    EXPECT_EQ(h().messages()[0], DialogTxt(4));
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini"), ini);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0");

    // A write-protected file opened for writing.
    const std::string a = pfad("A.ZDB");
    fs::permissions(a, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root ignores file permission bits, so the refusal of a write-protected file is checked only
    // for other users; entry 1 is still A because neither refused file entered the list.
    if (::geteuid() != 0) {
        h().clearRecords();
        mdi().mnuFileArray_Click(1);
        EXPECT_FALSE(gDateiOffen);
        EXPECT_EQ(h().messages().size(), 1u);
    }
}

TEST_F(DataFileTest, OlderFileGetsThePrintTableButNotWhenReadOnly) {
    const std::string a = neueDatei("A");
    gDatenbank->Execute("DROP TABLE Drucktabelle");
    mdi().mnuClose_Click();
    h().chooseFile(a, true);
    mdi().mnuOpen_Click();
    // Opened read-only, the missing print table is neither added nor a reason to refuse the file.
    ASSERT_TRUE(gDateiOffen);  // opened although the table is missing
    EXPECT_FALSE(TableExists(*gDatenbank, "Drucktabelle"));
    h().answer(forms::vbYes).chooseFile(a, false);
    mdi().mnuOpen_Click();
    ASSERT_TRUE(gDateiOffen);
    EXPECT_TRUE(TableExists(*gDatenbank, "Drucktabelle"));
}

TEST_F(DataFileTest, OlderFileLockedByAnotherProgramOpensWithoutThePrintTable) {
    const std::string a = neueDatei("A");
    gDatenbank->Execute("DROP TABLE Drucktabelle");
    mdi().mnuClose_Click();

    // Another program holds the file in a write transaction: the print table cannot be added now.
    sqlite3* fremd = nullptr;
    ASSERT_EQ(sqlite3_open(a.c_str(), &fremd), SQLITE_OK);
    // BEGIN IMMEDIATE holds the file's write lock, and the short busy timeout makes the attempt to
    // add the print table give up quickly instead of waiting.
    ASSERT_EQ(sqlite3_exec(fremd, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    db::DBEngine::instance().setBusyTimeout(50);
    h().clearRecords();
    h().chooseFile(a, false);
    mdi().mnuOpen_Click();
    // The streamed message is evaluated only when the expectation fails, that is only when there
    // is a message to index.
    EXPECT_TRUE(h().messages().empty()) << h().messages()[0];
    ASSERT_TRUE(gDateiOffen);
    EXPECT_FALSE(TableExists(*gDatenbank, "Drucktabelle"));
    // Rolling back and closing frees the lock, so the next opening can write.
    sqlite3_exec(fremd, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(fremd);

    // Free again: the next opening adds it.
    h().answer(forms::vbYes).chooseFile(a, false);
    mdi().mnuOpen_Click();
    ASSERT_TRUE(gDateiOffen);
    EXPECT_TRUE(TableExists(*gDatenbank, "Drucktabelle"));
}

TEST_F(DataFileTest, RecentListGrowsToFourNewestFirstWithoutDuplicates) {
    for (const char* n : {"A", "B", "C", "D", "E"}) {
        if (gDateiOffen) h().answer(forms::vbYes);
        neueDatei(n);
    }
    // Five files made, four kept: A drops off the end and E, made last, is first.
    ASSERT_EQ(mdi().mnuFileArray.UBound(), 4);
    EXPECT_TRUE(files::samePath(mdi().recentPath(1), pfad("E.ZDB")));
    EXPECT_TRUE(files::samePath(mdi().recentPath(4), pfad("B.ZDB")));

    // Entry 3 opened again moves to the top and is not listed twice.
    h().answer(forms::vbYes);
    // Entry 3 is C; opening it moves C to the top and closes the gap it leaves, so E and D each
    // move down one place.
    mdi().mnuFileArray_Click(3);
    ASSERT_TRUE(gDateiOffen);
    EXPECT_EQ(mdi().mnuFileArray.UBound(), 4);
    EXPECT_TRUE(files::samePath(mdi().recentPath(1), pfad("C.ZDB")));
    EXPECT_TRUE(files::samePath(mdi().recentPath(2), pfad("E.ZDB")));
    EXPECT_TRUE(files::samePath(mdi().recentPath(3), pfad("D.ZDB")));
    EXPECT_TRUE(files::samePath(mdi().recentPath(4), pfad("B.ZDB")));

    // Entry 1 again: list and INI file stay as they are.
    const auto stand = fs::last_write_time(dir / "Zuv50.ini");
    const std::string ini = support::readFile(dir / "Zuv50.ini");
    h().answer(forms::vbYes);
    mdi().mnuFileArray_Click(1);
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini"), ini);
    EXPECT_EQ(fs::last_write_time(dir / "Zuv50.ini"), stand);

    // A file that vanished: the error box, no file open, the list unchanged.
    fs::remove(dir / "D.ZDB");
    h().clearRecords();
    h().answer(forms::vbYes);
    // Entry 3 is now D, whose file was removed: the question is answered, then the error box
    // follows, and the list keeps all four entries.
    mdi().mnuFileArray_Click(3);
    EXPECT_FALSE(gDateiOffen);
    EXPECT_EQ(h().messages().size(), 2u);
    EXPECT_EQ(mdi().mnuFileArray.UBound(), 4);
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini"), ini);
}

TEST_F(DataFileTest, IniGapsAreReadAndWrittenBackWithoutHoles) {
    mdi().mnuClose_Click();
    // The INI file lists entries 1 and 3 only, leaving a gap at 2.
    std::ofstream(dir / "Zuv50.ini") << "[ZUV]\r\nAppPath=" << dir.string() << "\r\n[File1]\r\n1=" << pfad("a.zdb")
                                     << "\r\n[File3]\r\n3=" << pfad("c.zdb") << "\r\n";
    gIniDatei = pfad("Zuv50.ini");
    // Existing entries are unloaded from the highest index down before the menu is built again
    // from the rewritten INI file.
    for (int i = mdi().mnuFileArray.UBound(); i >= 1; --i)
        if (mdi().mnuFileArray.exists(i)) mdi().mnuFileArray.Unload(i);
    mdi().GenerateFileMenu();
    EXPECT_TRUE(mdi().mnuFileArray.exists(1));
    EXPECT_FALSE(mdi().mnuFileArray.exists(2));
    EXPECT_TRUE(mdi().mnuFileArray.exists(3));
    EXPECT_EQ(mdi().recentPath(1), pfad("a.zdb"));
    neueDatei("N");
    const std::string ini = support::readFile(dir / "Zuv50.ini");
    // Writing back renumbers without gaps: N is 1, a moves to 2 and c to 3, so no fourth section
    // appears, and AppPath is kept.
    EXPECT_NE(ini.find("[File3]\r\n3=" + pfad("c.zdb") + "\r\n"), std::string::npos);
    EXPECT_EQ(ini.find("[File4]"), std::string::npos);
    EXPECT_NE(ini.find("AppPath=" + dir.string() + "\r\n"), std::string::npos);
}

}  // namespace

namespace {

// A practitioner's data files outlive the installation that made them: a new installation (or one
// on another computer) writes its workgroup file anew and still opens them.
TEST_F(DataFileTest, AFileMadeInOneInstallationOpensInANewOne) {
    neueDatei("Wandert.ZDB");
    ASSERT_TRUE(gDateiOffen);
    personenAnlegen(*gDatenbank, 1);
    mdi().mnuClose_Click();
    const fs::path datei = dir / "Wandert.ZDB";
    const fs::path neu = support::installationAnlegen("zuv-frame");
    fs::copy_file(datei, neu / "Wandert.ZDB");

    // Windows, globals, engine and program folder are reset so the start behaves as in the new
    // installation with its own workgroup file.
    forms::resetAllWindows();
    resetGlobals();
    db::DBEngine::instance().reset();
    files::setProgramFolder(neu.string());
    ASSERT_TRUE(starte());
    h().clearRecords();
    h().chooseFile((neu / "Wandert.ZDB").string());
    mdi().mnuOpen_Click();
    EXPECT_TRUE(gDateiOffen) << (h().messages().empty() ? "" : h().messages().back());
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 1);
    mdi().mnuClose_Click();
    forms::resetAllWindows();
    db::DBEngine::instance().reset();
    // The error_code keeps a failed clean-up of the copied installation from throwing.
    std::error_code ec;
    fs::remove_all(neu, ec);
}

}  // namespace

namespace {

// Runs once for each network given by beideNetze; ordner.first() is where the files are made,
// second() is how the other computer sees the folder, and server() is the folder on the server
// itself.
class NeueDateiImGeteiltenOrdner : public support::AufGeteiltemOrdner<DataFileTest> {};

// New data files made one after the other in a folder the file server shares, while another
// computer looks at the folder all the time: it lists it, and reads the record of every lock and
// the journal it finds there, as a program waiting for one of the files does. Each file is made
// whole and opened at once, without a message, and nothing but the files stands in the folder
// afterwards (at most an emptied journal beside one).
TEST_P(NeueDateiImGeteiltenOrdner, IsMadeWholeWhileAnotherComputerLooksAtTheFolder) {
    const std::string dort = ordner.second();
    const pid_t anderer = support::forkChild();
    // The child never leaves this loop and is ended only by the SIGKILL below; it reads each
    // lock's owner record and each journal it finds, pausing 1 ms between passes.
    if (anderer == 0) {
        for (;;) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dort, ec)) {
                const std::string n = e.path().string();
                std::string gelesen;
                if (n.size() > 5 && n.compare(n.size() - 5, 5, ".lock") == 0) std::ifstream(n + "/owner") >> gelesen;
                else if (n.size() > 8 && n.compare(n.size() - 8, 8, "-journal") == 0) std::ifstream(n) >> gelesen;
            }
            ::usleep(1000);
        }
    }
    ASSERT_GT(anderer, 0);
    std::vector<std::string> gemacht;
    for (int i = 1; i <= 10; ++i) {
        if (gDateiOffen) h().answer(forms::vbYes);
        h().clearRecords();
        h().chooseFile(ordner.first() + "/Neu" + std::to_string(i) + ".ZDB");
        mdi().mnuNew_Click();
        EXPECT_TRUE(gDateiOffen) << i;
        // When the file did open, the first recorded message is tolerated; any further message, or
        // any message at all after a failure, fails the test.
        for (size_t m = gDateiOffen ? 1 : 0; m < h().messages().size(); ++m)
            ADD_FAILURE() << i << ": " << h().messages()[m];
        if (gDateiOffen) gemacht.push_back("Neu" + std::to_string(i) + ".ZDB");
    }
    ::kill(anderer, SIGKILL);
    support::childEnds(anderer);
    mdi().mnuClose_Click();
    // The engine lets go of every file it still holds, so locks it kept do not count as leftovers.
    db::DBEngine::instance().releaseAll();
    EXPECT_EQ(gemacht.size(), 10u);
    for (const std::string& n : gemacht) {
        const std::string pfadDort = ordner.server() + "/" + n;
        // Each file is checked by the sqlite3 command-line tool at its path on the server: one
        // Info row with '32-Bit' and no persons give the output "1\n0\n".
        const support::RunResult r = support::run(
            "sqlite3 " + support::shellQuote(pfadDort) +
            " \"SELECT COUNT(*) FROM Info WHERE Version = '32-Bit'; SELECT COUNT(*) FROM PersDat\"");
        EXPECT_EQ(r.output, "1\n0\n") << n;
    }
    // What the file server kept for a moment goes soon after.
    auto daneben = [&] {
        std::vector<std::string> uebrig;
        for (const auto& e : fs::directory_iterator(ordner.server())) {
            const std::string n = e.path().filename().string();
            const bool datei = std::find(gemacht.begin(), gemacht.end(), n) != gemacht.end();
            // A name longer than eight characters loses its "-journal" suffix here; for
            // "Neu1.ZDB-journal" that gives "Neu1.ZDB".
            const std::string ohne = n.size() > 8 ? n.substr(0, n.size() - 8) : "";
            // A journal is allowed only beside a file that was made, and only while it is not hot;
            // anything else in the folder is a leftover.
            const bool kaltesJournal = n.size() > 8 && n.compare(n.size() - 8, 8, "-journal") == 0 &&
                                       std::find(gemacht.begin(), gemacht.end(), ohne) != gemacht.end() &&
                                       !support::heissesJournal(ordner.server() + "/" + ohne);
            if (!datei && !kaltesJournal) uebrig.push_back(n);
        }
        return uebrig;
    };
    // Leftovers are looked for every 20 ms for up to ten seconds before the final check.
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!daneben().empty() && std::chrono::steady_clock::now() < bis) ::usleep(20000);
    EXPECT_EQ(daneben(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Netze, NeueDateiImGeteiltenOrdner, support::beideNetze(), support::netzTestName);

}  // namespace
