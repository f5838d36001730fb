/*
 * Tests of the database layer's recordsets, each run against a new data file made in SetUp. They
 * cover cursor moves, AddNew counters, column checks, Find criteria, sort order, deleting,
 * read-only cursors and files, transactions, DataControl binding and one cursor seeing another's
 * changes. TearDown closes the test's database and checks the file's integrity, so a test that
 * closes `d` must leave it pointing at a fresh opening. Going by the counts below, each addPerson
 * call writes one person with 109 answer rows, 126 item-type rows and 9 result rows, and returns
 * its id.
 */
#include "db_fixture.h"

using namespace dbtest;
using vb::Variant;

class Recordsets : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        d = makeDataFile(*ws, path("daten.ZDB"));
    }
    // Closing comes before the integrity check so the check reads the file as it was written back;
    // `d` must be open here, which is why tests that close it reopen it.
    void TearDown() override {
        d->Close();
        EXPECT_EQ(integrity(path("daten.ZDB")), "ok");
        DbTest::TearDown();
    }
    std::shared_ptr<db::Database> d;
};

// The filter matches nothing in a new file, so the set starts empty and Eof and Bof are both true.
TEST_F(Recordsets, MovesEofBofAndEmptySets) {
    auto empty = d->OpenRecordset("select * from persdat where personid =  1");
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), vb::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty->MoveLast(); }), vb::err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { (void)empty->Fields("vorname").Value(); }), vb::err::NoCurrentRecord);
    // An unknown name is reported as ItemNotFound even without a current row, so the name is
    // checked before the row.
    EXPECT_EQ(errorOf([&] { empty->Fields("gibtsnicht"); }), vb::err::ItemNotFound);

    addPerson(*d, "A", "Eins");
    addPerson(*d, "B", "Zwei");
    auto p = d->OpenRecordset("persdat");
    EXPECT_FALSE(p->Eof());
    // Field 1 is Vorname, and names are matched without regard to case ("VORNAME", "nachname").
    EXPECT_EQ(p->Fields(1).Value().toString(), "A");
    EXPECT_EQ(p->FieldCount(), 14);
    EXPECT_EQ(p->Fields(13).Name(), "Metasatz");
    p->MoveNext();
    EXPECT_EQ(p->Fields("VORNAME").Value().toString(), "B");
    p->MoveNext();
    // The second MoveNext passes the last of the two rows; one more move is an error, not a second
    // Eof.
    EXPECT_TRUE(p->Eof());
    EXPECT_EQ(errorOf([&] { p->MoveNext(); }), vb::err::NoCurrentRecord);
    p->MoveLast();
    EXPECT_EQ(p->RecordCount(), 2);
    p->MovePrevious();
    p->MovePrevious();
    EXPECT_TRUE(p->Bof());
    EXPECT_EQ(errorOf([&] { p->MovePrevious(); }), vb::err::NoCurrentRecord);
    p->MoveFirst();
    // The bookmark of the first row brings the cursor back from the last row; a bookmark of no row
    // gives InvalidBookmark.
    const std::string mark = p->Bookmark();
    p->MoveLast();
    p->setBookmark(mark);
    EXPECT_EQ(p->Fields("nachname").Value().toString(), "Eins");
    EXPECT_EQ(errorOf([&] { p->setBookmark("999"); }), vb::err::InvalidBookmark);
}

// AddNew gives the counter before Update, and a cancelled number is not given again: 1 is
// cancelled, the next is 2, and only row 2 is stored.
TEST_F(Recordsets, AddNewGivesTheCounterAtOnceAndNeverAgain) {
    auto p = d->OpenRecordset("select * from persdat order by nachname");
    p->AddNew();
    EXPECT_EQ(p->Fields("PersonID").Value().toLong(), 1);
    EXPECT_EQ(p->Fields("Metasatz").Value(), Variant(false));  // Yes/No starts as No
    EXPECT_TRUE(p->Fields("Vorname").Value().isNull());
    p->CancelUpdate();
    p->AddNew();
    EXPECT_EQ(p->Fields("PersonID").Value().toLong(), 2);
    // The counter column takes no value from the caller.
    EXPECT_EQ(errorOf([&] { p->Fields("PersonID") = 7; }), vb::err::FieldNotUpdatable);
    p->Fields("Nachname") = "Neu";
    p->Fields("Metasatz") = 1;  // a check box writes 1
    p->Update();
    // After Update there is no pending edit, so a second Update and any field assignment both fail
    // until the next Edit or AddNew.
    EXPECT_EQ(errorOf([&] { p->Update(); }), vb::err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { p->Fields("Nachname") = "x"; }), vb::err::UpdateWithoutEdit);
    auto again = d->OpenRecordset("persdat");
    ASSERT_EQ(again->RecordCount(), 1);
    EXPECT_EQ(again->Fields("personid").Value().toLong(), 2);
    // The 1 written by the check box is read back as -1, the Yes value of a Yes/No column.
    EXPECT_EQ(again->Fields("metasatz").Value().toInt(), -1);
    // A reopened file goes on after the highest number given.
    d->Close();
    // Reopened into `d` so TearDown has an open database to close.
    d = ws->OpenDatabase(path("daten.ZDB"));
    auto q = d->OpenRecordset("persdat");
    q->AddNew();
    EXPECT_EQ(q->Fields("PersonID").Value().toLong(), 3);
    q->CancelUpdate();
}

