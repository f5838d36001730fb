// A data file that cannot be written: opening it for writing says what keeps it from that and how
// to read it all the same; opened read-only it says so in the caption and offers nothing that
// would write into it, while its persons are read, evaluated and printed.

#include <sys/stat.h>
#include <sys/wait.h>

#include "desk/evaluation/auswertform.h"
#include "desk/reports/frm_report.h"
#include "desk/testing/frm_pers.h"
#include "desk/testing/testverwaltung.h"
#include "frame_fixture.h"
#include "support/fork.h"
#include "support/konten.h"

using namespace frame_test;

namespace {

class NurLesen : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(starte());  // no recent file, no name given: no file open
        h().clearRecords();
    }
    // A data file with two persons, closed again.
    std::string dateiMitPersonen(const std::string& name) {
        const std::string a = neueDatei(name);
        personenAnlegen(*gDatenbank, 2);
        mdi().mnuClose_Click();
        return a;
    }
    // The one message of opening `datei` for writing, which must fail.
    std::string oeffnenScheitert(const std::string& datei) {
        h().clearRecords();
        h().chooseFile(datei);
        mdi().mnuOpen_Click();
        EXPECT_FALSE(gDateiOffen);
        const auto m = h().messages();
        EXPECT_EQ(m.size(), 1u);
        return m.empty() ? std::string() : m.back();
    }
    static bool enthaelt(const std::string& text, const std::string& teil) {
        return text.find(teil) != std::string::npos;
    }
};

// Before: every cause gave "sie ist schreibgeschützt oder Sie haben keine Schreibberechtigung",
// also a folder the user may not write, and nothing said that the file opens read-only.
TEST_F(NurLesen, AFileThatCannotBeWrittenNamesTheCauseAndHowToReadIt) {
    const std::string a = dateiMitPersonen("A");
    ASSERT_EQ(::chmod(a.c_str(), 0444), 0);
    std::string m = oeffnenScheitert(a);
    EXPECT_TRUE(enthaelt(m, "sie ist schreibgeschützt, oder Sie haben keine Schreibberechtigung für sie")) << m;
    EXPECT_TRUE(enthaelt(m, a)) << m;
    EXPECT_TRUE(enthaelt(m, DialogTxt(8))) << m;
    EXPECT_TRUE(enthaelt(DialogTxt(8), "„Schreibgeschützt öffnen“"));
    EXPECT_FALSE(enthaelt(m, "Nummer")) << m;
    EXPECT_EQ(h().records().back().style, forms::vbExclamation);
    // What the message says works.
    h().chooseFile(a, true);
    mdi().mnuOpen_Click();
    EXPECT_TRUE(gDateiOffen);
    mdi().mnuClose_Click();
    ASSERT_EQ(::chmod(a.c_str(), 0644), 0);

    // A medium that takes no writes (a read-only mount, which holds for root too).
    {
        support::NurLesbareAnsicht ansicht(dir);
        if (ansicht.fehler().empty()) {
            const std::string gesehen = (ansicht.pfad() / "A.ZDB").string();
            m = oeffnenScheitert(gesehen);
            EXPECT_TRUE(enthaelt(m, "Datenträger, der nur gelesen werden kann")) << m;
            EXPECT_TRUE(enthaelt(m, DialogTxt(8))) << m;
            h().chooseFile(gesehen, true);
            mdi().mnuOpen_Click();
            EXPECT_TRUE(gDateiOffen);
            mdi().mnuClose_Click();
        } else {
            std::cerr << "no read-only mount on this machine: " << ansicht.fehler() << "\n";
        }
    }

    // A writable file in a folder the user may not write, where its log would go: the folder is
    // named. Root writes into any folder, so this runs in a child without root's capabilities.
    const fs::path ordner = dir / "nur_lesen";
    fs::create_directory(ordner);
    const std::string b = (ordner / "B.ZDB").string();
    fs::copy_file(a, b);
    fs::permissions(ordner, fs::perms::owner_read | fs::perms::owner_exec);
    const pid_t kind = support::forkChild();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        support::rechteAblegen();
        h().clearRecords();
        h().chooseFile(b);
        mdi().mnuOpen_Click();
        const auto meldungen = h().messages();
        const bool benannt = !gDateiOffen && meldungen.size() == 1 &&
                             enthaelt(meldungen[0], "in ihren Ordner „" + ordner.string() + "“ dürfen Sie nicht") &&
                             enthaelt(meldungen[0], "Die Datei selbst ist nicht schreibgeschützt.") &&
                             enthaelt(meldungen[0], DialogTxt(8));
        h().chooseFile(b, true);
        mdi().mnuOpen_Click();
        const bool gelesen = gDateiOffen && h().messages().size() == 1;
        mdi().mnuClose_Click();
        ::_exit((benannt ? 0 : 1) | (gelesen ? 0 : 2));
    }
    const int status = support::childEnds(kind);
    fs::permissions(ordner, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the folder was not named as the cause, with the way to read the file";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the file did not open read-only";
}

