/*
 * Runs the main window's compaction, backup and import commands on real data files in a test
 * folder. The host's queued answers and file choices stand in for the user and are used in the
 * order the command asks. Each test starts the program in SetUp, builds files with neueDatei and
 * personenAnlegen through gDatenbank, then checks gDateiOffen, the host's recorded messages and
 * the files' contents with SQL counts. Import is tested both through frmImport::importiere
 * directly and through the modal window, whose checks run in the imModal lambda while the menu
 * command that loads the window is running.
 */
#include "frame_fixture.h"

#include "desk/frame/frm_import.h"

using namespace frame_test;

namespace {

class MaintenanceTest : public FrameTest {
protected:
    // The program must be running before any test touches mdi() or gDatenbank; clearing the
    // records afterwards keeps messages from the start out of each test's message counts.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(starte());
        h().clearRecords();
    }
};

TEST_F(MaintenanceTest, CompactionWritesACopyAndClosesTheOpenFile) {
    const std::string a = neueDatei("A");
    personenAnlegen(*gDatenbank, 3);
    gDatenbank->Execute("DELETE FROM PersDat WHERE PersonID = 2");
    // The settings file is read before the compaction so the test can show afterwards that
    // compacting adds no entry to the recent list.
    const std::string ini = support::readFile(dir / "Zuv50.ini");

    // Answered No: nothing changes.
    h().answer(forms::vbNo);
    mdi().CompactDB();
    EXPECT_TRUE(gDateiOffen);

    h().clearRecords();
    h().answer(forms::vbYes).chooseFile(a).chooseFile(pfad("Kompakt"));
    mdi().CompactDB();
    EXPECT_FALSE(gDateiOffen);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0");
    ASSERT_TRUE(fs::exists(dir / "Kompakt.ZDB"));
    const auto msgs = h().messages();
    // Two messages: the close question first, then the report naming source and target.
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[1], DialogTxt(11) + " " + a + " " + DialogTxt(10) + " " + pfad("Kompakt.ZDB") + "!");
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini"), ini);  // the list is not changed

    // The copy opens and holds the two persons with their rows.
    h().chooseFile(pfad("Kompakt.ZDB"));
    mdi().mnuOpen_Click();
    ASSERT_TRUE(gDateiOffen);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 2);
    // 252 rows are the two remaining persons' 126 rows each; the deleted person's rows are not
    // carried into the copy.
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM TypWertZuweisung"), 252);
}

TEST_F(MaintenanceTest, CompactionOntoTheSourceEndsWithErrorAndKeepsTheFile) {
    const std::string a = neueDatei("A");
    personenAnlegen(*gDatenbank, 1);
    // With the file already closed there is no close question, so only the two file choices are
    // queued.
    mdi().mnuClose_Click();
    const auto groesse = fs::file_size(a);
    // Source and target are the same file, so the command must fail with error 3204 and leave the
    // file at its old size.
    h().chooseFile(a).chooseFile(a);
    mdi().CompactDB();
    ASSERT_FALSE(h().messages().empty());
    EXPECT_NE(h().messages().back().find("Nummer: 3204"), std::string::npos);
    ASSERT_TRUE(fs::exists(a));
    EXPECT_EQ(fs::file_size(a), groesse);
    h().chooseFile(a);
    mdi().mnuOpen_Click();
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 1);
}

TEST_F(MaintenanceTest, FailedCompactionKeepsAnExistingTarget) {
    neueDatei("A");
    mdi().mnuClose_Click();
    std::ofstream(dir / "Ziel.ZDB") << "alter Inhalt";
    std::ofstream(dir / "Kaputt.ZDB") << "keine Datenbank";
    // The source holds no database, which gives error 3343; the target that already existed must
    // still hold its old bytes.
    h().chooseFile(pfad("Kaputt.ZDB")).chooseFile(pfad("Ziel.ZDB"));
    mdi().CompactDB();
    ASSERT_FALSE(h().messages().empty());
    EXPECT_NE(h().messages().back().find("Nummer: 3343"), std::string::npos);
    EXPECT_EQ(support::readFile(dir / "Ziel.ZDB"), "alter Inhalt");

    // A good source replaces the target; a file that happens to lie beside it stays untouched.
    std::ofstream(dir / "Ziel.ZDB.neu") << "fremd";
    h().clearRecords();
    h().chooseFile(pfad("A.ZDB")).chooseFile(pfad("Ziel.ZDB"));
    mdi().CompactDB();
    EXPECT_EQ(h().messages().back(),
              DialogTxt(11) + " " + pfad("A.ZDB") + " " + DialogTxt(10) + " " + pfad("Ziel.ZDB") + "!");
    EXPECT_NE(support::readFile(dir / "Ziel.ZDB"), "alter Inhalt");
    EXPECT_EQ(support::readFile(dir / "Ziel.ZDB.neu"), "fremd");
    // The assertions show that replacing the target neither overwrote the unrelated Ziel.ZDB.neu
    // nor created a Ziel.ZDB.neu1 beside it.
    EXPECT_FALSE(fs::exists(dir / "Ziel.ZDB.neu1"));
}