TEST_F(Recordsets, ValuesAreCheckedAgainstTheirColumns) {
    auto p = d->OpenRecordset("persdat");
    p->AddNew();
    // Testdatum holds at most 10 characters, and the length is counted in characters.
    EXPECT_EQ(errorOf([&] { p->Fields("Testdatum") = "01.02.20260"; }), vb::err::FieldTooSmall);  // 11 characters
    p->Fields("Testdatum") = "Ä1.02.2026";  // 10 characters, not bytes
    p->Fields("Vorname") = "";              // empty text is a value
    p->Update();
    auto a = d->OpenRecordset("persontestergebnis");
    a->AddNew();
    a->Fields("PersonID") = 1;
    // ItemWert is a 16-bit number: 32768 is one past its largest value, and text that is no number
    // is a type mismatch.
    EXPECT_EQ(errorOf([&] { a->Fields("ItemWert") = 32768; }), vb::err::NumericOverflow);
    EXPECT_EQ(errorOf([&] { a->Fields("ItemWert") = "vier"; }), vb::err::TypeMismatch);
    a->Fields("ItemNummer") = " 17";  // text of a number is stored as the number
    // 2.5 lies between 2 and 3, and rounding to even stores 2, as the read at the next lines
    // shows.
    a->Fields("ItemWert") = 2.5;      // rounds to even
    a->Update();
    auto r = d->OpenRecordset("select * from persontestergebnis");
    EXPECT_EQ(r->Fields("itemnummer").Value(), Variant(int16_t(17)));
    EXPECT_EQ(r->Fields("itemwert").Value(), Variant(int16_t(2)));
    EXPECT_EQ(d->OpenRecordset("persdat")->Fields("Vorname").Value(), Variant(""));
    // A Null read as text is the caller's error 94.
    auto n = d->OpenRecordset("persdat");
    // The row added above set no Nachname, so its value is Null.
    EXPECT_EQ(errorOf([&] { (void)n->Fields("nachname").Value().toString(); }), vb::err::InvalidUseOfNull);
    // The checks hold for SQL too.
    EXPECT_EQ(errorOf([&] { d->Execute("update persdat set testdatum = '12345678901'"); }), vb::err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { d->Execute("update persdat set testdatum = 'ÄÖÜäöüßÄÖÜß'"); }), vb::err::FieldTooSmall);
    d->Execute("update persdat set testdatum = 'ÄÖÜäöüßÄÖÜ'");  // 10 characters of 20 bytes
    EXPECT_EQ(d->OpenRecordset("persdat")->Fields("Testdatum").Value(), Variant("ÄÖÜäöüßÄÖÜ"));
    EXPECT_EQ(errorOf([&] { d->Execute("update persontestergebnis set itemwert = 40000"); }), vb::err::NumericOverflow);
    // Through SQL, text in a number column is reported as NumericOverflow, not as the TypeMismatch
    // a field assignment gives.
    EXPECT_EQ(errorOf([&] { d->Execute("update persontestergebnis set itemwert = 'x'"); }), vb::err::NumericOverflow);
}