// Before: the caption named the file as any other, and Neu, Ändern, Löschen, XML-Import, the
// import and the test stayed enabled and failed only after their question.
TEST_F(NurLesen, AFileOpenReadOnlySaysSoAndOffersNothingThatWrites) {
    const std::string a = neueDatei("A");
    personenAnlegen(*gDatenbank, 2);
    // Person 1 evaluated while the file could be written; person 2 rated and never evaluated.
    gAktPersonID = 1;
    mdi().mnuAuswertung_Click();
    ASSERT_EQ(gFensterAnzahl, 1);
    mdi().mnuClose_Click();

    h().clearRecords();
    h().chooseFile(a, true);
    mdi().mnuOpen_Click();
    ASSERT_TRUE(gDateiOffen);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0: " + a + " " + LabelTxt(10));
    EXPECT_EQ(LabelTxt(10), "(schreibgeschützt)");
    EXPECT_FALSE(mdi().mnuImportZUV40.Enabled());
    EXPECT_TRUE(mdi().mnuBackup.Enabled());  // a copy elsewhere writes nothing into the file

    PersonendatenAnzeigen();
    auto& p = forms::Instance<frmpers>();
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.Bezeichnung15.Caption(), "2");
    for (auto* b : {&p.Befehl4, &p.Befehl5, &p.Befehl6, &p.Befehl7, &p.Command2}) EXPECT_FALSE(b->isEnabled());
    for (auto* b : {&p.Befehl1, &p.Befehl3, &p.Befehl8, &p.Befehl9, &p.Befehl2, &p.Command1}) EXPECT_TRUE(b->isEnabled());
    p.Befehl1_Click();  // the shown person, 1, becomes the current one
    ASSERT_EQ(gAktPersonID, 1);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0: " + a + " " + LabelTxt(10) + " - " + DialogTxt(34) + " " + gAktPerson[1] +
                                   " " + gAktPerson[2] + "/" + gAktPerson[11]);
    EXPECT_FALSE(mdi().mnuDurchführen.Enabled());
    EXPECT_FALSE(mdi().mnuWiederholen.Enabled());
    EXPECT_FALSE(mdi().SSCommand1[1]->isEnabled());
    EXPECT_FALSE(forms::Default<frmAssist>().SSCommand1[0].isEnabled());
    EXPECT_FALSE(mdi().mnuImportZUV40.Enabled());
    // Reading, evaluating and printing stay.
    EXPECT_TRUE(mdi().mnuPersonendaten.Visible());
    EXPECT_TRUE(mdi().mnuPrintReport.Visible() && mdi().mnuPrintReport.Enabled());
    EXPECT_TRUE(mdi().mnuAuswertung.Enabled());
    for (int i : {2, 3, 4, 5, 6, 8}) EXPECT_TRUE(mdi().SSCommand1[i]->isEnabled()) << i;
    h().clearRecords();
    mdi().mnuAuswertung.choose();
    EXPECT_TRUE(h().messages().empty()) << h().messages().front();
    EXPECT_EQ(gFensterAnzahl, 1);

    // A person whose results the file does not hold yet: the message says that and what to do;
    // the report, which scores on a copy of its own, prints.
    gAktPersonID = 2;
    h().clearRecords();
    mdi().mnuAuswertung.choose();
    ASSERT_EQ(h().messages().size(), 1u);
    EXPECT_NE(h().messages()[0].find(DialogTxt(9) + DialogTxt(12)), std::string::npos) << h().messages()[0];
    EXPECT_EQ(gFensterAnzahl, 1);
    h().clearRecords();
    mdi().mnuPrintReport.choose();
    auto& bericht = forms::Instance<frmReport>();
    EXPECT_TRUE(h().messages().empty()) << h().messages().front();
    ASSERT_NE(bericht.CrystalReport1.document(), nullptr);
    forms::Unload(bericht);

    // The same file opened for writing offers everything again.
    h().answer(forms::vbYes);
    mdi().mnuFileArray_Click(1);
    ASSERT_TRUE(gDateiOffen);
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 5.0: " + a);
    EXPECT_TRUE(mdi().mnuImportZUV40.Enabled());
    PersonendatenAnzeigen();
    auto& q = forms::Instance<frmpers>();
    for (auto* b : {&q.Befehl4, &q.Befehl6, &q.Befehl7, &q.Command2}) EXPECT_TRUE(b->isEnabled());
    q.Befehl1_Click();
    EXPECT_TRUE(mdi().mnuDurchführen.Enabled());
    EXPECT_TRUE(mdi().mnuWiederholen.Enabled());
    EXPECT_TRUE(mdi().SSCommand1[1]->isEnabled());
    EXPECT_TRUE(forms::Default<frmAssist>().SSCommand1[0].isEnabled());
}

}  // namespace