TEST_F(MaintenanceTest, BackupCopiesTheClosedFile) {
    const std::string a = neueDatei("A");
    personenAnlegen(*gDatenbank, 2);
    h().answer(forms::vbYes).chooseFile(pfad("Sicher"));
    mdi().BackUpDB();
    EXPECT_FALSE(gDateiOffen);
    // With the file closed by the backup, the backup menu entry is disabled until a file is open
    // again.
    EXPECT_FALSE(mdi().mnuBackup.Enabled());
    ASSERT_TRUE(fs::exists(dir / "Sicher.ZDB"));
    EXPECT_EQ(support::readFile(dir / "Sicher.ZDB"), support::readFile(a));
    EXPECT_EQ(h().messages().back(), DialogTxt(11) + " " + a + " " + DialogTxt(16) + " " + pfad("Sicher.ZDB") + "!");
    EXPECT_EQ(mdi().recentPath(1), a);

    // Onto itself: refused, the file stays whole.
    h().chooseFile(a);
    mdi().mnuFileArray_Click(1);
    h().clearRecords();
    // Yes closes the reopened file again, and the data file itself is chosen as the backup target,
    // which must be refused without changing the file.
    h().answer(forms::vbYes).chooseFile(a);
    mdi().BackUpDB();
    EXPECT_NE(h().messages().back().find("Datendatei selbst"), std::string::npos);
    h().chooseFile(a);
    mdi().mnuFileArray_Click(1);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 2);
}

// Before: a backup onto an existing write-protected file asked the question of any existing file.
// Now the question says that the file is write-protected; answered Yes, the copy takes its place
// and stays write-protected as the file was, answered No the file stays as it is.
TEST_F(MaintenanceTest, ABackupOntoAWriteProtectedFileSaysSoInItsQuestion) {
    const std::string a = neueDatei("A");
    personenAnlegen(*gDatenbank, 2);
    const std::string alt = pfad("Alt.ZDB");
    std::ofstream(alt) << "alte Sicherung";
    // Mode 0444 makes the old backup read-only for everyone, which the backup's question must
    // mention.
    ASSERT_EQ(::chmod(alt.c_str(), 0444), 0);

    // Yes closes the data file, and No declines the write-protected question, so the old backup
    // must keep its contents.
    h().answer(forms::vbYes).answer(forms::vbNo).chooseFile(alt);
    mdi().BackUpDB();
    auto msgs = h().messages();
    ASSERT_GE(msgs.size(), 2u);
    EXPECT_EQ(msgs[1], alt + DialogTxt(162));
    EXPECT_NE(DialogTxt(162).find("schreibgeschützt"), std::string::npos);
    EXPECT_EQ(support::readFile(alt), "alte Sicherung");

    // The declined backup still closed the data file, so it is opened again before the second
    // attempt.
    h().chooseFile(a);
    mdi().mnuOpen_Click();
    h().clearRecords();
    h().answer(forms::vbYes).answer(forms::vbYes).chooseFile(alt);
    mdi().BackUpDB();
    msgs = h().messages();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[1], alt + DialogTxt(162));
    EXPECT_EQ(msgs[2], DialogTxt(11) + " " + a + " " + DialogTxt(16) + " " + alt + "!");
    EXPECT_EQ(support::readFile(alt), support::readFile(a));
    // After the replacement the copy keeps the read-only mode the target had, read for owner,
    // group and others only.
    EXPECT_EQ(fs::status(alt).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Any other existing file is asked about as before.
    std::ofstream(pfad("Frei.ZDB")) << "frei";
    h().chooseFile(a);
    mdi().mnuOpen_Click();
    h().clearRecords();
    h().answer(forms::vbYes).answer(forms::vbYes).chooseFile(pfad("Frei.ZDB"));
    mdi().BackUpDB();
    msgs = h().messages();
    ASSERT_EQ(msgs.size(), 3u);
    // A writable existing target gets the ordinary replace question without the write-protected
    // wording.
    EXPECT_EQ(msgs[1].find(DialogTxt(162)), std::string::npos) << msgs[1];
    EXPECT_NE(msgs[1].find("Möchten Sie sie ersetzen?"), std::string::npos) << msgs[1];
}