TEST_F(Recordsets, StoringARatingFindsTheStatementsItemTypeRows) {
    const int id = addPerson(*d, "Anna", "Berg");
    // The answer and item-type cursors of the test window, with a number compared by LIKE.
    auto answers = d->OpenRecordset("select * from persontestergebnis where personid like " + std::to_string(id));
    auto types = d->OpenRecordset("select * from typwertzuweisung where personid like " + std::to_string(id));
    // One person has 109 answer rows.
    EXPECT_EQ(answers->RecordCount(), 109);
    answers->FindFirst("itemnummer like 17");
    ASSERT_FALSE(answers->NoMatch());
    answers->Edit();
    answers->Fields("ItemWert") = 3;
    answers->Update();
    int rows = 0;
    types->FindFirst("itemnummer like  17");  // two blanks, as Str$ writes the number
    // Each FindNext goes on from the row just updated; NoMatch ends the loop after the last row of
    // item 17.
    while (!types->NoMatch()) {
        types->Edit();
        types->Fields("typrealwert") = 4 - answers->Fields("itemwert").Value().toInt();
        types->Update();
        ++rows;
        types->FindNext("itemnummer like  17");
    }
    EXPECT_EQ(rows, 2);          // statement 17 has two item-type rows in the fixture
    EXPECT_FALSE(types->Eof());  // a failed search leaves the position where it was
    types->FindFirst("itemnummer like 1");
    EXPECT_EQ(types->Fields("itemnummer").Value().toInt(), 1);  // not 17 or 100-109
    types->FindLast("itemnummer like '1*'");
    EXPECT_EQ(types->Fields("itemnummer").Value().toInt(), 17);
    types->FindPrevious("itemnummer = 10");
    EXPECT_EQ(types->Fields("itemnummer").Value().toInt(), 10);
    types->MoveFirst();
    // Only item 17's rows got a value, so the first row with Null is item 1's.
    types->FindFirst("typrealwert is Null");
    EXPECT_EQ(types->Fields("itemnummer").Value().toInt(), 1);
    EXPECT_EQ(errorOf([&] { types->FindFirst("gibtsnicht = 1"); }), vb::err::UnknownFieldInCriteria);
    EXPECT_EQ(errorOf([&] { types->FindFirst("itemnummer = = 1"); }), vb::err::CriteriaSyntaxError);
    // Both rows of item 17 were set to 4 minus the stored answer 3, which is 1.
    auto stored = d->OpenRecordset("select * from typwertzuweisung where itemnummer = 17 and typrealwert = 1");
    EXPECT_EQ(stored->RecordCount(), 2);
}

// Each name gets its own recordset, opened, added and updated in turn.
TEST_F(Recordsets, SortsTextInGermanOrderAndTiesInStoredOrder) {
    for (const char* name : {"Zander", "Ärger", "adler", "Bär", "Bach", "Öl", "Ober"}) {
        auto p = d->OpenRecordset("persdat");
        p->AddNew();
        p->Fields("Nachname") = name;
        p->Fields("Vorname") = std::string("v") + name;
        p->Update();
    }
    auto s = d->OpenRecordset("select * from persdat order by nachname, vorname");
    std::vector<std::string> names;
    for (; !s->Eof(); s->MoveNext()) names.push_back(s->Fields("Nachname").Value().toString());
    // Case is ignored and an umlaut sorts right after its base letter: adler before Ärger, Bach
    // before Bär, Ober before Öl.
    EXPECT_EQ(names, (std::vector<std::string>{"adler", "Ärger", "Bach", "Bär", "Ober", "Öl", "Zander"}));

    // Equal scores keep the order in which the rows were stored.
    auto e = d->OpenRecordset("ergebnis");
    const int id = addPerson(*d, "X", "Y");
    auto rows = d->OpenRecordset("select * from ergebnis where personid = " + std::to_string(id));
    // Types 2, 5 and 8 get 10 and every other type gets its own number, so three rows tie at the
    // top.
    for (; !rows->Eof(); rows->MoveNext()) {
        rows->Edit();
        const int t = rows->Fields("typnummer").Value().toInt();
        rows->Fields("typgesamtsumme") = (t == 2 || t == 5 || t == 8) ? 10 : t;
        rows->Update();
    }
    auto ranked = d->OpenRecordset("select * from ergebnis  where personid = " + std::string(" ") + std::to_string(id) +
                                   " order by typgesamtsumme desc");
    std::vector<int> order;
    for (; !ranked->Eof(); ranked->MoveNext()) order.push_back(ranked->Fields("TypNummer").Value().toInt());
    // The three tied rows keep their stored order 2, 5, 8 ahead of 9, 7, 6, 4, 3, 1.
    EXPECT_EQ(order, (std::vector<int>{2, 5, 8, 9, 7, 6, 4, 3, 1}));
}