namespace {

// Before: a backup of a file opened read-only made its log and index beside it, 0 bytes and as
// write-protected as the file; once the file was writable again, opening it was refused because
// of them (3051). Now nothing is made beside the file, and empty side files such a program left
// do not keep the file from opening. File modes only hold for an ordinary account: the child drops
// root's capabilities.
TEST_F(NurLesen, NothingIsMadeBesideAFileOpenReadOnlyAndEmptyLeftoversDoNotStopTheNextOpening) {
    const std::string a = dateiMitPersonen("A");
    auto beiIhr = [&] {
        std::vector<std::string> da;
        for (const char* seite : {"-wal", "-shm", "-journal"})
            if (fs::exists(a + seite)) da.push_back(a + seite);
        return da;
    };
    const pid_t kind = support::forkChild();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        support::rechteAblegen();
        int fehler = 0;
        ::chmod(a.c_str(), 0444);
        h().chooseFile(a, true);
        mdi().mnuOpen_Click();
        if (!gDateiOffen) fehler |= 1;
        gAktPersonID = 1;
        mdi().mnuAuswertung.choose();
        // Backed up (the question to close the file answered Yes) and compacted from.
        h().answer(forms::vbYes).chooseFile(pfad("Sicher"));
        mdi().BackUpDB();
        if (!fs::exists(dir / "Sicher.ZDB")) fehler |= 2;
        h().chooseFile(a).chooseFile(pfad("Kompakt"));
        mdi().CompactDB();
        if (!fs::exists(dir / "Kompakt.ZDB")) fehler |= 2;
        for (const std::string& s : beiIhr()) {
            std::fprintf(stderr, "beside the read-only file: %s\n", s.c_str());
            fehler |= 4;
        }
        // Writable again, it opens for writing, as the message of the read-only file promised.
        ::chmod(a.c_str(), 0644);
        h().clearRecords();
        h().chooseFile(a);
        mdi().mnuOpen_Click();
        if (!gDateiOffen || !h().messages().empty()) fehler |= 8;
        mdi().mnuClose_Click();
        // Empty side files, write-protected, as such a backup left them: no reason to refuse.
        for (const char* seite : {"-wal", "-shm"}) {
            std::ofstream(a + seite).close();
            ::chmod((a + seite).c_str(), 0444);
        }
        h().clearRecords();
        h().chooseFile(a);
        mdi().mnuOpen_Click();
        if (!gDateiOffen || !h().messages().empty()) fehler |= 16;
        mdi().mnuClose_Click();
        for (const std::string& m : h().messages()) std::fprintf(stderr, "%s\n", m.c_str());
        ::_exit(fehler);
    }
    const int status = support::childEnds(kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not opened read-only, 2: no backup or copy, 4: something beside the "
                                         "file, 8: not opened once writable, 16: refused for empty side files";
}

}  // namespace