TEST_F(MaintenanceTest, ImportAllAndSelectedRemapsPersonNumbers) {
    // Source with three persons, numbers 1..3 but the first deleted: 2 and 3 stay.
    const std::string quelle = neueDatei("Quelle");
    personenAnlegen(*gDatenbank, 3);
    gDatenbank->Execute("DELETE FROM PersDat WHERE PersonID = 1");
    // This Yes is queued for the question the program asks when the second file is created while
    // the source is still open.
    h().answer(forms::vbYes);
    const std::string ziel = neueDatei("Ziel");
    personenAnlegen(*gDatenbank, 4, 10);                            // target numbers 1..4
    gDatenbank->Execute("DELETE FROM PersDat WHERE PersonID = 4");  // counter moved on to 5

    gImportQuelle = quelle;
    // Worked case: the target keeps 1 to 3 and its counter stands at 5, so the source's persons 2
    // and 3 become 5 and 6, and PersDat grows from 3 to 5 rows. The return value is the number of
    // persons imported.
    EXPECT_EQ(frmImport::importiere(quelle, nullptr), 2);
    db::Database& d = *gDatenbank;
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM PersDat"), 5);
    for (int id : {5, 6}) {
        const std::string w = " WHERE PersonID = " + std::to_string(id);
        EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM PersDat" + w), 1);
        EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM PersonTestErgebnis" + w), 109);
        EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM TypWertZuweisung" + w), 126);
        EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM Ergebnis" + w), 9);
    }
    // The old number 2 became 5: its result rows carry its own values.
    EXPECT_EQ(zahl(d, "SELECT TypGesamtSumme FROM Ergebnis WHERE PersonID = 5 AND TypNummer = 1"), 21);
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM PersDat WHERE PersonID = 6 AND Vorname = 'Vorname3'"), 1);

    // The window: lists, import of the selected persons, then it closes.
    imModal<frmImport>([&](frmImport& f) {
        EXPECT_EQ(f.List1.ListCount(), 2);
        EXPECT_EQ(f.List1.List(0), "Vorname2 Nachname2, 01.02.2026");
        // List2 holds the source person numbers in the same order as List1, so selecting row 1
        // imports source person 3.
        EXPECT_EQ(f.List2.List(1), "3");
        f.List1.setSelected(1, true);
        f.Command3_Click();
    });
    h().chooseFile(quelle);
    mdi().mnuImportZUV40_Click();
    EXPECT_FALSE(forms::IsLoaded<frmImport>());
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM PersDat WHERE Vorname = 'Vorname3'"), 2);
    // The selected person gets the next free number, 7, with the same 126 rows as each person
    // before.
    EXPECT_EQ(zahl(d, "SELECT COUNT(*) FROM TypWertZuweisung WHERE PersonID = 7"), 126);
    EXPECT_EQ(h().messages().back(),
              DialogTxt(37) + " " + quelle + " " + DialogTxt(38) + " " + ziel + " " + DialogTxt(39));
}

TEST_F(MaintenanceTest, ImportRefusesItsOwnFileAndEmptyNamesDoNotStopTheList) {
    const std::string quelle = neueDatei("Quelle");
    personenAnlegen(*gDatenbank, 2);
    gDatenbank->Execute("UPDATE PersDat SET Vorname = Null, Testdatum = Null WHERE PersonID = 1");
    h().answer(forms::vbYes);
    const std::string ziel = neueDatei("Ziel");

    // The open file as its own source: a clear message, nothing written.
    try {
        // The target's own path as source must throw a vb::Error that names the open data file,
        // before anything is written.
        frmImport::importiere(ziel, nullptr);
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_NE(e.description().find("geöffnete Datendatei selbst"), std::string::npos);
    }
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 0);

    // Nothing selected: dialog text 40, nothing written, the window closes.
    imModal<frmImport>([&](frmImport& f) {
        EXPECT_EQ(f.List1.ListCount(), 2);
        EXPECT_EQ(f.List1.List(0), " Nachname1, ");
        // Importing with no row selected writes nothing and shows dialog text 40.
        f.Command3_Click();
    });
    h().chooseFile(quelle);
    mdi().mnuImportZUV40_Click();
    EXPECT_EQ(h().messages().back(), DialogTxt(40));
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 0);
}