// Sorted by Nachname, the three rows read Drei, Eins, Zwei, and PersonID 1 is Eins, the first one
// added.
TEST_F(Recordsets, DeleteLeavesNoCurrentRowUntilTheNextMove) {
    addPerson(*d, "A", "Eins");
    addPerson(*d, "B", "Zwei");
    addPerson(*d, "C", "Drei");
    auto p = d->OpenRecordset("select * from persdat order by nachname");  // Drei, Eins, Zwei
    p->FindFirst("PersonID =1");
    ASSERT_FALSE(p->NoMatch());
    // The deleted row stays current until the next move, and reading it gives RowDeleted.
    p->Delete();
    EXPECT_EQ(errorOf([&] { (void)p->Fields("Vorname").Value(); }), vb::err::RowDeleted);
    p->MoveNext();
    EXPECT_EQ(p->Fields("Nachname").Value().toString(), "Zwei");
    EXPECT_EQ(p->RecordCount(), 2);
    // The failed search leaves the cursor on Zwei, as the next check shows.
    p->FindFirst("PersonID =1");
    EXPECT_TRUE(p->NoMatch());
    EXPECT_EQ(p->Fields("Nachname").Value().toString(), "Zwei");
    // Requery rebuilds the set and stands on its first row, Drei.
    p->Requery();
    EXPECT_EQ(p->Fields("Nachname").Value().toString(), "Drei");
}

// A DISTINCTROW snapshot and a join of two tables take no changes even in a writable file.
TEST_F(Recordsets, SnapshotsAndReadOnlyFilesRefuseChanges) {
    addPerson(*d, "A", "Eins");
    auto snap = d->OpenRecordset("SELECT DISTINCTROW PersDat.Nachname FROM PersDat ORDER BY PersDat.PersonID;",
                                 db::RecordsetType::Snapshot);
    EXPECT_EQ(snap->Fields("nachname").Value().toString(), "Eins");
    EXPECT_EQ(errorOf([&] { snap->Edit(); }), vb::err::ReadOnlyDatabase);
    auto join = d->OpenRecordset(
        "select p.nachname, e.typnummer from persdat p, ergebnis e where p.personid = e.personid");
    // One person's 9 result rows, each joined with its person.
    EXPECT_EQ(join->RecordCount(), 9);
    EXPECT_EQ(errorOf([&] { join->AddNew(); }), vb::err::ReadOnlyDatabase);
    d->Close();
    const auto before = std::filesystem::file_size(path("daten.ZDB"));
    // The third argument opens the file read-only, so neither Edit, DELETE nor CREATE TABLE gets
    // through.
    auto ro = ws->OpenDatabase(path("daten.ZDB"), false, true);
    EXPECT_TRUE(ro->readOnly());
    auto p = ro->OpenRecordset("persdat");
    EXPECT_EQ(errorOf([&] { p->Edit(); }), vb::err::ReadOnlyDatabase);
    EXPECT_EQ(errorOf([&] { ro->Execute("delete * from persdat"); }), vb::err::ReadOnlyDatabase);
    EXPECT_EQ(errorOf([&] { ro->Execute("CREATE TABLE [Neu] ([A] short)"); }), vb::err::ReadOnlyDatabase);
    EXPECT_EQ(ro->OpenRecordset("persdat")->RecordCount(), 1);
    ro->Close();
    // An equal file size shows the read-only opening wrote nothing, not even on close.
    EXPECT_EQ(std::filesystem::file_size(path("daten.ZDB")), before);
    // Reopened writable for TearDown.
    d = ws->OpenDatabase(path("daten.ZDB"));
}

TEST_F(Recordsets, TransactionsWriteAPersonWhollyOrNotAtAll) {
    d->BeginTrans();
    addPerson(*d, "A", "Eins");
    d->Rollback();
    // The rollback takes away the person together with the 109 answer rows addPerson wrote for it.
    EXPECT_EQ(d->OpenRecordset("persontestergebnis")->RecordCount(), 0);
    EXPECT_EQ(d->OpenRecordset("persdat")->RecordCount(), 0);
    // A transaction begun on the workspace takes in the work done through `d` and commits it
    // whole.
    ws->BeginTrans();
    addPerson(*d, "B", "Zwei");
    ws->CommitTrans();
    EXPECT_EQ(d->OpenRecordset("typwertzuweisung")->RecordCount(), 126);
    // Committing with no open transaction is an error, not a silent no-op.
    EXPECT_EQ(errorOf([&] { d->CommitTrans(); }), vb::err::CommitWithoutBeginTrans);
}

