/*
 * Tests the program's global routines through a window fixture: scoring and type ranking on shared
 * global state, rankings built from stored result rows checked against the data file's own ordered
 * read, loading the item-type table, the introduction window, printing the questionnaire, and
 * saving persons while the process is killed. Each test sets globals or rows in the fixture's data
 * file, calls one routine, then checks globals, shown messages or the file. Some tests redirect or
 * close that file, so their steps depend on order.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include "desk/testing/druck.h"
#include "desk/testing/frm_einfuehrung.h"
#include "desk/testing/rangfolge.h"
#include "desk/testing/testverwaltung.h"
#include "fenster_fixture.h"
#include "platform/draw/printer.h"
#include "platform/forms/screen.h"
#include "support/kill_test.h"

using namespace zuvtest_test;
using namespace std::chrono_literals;

namespace {

// Adds nothing to FensterTest; it only gives these tests their own suite name.
class Programm : public FensterTest {};

}  // namespace

TEST_F(Programm, ScoringWarnsOnceAboutTheFirstGapAndRankingFillsTheProgramState) {
    gAktPersonID = neuePerson("Anna", "Berg");
    // Item 7 is left out of both updates, and the single message expected below names 7, with
    // gAktAussage ending there.
    datei->Execute("UPDATE typwertzuweisung SET typrealwert = 4 WHERE typnummer = 3 AND itemnummer <> 7");
    // Type 3 alone is rated 4, so the checks below expect it first in gRang1Typsumme34 and as the
    // unambiguous main type.
    datei->Execute("UPDATE typwertzuweisung SET typrealwert = 1 WHERE typnummer <> 3 AND itemnummer <> 7");
    gSensitivity1 = 0.85f;
    gRang1Typsumme0[9] = " 8";  // left from an earlier person
    TestAuswerten();
    TypRangfolgeBestimmen();
    EXPECT_EQ(meldungen(), std::vector<std::string>{DialogTxt(65) + "  7 " + DialogTxt(66) + "\r\n" + DialogTxt(67)});
    EXPECT_EQ(gAktAussage, 7);
    EXPECT_EQ(gAktPerson[1], "Anna");
    EXPECT_GT(gTypsumme4JeTyp[3], 0);
    // Each answer of 4 adds 4 to the sum, so type 3's count of such answers is its sum divided by
    // 4.
    EXPECT_EQ(gAntwortAnzahlJeTyp(3, 5), gTypsumme4JeTyp[3] / 4);
    EXPECT_EQ(gRang1Typsumme34[9], " 3");
    EXPECT_EQ(gRang1Typsumme0[9], "");
    EXPECT_EQ(gHaupttypEindeutig, 1);
    EXPECT_EQ(gSeitenanzahl, 12);
    // The walks of the cross-check count on their own: a caller's loop on gZaehler runs through.
    int runden = 0;
    // rangfolgenVergleichen is called with gZaehler set; runden reaching 3 shows the call leaves
    // gZaehler alone, so the caller's loop neither stops early nor repeats.
    for (gZaehler = 1; gZaehler <= 3; ++gZaehler, ++runden) typrang::rangfolgenVergleichen();
    EXPECT_EQ(runden, 3);
    EXPECT_EQ(gRang1Typsumme34[9], " 3");

    // A person without rows: no current record, and no main type is left standing.
    gAktPersonID = 4711;
    EXPECT_EQ(dbtest::errorOf([] { TypRangfolgeBestimmen(); }), vb::err::NoCurrentRecord);
    EXPECT_EQ(gHaupttypEindeutig, 0);
    EXPECT_EQ(gSeitenanzahl, 10);
    EXPECT_EQ(gRang1Typsumme34[9], "");
}

TEST_F(Programm, RankingsMadeFromOneReadOrderEqualScoresAsTheDataFileDoes) {
    // Result rows stored out of the order of their types, with equal scores in every column: each
    // ranking made from the rows as stored names the types in the order the data file's own
    // ordered read gives them, also the first of several equal ones.
    gAktPersonID = neuePerson("Anna", "Berg");
    const std::string id = std::to_string(gAktPersonID);
    datei->Execute("DELETE FROM ergebnis WHERE personid = " + id);
    // Types sharing typ % 3 and typ % 2 get equal scores in every column. For example, 1 and 7
    // both have a = 1, b = 1, and 5 gives a total of 20 + 8 - 3 = 25 with typsumme34 3 + 8 = 11.
    for (int typ : {5, 2, 9, 1, 7, 3, 8, 4, 6}) {
        const int a = typ % 3, b = typ % 2;
        datei->Execute(
            "INSERT INTO ergebnis (personid, typnummer, typgesamtsumme, typsumme0, typsumme1, typsumme01, "
            "typsumme2, typsumme3, typsumme4, typsumme34, aw0, aw1, aw2, aw3, aw4, awgesamt) VALUES (" +
            id + ", " + std::to_string(typ) + ", " + std::to_string(20 + 4 * a - 3 * b) + ", " + std::to_string(-2 * b) +
            ", " + std::to_string(-a) + ", " + std::to_string(-2 * b - a) + ", " + std::to_string(2 * a) + ", " +
            std::to_string(3 * b) + ", " + std::to_string(4 * a) + ", " + std::to_string(3 * b + 4 * a) + ", " +
            std::to_string(b) + ", " + std::to_string(a) + ", 0, " + std::to_string(b) + ", " + std::to_string(a) +
            ", 14)");
    }
    gSensitivity1 = 0.5f;
    // Rows come back as stored, so the first is type 5, the first one inserted.
    const std::vector<typrang::Ergebniszeile> gespeichert = typrang::ergebniszeilenDerPerson();
    ASSERT_EQ(gespeichert.size(), 9u);
    EXPECT_EQ(gespeichert.front().typ, 5);
    for (const typrang::Rangfolge* art :
         {&typrang::kNachGesamt, &typrang::kNachSumme4, &typrang::kNachSumme3, &typrang::kNachSumme34,
          &typrang::kNachSumme2, &typrang::kNachSumme1, &typrang::kNachSumme0, &typrang::kNachSumme01}) {
        SCOPED_TRACE(art->ordnung);
        RangListe dateiEins{}, dateiZwei{}, eins{}, zwei{};
        int16_t dateiSpitze = 0, spitze = 0;
        std::vector<typrang::Ergebniszeile> gelesen;
        // Builds the ranking from the file and records in gelesen the rows in the order the file
        // read them. The in-memory ranking must match its lists, its top value and its return.
        const int16_t dateiErster = typrang::rangfolgeBilden(*art, dateiEins, dateiZwei, dateiSpitze, &gelesen);
        EXPECT_EQ(typrang::rangfolgeAus(*art, gespeichert, eins, zwei, spitze), dateiErster);
        EXPECT_EQ(eins, dateiEins);
        EXPECT_EQ(zwei, dateiZwei);
        EXPECT_EQ(spitze, dateiSpitze);
        // Sorting the stored rows must break ties exactly as the file's read did, type by type.
        const std::vector<typrang::Ergebniszeile> geordnet = typrang::geordnet(gespeichert, *art);
        ASSERT_EQ(geordnet.size(), gelesen.size());
        for (size_t k = 0; k < geordnet.size(); ++k) EXPECT_EQ(geordnet[k].typ, gelesen[k].typ) << k;
    }
}

TEST_F(Programm, ItemTypeTableLoadsAtStartAndAFailureIsShown) {
    gItemNummer.clear();
    LadeTestItemTyp();
    // 126 equals the typwertzuweisung rows each saved person must have, as checked in the kill
    // test.
    EXPECT_EQ(gItemNummer.size(), 126u);
    EXPECT_TRUE(meldungen().empty());
    // A missing program database empties the table and shows LabelTxt(363) instead of failing
    // silently.
    gProgrammDB = path("fehlt.sdb");
    LadeTestItemTyp();
    EXPECT_TRUE(gItemNummer.empty());
    EXPECT_TRUE(gezeigt(LabelTxt(363)));
}

TEST_F(Programm, IntroductionWindowShowsTheTextAndAMissingFileOpensNone) {
    // Written in binary so the raw bytes and CRLF line ends reach the reader unchanged. The
    // literal is split because a hex escape followed directly by 'e' would absorb it as another
    // hex digit.
    std::ofstream(path("zuvinfo.txt"), std::ios::binary) << "Gr\x81\xe1"
                                                            "e an alle\r\nZweite Zeile\r\n";
    gStandardschriftKursiv = true;
    EinfuehrungstextAnzeigen();
    EXPECT_EQ(gEinfuehrungstext, "Grüße an alle\r\nZweite Zeile\r\n");
    auto* f = qobject_cast<forms::Form*>(gEinfuehrungFenster.data());
    ASSERT_NE(f, nullptr);
    auto* e = static_cast<frmeinfuehrung*>(f);
    // The text box holds LF line ends, while gEinfuehrungstext keeps the file's CRLF.
    EXPECT_EQ(e->Text1.Text(), "Grüße an alle\nZweite Zeile\n");
    EXPECT_TRUE(e->Text1.font().italic());  // the standard font, italic included
    // A click into the text decides whether there is something to copy.
    auto klick = [&] {
        // The release is sent to the viewport, the widget that receives clicks inside a scroll
        // area.
        QWidget* flaeche = static_cast<QAbstractScrollArea*>(e->Text1.editor())->viewport();
        QMouseEvent los(QEvent::MouseButtonRelease, QPointF(5, 5), flaeche->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(flaeche, &los);
    };
    e->Text1.setSelLength(0);
    klick();
    EXPECT_FALSE(e->mnuTextBearbeiten.Enabled());
    e->Text1.setSelStart(0);
    e->Text1.setSelLength(5);
    klick();
    EXPECT_TRUE(e->mnuTextBearbeiten.Enabled());
    e->mnuTextkopieren_Click();
    EXPECT_EQ(forms::Clipboard::GetText(), "Grüße");
    forms::Unload(*f);

    std::filesystem::remove(path("zuvinfo.txt"));
    // Cleared so the check below shows that no new window was opened.
    gEinfuehrungFenster = nullptr;
    EinfuehrungstextAnzeigen();
    EXPECT_TRUE(gezeigt("zuvinfo.txt"));
    EXPECT_EQ(gEinfuehrungFenster.data(), nullptr);
}

TEST_F(Programm, QuestionnaireCommandAsksFirstAndPrintsOneDocument) {
    std::filesystem::copy_file(std::string(ZUV_DIST_DIR) + "/zuv_symb_druckkopf.bmp", path("zuv_symb_druckkopf.bmp"));
    auto& pr = draw::printer();
    pr.setOutputFileName(path("fragebogen.pdf"));
    // Answering No prints nothing. Answering Yes writes exactly one file of at least 12 pages and
    // leaves gAusgabe on the printer.
    host->answer(forms::vbNo);
    FragebogenDrucken(zuvtest::DruckSchalter{});
    EXPECT_TRUE(pr.writtenFiles().empty());
    host->answer(forms::vbYes);
    FragebogenDrucken(zuvtest::DruckSchalter{});
    ASSERT_EQ(pr.writtenFiles().size(), 1u);
    EXPECT_GE(gSeite, 12);
    EXPECT_EQ(gAusgabe, &pr);
    // pr is a shared object, so the output name is reset for later tests.
    pr.setOutputFileName("");
}

// The program is killed while it saves persons: the file stays sound, and every person in it is
// whole (1 + 109 + 126 + 9 rows) or not there at all.
TEST_F(Programm, KilledWhileSavingLeavesEveryPersonWholeOrAbsent) {
    // Every handle on test.ZDB is dropped here, so that only the worker below writes to it.
    datei->Close();
    datei.reset();
    gDatenbank.reset();
    const std::string file = path("test.ZDB");
    const std::string q = "sqlite3 '" + file + "' ";
    // The worker opens the file, signals that it is ready, then adds persons without end,
    // reporting after each one. After every kill, the second callback inspects the file.
    support::killAtManyMoments(
        3, 300ms,
        [&](const std::function<void()>& bereit, const std::function<void()>& soWeit) {
            auto d = ws->OpenDatabase(file);
            bereit();
            for (int i = 0;; ++i) {
                support::neuePerson(*d, tabelle, {{"Nachname", vb::Variant("Person " + std::to_string(i))}});
                soWeit();
            }
        },
        [&](const support::KillRound& r) {
            EXPECT_TRUE(r.killed) << "round " << r.index;
            EXPECT_EQ(shell(q + "'pragma integrity_check'"), "ok\n");
            // Counts persons whose row counts are not 109, 126 and 9. Zero means each kill left
            // only whole persons behind.
            EXPECT_EQ(shell(q + "\"select count(*) from persdat p where (select count(*) from persontestergebnis a "
                                "where a.personid = p.personid) <> 109 or (select count(*) from typwertzuweisung t "
                                "where t.personid = p.personid) <> 126 or (select count(*) from ergebnis e where "
                                "e.personid = p.personid) <> 9\""),
                      "0\n");
            // Rows of a person whose persdat row is missing would be fragments left by an
            // unfinished save.
            EXPECT_EQ(shell(q + "\"select count(*) from typwertzuweisung where personid not in (select personid from "
                                "persdat)\""),
                      "0\n");
        });
    // Across all rounds, at least one save must have been committed.
    EXPECT_NE(shell(q + "'select count(*) from persdat'"), "0\n");
}