TEST_F(MaintenanceTest, ARefusedSourceOpensNoImportWindowAndTheWindowListsTheFileChosenLast) {
    const std::string a = neueDatei("A");
    personenAnlegen(*gDatenbank, 2);
    h().answer(forms::vbYes);
    const std::string b = neueDatei("B");
    personenAnlegen(*gDatenbank, 3);
    h().answer(forms::vbYes);
    const std::string ziel = neueDatei("Ziel");
    const std::string kaputt = pfad("Kaputt.ZDB");
    support::writeFile(kaputt, "keine Datendatei");
    h().clearRecords();

    // No data file: its cause, and no window.
    h().chooseFile(kaputt);
    mdi().mnuImportZUV40.choose();
    ASSERT_EQ(h().messages().size(), 1u);
    EXPECT_NE(h().messages()[0].find("3343"), std::string::npos) << h().messages()[0];
    EXPECT_FALSE(forms::IsLoaded<frmImport>());

    // The open file itself: why, in words, and no window.
    h().clearRecords();
    h().chooseFile(ziel);
    mdi().mnuImportZUV40.choose();
    // Choosing the open file gives exactly one message, dialog text 107, under the title of dialog
    // text 3, and no window opens.
    EXPECT_EQ(h().messages(), std::vector<std::string>{DialogTxt(107)});
    EXPECT_EQ(h().records().back().title, DialogTxt(3));
    EXPECT_FALSE(forms::IsLoaded<frmImport>());

    // With the window open on A: a refused file leaves it on A; B chosen then is listed and imported.
    imModal<frmImport>([&](frmImport& f) {
        EXPECT_EQ(f.List1.ListCount(), 2);
        h().clearRecords();
        h().chooseFile(kaputt);
        // While the window is open, a refused file only adds its message; the window still lists
        // A's two persons and keeps A as its source.
        mdi().mnuImportZUV40.choose();
        EXPECT_EQ(h().messages().size(), 1u);
        EXPECT_EQ(f.List1.ListCount(), 2);
        EXPECT_EQ(f.quelle(), a);
        h().chooseFile(b);
        mdi().mnuImportZUV40.choose();
        EXPECT_EQ(f.List1.ListCount(), 3);
        EXPECT_EQ(f.quelle(), b);
        // Command2 imports all of B's three persons and Command1 closes the window, so the target
        // ends with 3 persons and none from A.
        f.Command2_Click();
        EXPECT_EQ(h().messages().back(),
                  DialogTxt(37) + " " + b + " " + DialogTxt(38) + " " + ziel + " " + DialogTxt(39));
        f.Command1_Click();
    });
    h().chooseFile(a);
    mdi().mnuImportZUV40.choose();
    EXPECT_FALSE(forms::IsLoaded<frmImport>());
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 3);
}

TEST_F(MaintenanceTest, FailedImportLeavesTheTargetUnchanged) {
    const std::string quelle = neueDatei("Quelle");
    personenAnlegen(*gDatenbank, 2);
    // A damaged source: the last of the tables the import reads is missing.
    gDatenbank->Execute("DROP TABLE TypWertZuweisung");
    h().answer(forms::vbYes);
    neueDatei("Ziel");
    personenAnlegen(*gDatenbank, 1);
    EXPECT_THROW(frmImport::importiere(quelle, nullptr), vb::Error);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 1);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersonTestErgebnis"), 109);
    // After the failure the target keeps its one person and 109 result rows, and the persdattemp
    // table is gone.
    EXPECT_FALSE(TableExists(*gDatenbank, "persdattemp"));
    // The counter did not move: the next person gets number 2.
    personenAnlegen(*gDatenbank, 1);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT MAX(PersonID) FROM PersDat"), 2);
}

}  // namespace

namespace {

TEST_F(MaintenanceTest, SourcePathWithQuotesIsTakenAsAFileName) {
    // The file name holds a quote and a semicolon; the import must read it as a plain path and
    // copy both persons.
    const std::string quelle = neueDatei("O'Brien; drop table PersDat");
    personenAnlegen(*gDatenbank, 2);
    h().answer(forms::vbYes);
    neueDatei("Ziel");
    EXPECT_EQ(frmImport::importiere(quelle, nullptr), 2);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM PersDat"), 2);
    EXPECT_EQ(zahl(*gDatenbank, "SELECT COUNT(*) FROM TypWertZuweisung"), 252);
    // Opening the source again shows it still holds its two persons after the import.
    auto q = gWorkspace->OpenDatabase(quelle, false, true);
    EXPECT_EQ(zahl(*q, "SELECT COUNT(*) FROM PersDat"), 2);
}

}  // namespace