TEST_F(Recordsets, DataControlFollowsItsRowAndRebinds) {
    addPerson(*d, "A", "Eins");
    addPerson(*d, "B", "Zwei");
    db::DataControl dc;
    int calls = 0;
    const int id = dc.addRowListener([&] { ++calls; });
    dc.setDatabaseName(path("daten.ZDB"));
    dc.setRecordSource("select * from persdat order by nachname, vorname");
    dc.Refresh();
    // Refresh, MoveNext and Update below each call the row listener once, so the count goes 1, 2,
    // 3.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dc.Recordset()->Fields("vorname").Value().toString(), "A");
    dc.Recordset()->MoveNext();
    EXPECT_EQ(calls, 2);
    dc.Recordset()->Edit();
    dc.Recordset()->Fields("Vorname") = "Berta";
    dc.Recordset()->Update();
    EXPECT_EQ(calls, 3);
    // Another cursor of the same file sees the change after its Refresh; no lock is left behind.
    db::DataControl other;
    // The same file under another case of its name is found and shows Berta once Refresh reads it.
    other.setDatabaseName(path("DATEN.zdb"));  // case as the programs write it
    other.setRecordSource("PersDat");
    other.Refresh();
    other.Recordset()->MoveLast();
    EXPECT_EQ(other.Recordset()->Fields("Vorname").Value().toString(), "Berta");
    d->Execute("DELETE * FROM Drucktabelle;");
    // Once removed, the listener is not called by the later Refresh or moves, so the count stays
    // 3.
    dc.removeRowListener(id);
    dc.setRecordSource("Drucktabelle");
    dc.Refresh();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(dc.Recordset()->Eof());
    dc.Recordset()->AddNew();
    dc.Recordset()->Fields("Druckseite") = 1;
    dc.Recordset()->Fields("ZeilenNr") = 1;
    dc.Recordset()->Fields("Zeilentext") = "Zeile";
    dc.Recordset()->Update();
    EXPECT_EQ(dc.Recordset()->RecordCount(), 1);
    // After close the control hands out no recordset.
    dc.close();
    EXPECT_EQ(dc.Recordset(), nullptr);
}

TEST_F(Recordsets, ADynasetSeesChangesOfOtherCursorsWhenItComesToARow) {
    addPerson(*d, "A", "Eins");
    addPerson(*d, "B", "Zwei");
    addPerson(*d, "C", "Drei");
    auto browse = d->OpenRecordset("select * from persdat order by personid");
    db::DataControl other;
    other.setDatabaseName(path("daten.ZDB"));
    other.setRecordSource("persdat");
    other.Refresh();
    auto rs = other.Recordset();
    rs->MoveNext();
    rs->Edit();
    rs->Fields("Vorname") = "Berta";
    rs->Update();
    rs->MoveNext();
    rs->Delete();
    // The browsing cursor reads row 2 when it comes to it, so it sees the other cursor's Berta.
    browse->MoveNext();
    EXPECT_EQ(browse->Fields("Vorname").Value().toString(), "Berta");
    browse->MoveNext();
    // Row 3 was deleted by the other cursor; reading and editing it both report RowDeleted.
    EXPECT_EQ(errorOf([&] { (void)browse->Fields("Vorname").Value(); }), vb::err::RowDeleted);
    EXPECT_EQ(errorOf([&] { browse->Edit(); }), vb::err::RowDeleted);
    browse->FindFirst("Vorname = 'C'");
    EXPECT_TRUE(browse->NoMatch());
    // Text compares without regard to case, as names are typed.
    EXPECT_EQ(d->OpenRecordset("select * from persdat where nachname = 'EINS'")->RecordCount(), 1);
    // A second statement is refused instead of being dropped or run.
    EXPECT_EQ(errorOf([&] { d->Execute("delete from persdat where personid = 1; drop table info"); }),
              vb::err::CharactersAfterStatementEnd);
    // Criteria are parsed on their own, so text after the closing bracket is a syntax error and
    // nothing of it runs.
    EXPECT_EQ(errorOf([&] { browse->FindFirst("personid = 1); delete from persdat; --"); }),
              vb::err::CriteriaSyntaxError);
    // Two rows remain, from the other cursor's delete, and Info is still there, so neither
    // injected statement ran.
    EXPECT_EQ(d->OpenRecordset("persdat")->RecordCount(), 2);
    EXPECT_TRUE(d->hasTable("Info"));
}

// Zett and Ahorn sorted by the alias n come out Ahorn first.
TEST_F(Recordsets, SortsOnANameOfTheSelectList) {
    addPerson(*d, "A", "Zett");
    addPerson(*d, "B", "Ahorn");
    auto r = d->OpenRecordset("select nachname as n, personid from persdat order by n");
    EXPECT_EQ(r->Fields("n").Value().toString(), "Ahorn");
    r->Edit();
    // A column named by its alias can be written; errorOf gives 0 when nothing is raised.
    EXPECT_EQ(errorOf([&] { r->Fields("n") = "x"; }), 0);
    r->Update();
    r->Requery();
    // Requery sorts again: "x" now comes before Zett, since case is ignored.
    EXPECT_EQ(r->Fields("n").Value().toString(), "x");
}
