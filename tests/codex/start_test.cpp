// Start-up, main window and window counting of the reader.

#include "codex_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "codex/frm_info.h"
#include "platform/forms/screen.h"
#include "platform/vb/ascii.h"
#include "platform/vb/strings.h"
#include "support/gui_input.h"
#include "support/konten.h"

using namespace codex_test;
using Kind = forms::HostRecord::Kind;

namespace {

// The user's own settings and data folders, in a folder of the test's own, for as long as it runs.
struct EigeneOrdner {
    // Points XDG_CONFIG_HOME and XDG_DATA_HOME at subfolders of a fresh temporary folder,
    // replacing any value set before.
    EigeneOrdner() : pfad(support::makeTempDir("zuv-eigen")) {
        ::setenv("XDG_CONFIG_HOME", (pfad / "konfig").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (pfad / "daten").c_str(), 1);
    }
    // The variables are unset, not restored, and the folder is removed with an error code so the
    // destructor cannot throw.
    ~EigeneOrdner() {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        fs::remove_all(pfad, ec);
    }
    // Copying is deleted so that no two objects remove the same folder.
    EigeneOrdner(const EigeneOrdner&) = delete;
    EigeneOrdner& operator=(const EigeneOrdner&) = delete;
    const fs::path pfad;
};

// One start: form9 shows its texts and stays hidden with Zeit1 off, Form4 is loaded but hidden,
// and the main window is visible with its captions from the reader's tables.
TEST_F(CodexTest, StartOpensOneDescriptionWindowWithTheFirstTopic) {
    inhalt();
    ASSERT_TRUE(starte());
    form9& s = forms::Instance<form9>();
    EXPECT_EQ(s.Label1.Caption(), LabelTxt(0) + " " + LabelTxt(1));
    EXPECT_EQ(s.Label3.Caption(), "Z.U.V. 4.0");
    EXPECT_EQ(s.Label4.Caption(), LabelTxt(39));
    EXPECT_FALSE(s.Zeit1.Enabled());
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(forms::IsLoaded<Form4>());
    EXPECT_FALSE(forms::Instance<Form4>().Visible());
    EXPECT_TRUE(mdi().Visible());
    EXPECT_EQ(mdi().Caption(), "Z.U.V. 4.0 Typenbeschreibungen");
    EXPECT_EQ(mdi().mnuBeenden.Caption(), MenuTxt(0));
    EXPECT_EQ(mdi().mnuDruckAlleThemen.Caption(), MenuTxt(28));
    EXPECT_EQ(mdi().mnuUebereinander.Caption(), MenuTxt(23));
    // The reader's own texts and settings row.
    EXPECT_EQ(DialogTxt(3), "Z.U.V. Typenbeschreibungen");
    EXPECT_EQ(gStandardschriftart, "Arial");
    EXPECT_EQ(gTypbezeichnung[2], "Helfer");

    // Exactly one description window, counted in gFensterAnzahl, with topic 1 of type 1 shown;
    // copying stays off while nothing is selected.
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(gFensterAnzahl, 1);
    EXPECT_TRUE(mdi().mnuBearbeiten.Visible());
    EXPECT_TRUE(mdi().mnuWindow.Visible());
    EXPECT_FALSE(mdi().mnuKopieren.Enabled());
    EXPECT_EQ(mdi().txtStatusMsg->Caption(), LabelTxt(5));
    Form2& f = erstes();
    EXPECT_EQ(f.Combo1.Text(), "Thema 1");
    EXPECT_NE(f.RichTextBox1.Text().find("Text zu Thema 1 für Typ 1."), std::string::npos);
    EXPECT_EQ(f.Caption(), gTypbezeichnung[1]);
    EXPECT_TRUE(h().messages().empty());
}

TEST_F(CodexTest, AStartThatFailsEndsAfterItsMessage) {
    // Without zuv.sdb the start fails: form9 reports abgebrochen, the main window is never loaded,
    // and a single error box is shown.
    fs::remove(dir / "zuv.sdb");
    EXPECT_FALSE(starte());
    form9& s = forms::Instance<form9>();
    EXPECT_TRUE(s.abgebrochen());
    EXPECT_FALSE(s.Visible());
    EXPECT_FALSE(mdi().isLoaded());
    // The standard error box: its fixed words, the reason and the number.
    ASSERT_EQ(h().messages().size(), 1u);
    const std::string text = h().messages()[0];
    // The box starts with its fixed words, then names the reason and the file, and ends with a
    // line giving the number.
    EXPECT_EQ(text.rfind("Folgender Fehler trat auf:\r\n\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("nicht gestartet"), std::string::npos);
    EXPECT_NE(text.find("zuv.sdb"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nNummer: "), std::string::npos);
    EXPECT_EQ(h().last(Kind::MsgBox)->title, "Z.U.V. 4.0 Typenbeschreibungen");
}

TEST_F(CodexTest, TheDataFolderOfTheIniFileIsFoundWhateverItsCase) {
    inhalt();
    std::string ini = support::readFile(dir / "Zuv50.ini");
    const std::string ordner = dir.string();
    // The data folder in the ini file is replaced by its upper-case spelling, and the start must
    // still find the folder and show no message.
    const std::string anders = vb::ascii::upper(ordner);
    ini = vb::Replace(ini, ordner, anders);
    support::writeFile(dir / "Zuv50.ini", ini);
    ASSERT_TRUE(starte());
    EXPECT_EQ(fenster().size(), 1u);
    EXPECT_TRUE(h().messages().empty());
}

TEST_F(CodexTest, AnAdministratorsInstallationStartsOnTheUsersOwnIniAndSettings) {
    inhalt();
    const EigeneOrdner eigeneOrdner;
    const fs::path& eigen = eigeneOrdner.pfad;
    // A read-only view of the test folder stands in for an installation the user cannot write to;
    // the test is skipped where no such mount can be made.
    support::NurLesbareAnsicht ansicht(dir);
    if (!ansicht.fehler().empty()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht.fehler();
    files::setProgramFolder(ansicht.pfad().string());
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_TRUE(h().messages().empty());
    EXPECT_EQ(fenster().size(), 1u);
    // The ini file and the settings database are taken from the user's own config folder, under
    // "zuv".
    EXPECT_EQ(gIniDatei, (eigen / "konfig" / "zuv" / "Zuv50.ini").string());
    EXPECT_EQ(gProgrammDB, (eigen / "konfig" / "zuv" / "zuv.sdb").string());
    // The content database is the installation's, read where it lies.
    EXPECT_EQ(fs::path(files::resolve(Inhaltsdatenbank())).parent_path(), ansicht.pfad());
    EXPECT_NE(erstes().RichTextBox1.Text().find("Text zu Thema 1 für Typ 1."), std::string::npos);
    // Windows and engine are released before the view and the folders go away at the end of the
    // scope.
    forms::resetAllWindows();
    db::DBEngine::instance().reset();
}

// Before: the user's copy of the settings database that an older installation made lacked the
// reader's texts this one added, and whatever needed one of them failed. Now the start adds the rows
// the copy lacks, of the reader's tables and ZUVDESK's alike, and only those: the reader's settings
// row stays as the user left it.
TEST_F(CodexTest, TheUsersSettingsCopyOfAnOlderInstallationGainsTheTextsItLacks) {
    inhalt();
    const EigeneOrdner eigeneOrdner;
    const fs::path& eigen = eigeneOrdner.pfad;
    const fs::path kopie = eigen / "konfig" / "zuv" / "zuv.sdb";
    fs::create_directories(kopie.parent_path());
    fs::copy_file(dir / "zuv.sdb", kopie);
    // Runs one statement, or several separated by semicolons, through sqlite3 in batch mode and
    // returns its output; a non-zero exit fails the test.
    auto sql = [](const fs::path& datei, const std::string& befehl) {
        auto r = support::run("sqlite3 -batch " + support::shellQuote(datei.string()) + " " +
                              support::shellQuote(befehl));
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    };
    auto texte = [&](const fs::path& datei, const std::string& tabelle) {
        return sql(datei, "SELECT ID, BeschriftungDtsch FROM " + tabelle + " ORDER BY ID");
    };
    // The copy loses the last two rows of labelTxtTypen and DialogTxtTypen and every labelTxt row
    // from ID 464 on, and its font is set to Courier so that overwriting the settings row would
    // show.
    sql(kopie,
        "DELETE FROM labelTxtTypen WHERE ID >= (SELECT max(ID) - 1 FROM labelTxtTypen);"
        "DELETE FROM DialogTxtTypen WHERE ID >= (SELECT max(ID) - 1 FROM DialogTxtTypen);"
        "DELETE FROM labelTxt WHERE ID >= 464; UPDATE KonfigurationTypen SET Standardschriftart = 'Courier';");
    const std::string konfiguration = sql(kopie, "SELECT * FROM KonfigurationTypen");
    // Checks that the rows were really removed before the start, so the later equality proves they
    // were added again.
    ASSERT_NE(texte(kopie, "labelTxtTypen"), texte(dir / "zuv.sdb", "labelTxtTypen"));
    support::NurLesbareAnsicht ansicht(dir);
    if (!ansicht.fehler().empty()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht.fehler();
    files::setProgramFolder(ansicht.pfad().string());
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_TRUE(h().messages().empty());
    EXPECT_EQ(gProgrammDB, kopie.string());
    for (const char* t : {"labelTxtTypen", "DialogTxtTypen", "labelTxt"})
        EXPECT_TRUE(texte(kopie, t) == texte(dir / "zuv.sdb", t)) << t;
    // The settings row is unchanged, byte for byte in sqlite3's output, and the loaded font is
    // still Courier.
    EXPECT_EQ(sql(kopie, "SELECT * FROM KonfigurationTypen"), konfiguration);
    EXPECT_EQ(gStandardschriftart, "Courier");
    std::string geladen;
    // Joining with "\n" gives the same form as sqlite3's one value per line, so the loaded texts
    // must equal the installation's in ID order.
    for (const std::string& t : gLabelTxt) geladen += t + "\n";
    EXPECT_TRUE(geladen == sql(dir / "zuv.sdb", "SELECT BeschriftungDtsch FROM labelTxtTypen ORDER BY ID"));
    geladen.clear();
    for (const DialogText& d : gDialogTxt) geladen += d.Text + "\n";
    EXPECT_TRUE(geladen == sql(dir / "zuv.sdb", "SELECT BeschriftungDtsch FROM DialogTxtTypen ORDER BY ID"));
    // The last dialog text added back can be fetched by its index.
    EXPECT_EQ(DialogTxt(static_cast<int>(gDialogTxt.size()) - 1), gDialogTxt.back().Text);
    forms::resetAllWindows();
    db::DBEngine::instance().reset();
}

TEST_F(CodexTest, TenWindowsAtMostAndTheMenusFollowTheirCount) {
    inhalt();
    ASSERT_TRUE(starte());
    // Nine clicks on top of the start window make ten. The eleventh is refused with DialogTxt(33)
    // in an OK-only box, and the status line and pointer stay as they were.
    for (int i = 0; i < 9; ++i) mdi().SSCommand1->Click();
    EXPECT_EQ(fenster().size(), 10u);
    EXPECT_EQ(gFensterAnzahl, 10);
    mdi().SSCommand1->Click();
    EXPECT_EQ(fenster().size(), 10u);
    ASSERT_EQ(h().messages().size(), 1u);
    EXPECT_EQ(h().messages()[0], DialogTxt(33));
    EXPECT_EQ(h().last(Kind::MsgBox)->style, forms::vbOKOnly);
    EXPECT_EQ(mdi().txtStatusMsg->Caption(), LabelTxt(5));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);

    forms::Unload(*fenster()[4]);
    // warte lets the unload be processed before the count is read.
    warte();
    EXPECT_EQ(gFensterAnzahl, 9);
    mdi().mnuTypeViewer.choose();
    EXPECT_EQ(fenster().size(), 10u);

    // With no window left, the edit and window menus are hidden.
    for (Form2* f : fenster()) forms::Unload(*f);
    warte();
    EXPECT_EQ(gFensterAnzahl, 0);
    EXPECT_FALSE(mdi().mnuBearbeiten.Visible());
    EXPECT_FALSE(mdi().mnuWindow.Visible());

    // One window fills the area; a second one cascades both.
    mdi().mnuTypeViewer_Click();
    EXPECT_TRUE(mdi().mnuWindow.Visible());
    // The viewport's rectangle is the area the windows are laid out in.
    const QRect bereich = mdi().mdiArea()->viewport()->rect();
    auto rahmen = [](Form2* f) { return f->outerWindow()->geometry(); };
    EXPECT_EQ(rahmen(fenster()[0]), bereich);
    mdi().mnuTypeViewer_Click();
    EXPECT_NE(rahmen(fenster()[0]).topLeft(), rahmen(fenster()[1]).topLeft());
    mdi().mnuVertikal_Click();
    EXPECT_EQ(rahmen(fenster()[0]).height(), bereich.height());
    // QRect::right() is left + width - 1, so right() + 1 is the first column next to the first
    // window.
    EXPECT_EQ(rahmen(fenster()[1]).left(), rahmen(fenster()[0]).right() + 1);
    mdi().mnuHorizontal_Click();
    EXPECT_EQ(rahmen(fenster()[0]).width(), bereich.width());
    EXPECT_EQ(rahmen(fenster()[1]).top(), rahmen(fenster()[0]).bottom() + 1);
}

TEST_F(CodexTest, ExitAsksFirstAndNoLeavesEverythingOpen) {
    inhalt();
    ASSERT_TRUE(starte());
    // With vbNo queued, exit asks once and then leaves the main window and the description window
    // open.
    h().answer(forms::vbNo);
    mdi().mnuBeenden.choose();
    ASSERT_EQ(h().records(Kind::MsgBox).size(), 1u);
    EXPECT_EQ(h().last(Kind::MsgBox)->text, DialogTxt(2));
    EXPECT_EQ(h().last(Kind::MsgBox)->style, 52);
    EXPECT_EQ(h().last(Kind::MsgBox)->title, DialogTxt(3));
    EXPECT_TRUE(mdi().isLoaded());
    EXPECT_EQ(fenster().size(), 1u);

    bool beendet = false;
    // The unloaded signal shows that Yes really ends the main window, and the record count shows
    // no question beyond the second.
    QObject::connect(&mdi(), &forms::Form::unloaded, [&] { beendet = true; });
    h().answer(forms::vbYes);
    mdi().mnuBeenden.choose();
    EXPECT_TRUE(beendet);
    EXPECT_FALSE(mdi().isLoaded());
    EXPECT_EQ(h().records(Kind::MsgBox).size(), 2u);  // no further question
}

TEST_F(CodexTest, HelpOpensTheFileItLookedForOrSaysItIsMissing) {
    inhalt();
    ASSERT_TRUE(starte());
    mdi().SSCommand3->Click();
    ASSERT_NE(h().last(Kind::Help), nullptr);
    // The help button opens the help file from the data folder with no page title. Once the file
    // is removed, the menu item shows DialogTxt(7) and opens no help.
    EXPECT_EQ(h().last(Kind::Help)->text, (dir / "ZUVTYP.chm").string());
    EXPECT_EQ(h().last(Kind::Help)->title, "");

    fs::remove(dir / "ZUVTYP.chm");
    h().clearRecords();
    mdi().mnuInhalt.choose();
    EXPECT_EQ(h().last(Kind::Help), nullptr);
    ASSERT_EQ(h().messages().size(), 1u);
    EXPECT_EQ(h().messages()[0], DialogTxt(7));
    EXPECT_EQ(h().last(Kind::MsgBox)->style, 48);
}

TEST_F(CodexTest, CopyPutsTheSelectedTextOnTheClipboard) {
    inhalt();
    ASSERT_TRUE(starte());
    Form2& f = erstes();
    forms::Clipboard::Clear();
    // A known text on the clipboard shows that copying with nothing selected leaves the clipboard
    // alone.
    forms::Clipboard::SetText("vorher");
    mdi().mnuKopieren_Click();  // nothing selected
    EXPECT_EQ(forms::Clipboard::GetText(), "vorher");

    // Selecting the first seven characters gives "Thema 1" and enables copying; a selection of
    // length 0 disables it again.
    f.RichTextBox1.setSelStart(0);
    f.RichTextBox1.setSelLength(7);
    EXPECT_TRUE(mdi().mnuKopieren.Enabled());
    mdi().mnuKopieren.choose();
    EXPECT_EQ(forms::Clipboard::GetText(), "Thema 1");
    f.RichTextBox1.setSelLength(0);
    EXPECT_FALSE(mdi().mnuKopieren.Enabled());
}

TEST_F(CodexTest, ToolbarHintsAndTheAboutBox) {
    inhalt();
    ASSERT_TRUE(starte());
    EXPECT_EQ(mdi().SSCommand2->Caption(), LabelTxt(4));
    // Moving the mouse over buttons 0 and 2 gives SSCommand1 and SSCommand3 their hints.
    mdi().SSCommand_MouseMove(0);
    mdi().SSCommand_MouseMove(2);
    EXPECT_EQ(mdi().SSCommand1->ToolTipText(), LabelTxt(3));
    EXPECT_EQ(mdi().SSCommand3->ToolTipText(), LabelTxt(42));

    std::string zeile;
    // The callback runs while the modal frmInfo is open: it reads the labels and types "a", which
    // closes the box.
    imModal<frmInfo>([&](frmInfo& i) {
        zeile = i.Label1.Caption() + "|" + i.Label3.Caption() + "|" + i.Label4.Caption();
        keyClick(&i, Qt::Key_A, "a");
    });
    mdi().mnuUeber.choose();
    EXPECT_EQ(zeile, LabelTxt(0) + " " + LabelTxt(1) + "|Z.U.V. 4.0|" + LabelTxt(39));
    EXPECT_FALSE(forms::IsLoaded<frmInfo>());

    // A key that types nothing closes the box as well.
    bool offen = true;
    imModal<frmInfo>([&](frmInfo& i) {
        keyClick(&i, Qt::Key_F5);
        offen = forms::IsLoaded<frmInfo>();
        // Unloads the box by hand only when the key did not close it, so a failure cannot leave
        // the test waiting.
        if (offen) forms::Unload(i);
    });
    mdi().mnuUeber.choose();
    EXPECT_FALSE(offen);
}

}  // namespace
