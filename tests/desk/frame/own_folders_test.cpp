// An installation made by an administrator: the program folder is closed to the user (seen here
// through a read-only mount, which holds for root too). What the program writes goes to the user's
// own folders; what it only reads comes from the installation.

#include <sqlite3.h>

#include <cstdlib>
#include <functional>

#include "frame_fixture.h"
#include "platform/draw/picture.h"
#include "platform/ini/ini_file.h"
#include "support/konten.h"

using namespace frame_test;

namespace {

// The rows `sql` gives from the file, each as its columns joined by '|', read past the engine as
// another program would; or `sql` run on it.
std::vector<std::string> zeilen(const fs::path& datei, const std::string& sql) {
    std::vector<std::string> z;
    sqlite3* roh = nullptr;
    EXPECT_EQ(sqlite3_open(datei.c_str(), &roh), SQLITE_OK) << datei;
    char* fehler = nullptr;
    auto zeile = [](void* ziel, int n, char** werte, char**) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? "|" : "") + std::string(werte[i] ? werte[i] : "NULL");
        static_cast<std::vector<std::string>*>(ziel)->push_back(s);
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(roh, sql.c_str(), zeile, &z, &fehler), SQLITE_OK) << (fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(roh);
    return z;
}

// What a copy made by an older installation lacks: the newest rows of labelTxt and DialogTxt.
constexpr const char* kAeltereKopie = "DELETE FROM labelTxt WHERE ID >= 464; DELETE FROM DialogTxt WHERE ID >= 162;";
std::vector<std::string> texte(const fs::path& datei, const std::string& tabelle, int ab = 0) {
    return zeilen(datei,
                  "SELECT ID, BeschriftungDtsch FROM " + tabelle + " WHERE ID >= " + std::to_string(ab) + " ORDER BY ID");
}

class AdminInstallation : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        eigen = support::makeTempDir("zuv-eigen");
        ::setenv("XDG_CONFIG_HOME", (eigen / "konfig").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (eigen / "daten").c_str(), 1);
    }
    void TearDown() override {
        FrameTest::TearDown();
        ansicht.reset();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        fs::remove_all(eigen, ec);
    }
    // The installation, closed to writing, as the program folder. False: the machine cannot mount.
    bool geschlossen() {
        ansicht = std::make_unique<support::NurLesbareAnsicht>(dir);
        if (!ansicht->fehler().empty()) return false;
        files::setProgramFolder(ansicht->pfad().string());
        return true;
    }
    fs::path konfig() const { return eigen / "konfig" / "zuv"; }
    fs::path daten() const { return eigen / "daten" / "zuv"; }
    // The messages that tell of a failure (questions and notes aside).
    std::vector<std::string> fehler() {
        std::vector<std::string> f;
        for (const std::string& m : h().messages())
            if (m.find("Nummer") != std::string::npos || m.find("Fehler") != std::string::npos) f.push_back(m);
        return f;
    }
    void neuStarten() {
        forms::resetAllWindows();
        resetGlobals();
        db::DBEngine::instance().reset();
        h().clearRecords();
    }

    fs::path eigen;
    std::unique_ptr<support::NurLesbareAnsicht> ansicht;
};

TEST_F(AdminInstallation, StartsAndKeepsItsIniSettingsAndFirstDataFileInTheUsersOwnFolders) {
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    const std::string installiert = support::readFile(dir / "Zuv50.ini");
    h().input("Kartei");
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_EQ(h().messages(), std::vector<std::string>{});
    EXPECT_EQ(gIniDatei, (konfig() / "Zuv50.ini").string());
    EXPECT_EQ(gProgrammDB, (konfig() / "zuv.sdb").string());
    EXPECT_EQ(gAppPath, daten().string());
    EXPECT_EQ(support::rechte(konfig()), 0700u);
    ASSERT_TRUE(gDateiOffen);
    EXPECT_TRUE(files::samePath(gDatenbankName, (daten() / "Kartei.ZDB").string()));
    // What is only read stays the installation's: the symbol pictures, the report layouts.
    EXPECT_NO_THROW((void)draw::LoadPicture(Installationsdatei("zuv_symb_blau.wmf")));
    EXPECT_EQ(fs::path(files::resolve(Installationsdatei("ZUVReport1.rpt"))).parent_path(), ansicht->pfad());

    // The settings are the user's to change.
    {
        auto einstellungen = gWorkspace->OpenDatabase(gProgrammDB);
        einstellungen->Execute("UPDATE Konfiguration SET ZUVSymbolFarbe = 'gelb'");
        einstellungen->Close();
    }
    // The exit writes the list into the user's INI file, without a message.
    h().answer(forms::vbYes);
    mdi().mnuBeenden_Click();
    EXPECT_EQ(fehler(), std::vector<std::string>{});
    EXPECT_EQ(h().messages().size(), 1u);  // the question only
    const std::string ini = support::readFile(konfig() / "Zuv50.ini");
    EXPECT_NE(ini.find("AppPath=" + daten().string() + "\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Kartei.ZDB"), std::string::npos) << ini;
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini"), installiert);

    // The next start finds the user's copies as they were left, and the file of last time.
    neuStarten();
    ASSERT_TRUE(starte());
    EXPECT_TRUE(h().records(forms::HostRecord::Kind::InputBox).empty());
    EXPECT_TRUE(gDateiOffen);
    EXPECT_TRUE(files::samePath(gDatenbankName, (daten() / "Kartei.ZDB").string()));
    auto einstellungen = gWorkspace->OpenDatabase(gProgrammDB, false, true);
    auto rs = einstellungen->OpenRecordset("Konfiguration", db::RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields("ZUVSymbolFarbe").Value().toString(), "gelb");
    rs->Close();
    einstellungen->Close();
}

// The same as an ordinary account, with the installation root's (folders 755, files 644).
TEST_F(AdminInstallation, AnOrdinaryAccountStartsFromAnInstallationOfRoot) {
    support::Konto k;
    if (const std::string warum = support::zweitesKonto(k); !warum.empty()) GTEST_SKIP() << warum;
    ::chmod(dir.c_str(), 0755);
    for (const auto& e : fs::recursive_directory_iterator(dir)) ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    ::chmod(eigen.c_str(), 0755);
    fs::create_directories(eigen / "heim");
    ::chown((eigen / "heim").c_str(), k.uid, k.gid);
    const fs::path heim = eigen / "heim";
    ::setenv("XDG_CONFIG_HOME", (heim / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (heim / ".local/share").c_str(), 1);
    h().input("Kartei");
    const int ergebnis = support::alsKonto(k, 022, [&] {
        if (!starte()) return 10;
        for (const std::string& m : h().messages()) std::fprintf(stderr, "%s\n", m.c_str());
        if (!h().messages().empty()) return 11;
        if (gIniDatei != (heim / ".config/zuv/Zuv50.ini").string()) return 12;
        if (!gDateiOffen || !fs::exists(heim / ".local/share/zuv/Kartei.ZDB")) return 13;
        h().answer(forms::vbYes);
        mdi().mnuBeenden_Click();
        if (h().messages().size() != 1) return 14;
        return support::readFile(heim / ".config/zuv/Zuv50.ini").find("Kartei.ZDB") == std::string::npos ? 15 : 0;
    });
    EXPECT_EQ(ergebnis, 0) << "10: no start, 11: a message, 12: the INI file elsewhere, 13: no data file, "
                              "14: a message at the exit, 15: the list not written";
    EXPECT_EQ(support::readFile(dir / "Zuv50.ini").find("Kartei"), std::string::npos);
}

TEST_F(AdminInstallation, ADataFolderOfTheUsersChoiceTakesTheInstallationsPicturesAndWorkgroup) {
    // The INI file the user keeps names a folder of the user's that holds nothing of the installation.
    const fs::path kartei = eigen / "Klienten";
    fs::create_directories(konfig());
    fs::create_directory(kartei);
    support::writeFile(konfig() / "Zuv50.ini", "[ZUV]\r\nAppPath=" + kartei.string() + "\r\n");
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    h().input("Kartei");
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_EQ(h().messages(), std::vector<std::string>{});
    EXPECT_EQ(gAppPath, kartei.string());
    EXPECT_EQ(gProgrammDB, (konfig() / "zuv.sdb").string());
    EXPECT_EQ(fs::path(files::resolve(Installationsdatei("zuv_symb_blau.wmf"))).parent_path(), ansicht->pfad());
    EXPECT_NO_THROW((void)draw::LoadPicture(Installationsdatei("zuv_symb_blau.wmf")));
    // The first data file goes where the program folder's would: into the user's own data folder.
    EXPECT_TRUE(fs::exists(daten() / "Kartei.ZDB"));
    h().answer(forms::vbYes);
    h().chooseFile((kartei / "Zweite.ZDB").string());
    mdi().mnuNew_Click();
    EXPECT_EQ(fehler(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(kartei / "Zweite.ZDB"));
}

// A settings database the user may not write is not the run's, since the run writes the settings:
// where the data folder is closed to the user (a read-only mount), the installation's own serves
// where the user may write the installation, the user's own copy of it where not.
TEST_F(AdminInstallation, ASettingsDatabaseInADataFolderTheUserMayNotWriteIsNotUsed) {
    const fs::path kartei = eigen / "Klienten";
    fs::create_directory(kartei);
    fs::copy_file(dir / "zuv.sdb", kartei / "zuv.sdb");
    support::NurLesbareAnsicht karteiGeschlossen(kartei);
    if (!karteiGeschlossen.fehler().empty())
        GTEST_SKIP() << "no read-only mount on this machine: " << karteiGeschlossen.fehler();
    const std::string ini = "[ZUV]\r\nAppPath=" + karteiGeschlossen.pfad().string() + "\r\n";
    const std::string vorher = support::readFile(kartei / "zuv.sdb");
    auto einstellungenSpeichern = [] {
        auto einstellungen = gWorkspace->OpenDatabase(gProgrammDB);
        einstellungen->Execute("UPDATE Konfiguration SET ZUVSymbolFarbe = 'gelb'");
        einstellungen->Close();
    };

    support::writeFile(dir / "Zuv50.ini", ini);
    h().input("Kartei");
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_EQ(fehler(), std::vector<std::string>{});
    EXPECT_EQ(gAppPath, karteiGeschlossen.pfad().string());
    EXPECT_TRUE(files::samePath(gProgrammDB, (dir / "zuv.sdb").string())) << gProgrammDB;
    EXPECT_NO_THROW(einstellungenSpeichern());

    neuStarten();
    fs::create_directories(konfig());
    support::writeFile(konfig() / "Zuv50.ini", ini);
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    h().input("Kartei");
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_EQ(fehler(), std::vector<std::string>{});
    EXPECT_EQ(gAppPath, karteiGeschlossen.pfad().string());
    EXPECT_EQ(gProgrammDB, (konfig() / "zuv.sdb").string());
    EXPECT_NO_THROW(einstellungenSpeichern());
    forms::resetAllWindows();
    db::DBEngine::instance().reset();
    EXPECT_EQ(support::readFile(kartei / "zuv.sdb"), vorher);
}

// The same for a settings database in a data folder of an ordinary account's choice that belongs to
// another account (copied there by an administrator) and may only be read, or that lies in a
// folder of another account: the user's own copy serves, and the other one stays as it was.
TEST_F(AdminInstallation, AnOrdinaryAccountLeavesASettingsDatabaseItMayNotWriteAlone) {
    support::Konto k;
    if (const std::string warum = support::zweitesKonto(k); !warum.empty()) GTEST_SKIP() << warum;
    ::chmod(dir.c_str(), 0755);
    for (const auto& e : fs::recursive_directory_iterator(dir)) ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    ::chmod(eigen.c_str(), 0755);
    const fs::path heim = eigen / "heim";
    const fs::path kartei = heim / "Klienten";
    fs::create_directories(kartei);
    fs::create_directories(heim / ".config/zuv");
    support::writeFile(heim / ".config/zuv/Zuv50.ini", "[ZUV]\r\nAppPath=" + kartei.string() + "\r\n");
    for (const fs::path& p : {heim, heim / ".config", heim / ".config/zuv", heim / ".config/zuv/Zuv50.ini"})
        ASSERT_EQ(::chown(p.c_str(), k.uid, k.gid), 0) << p;
    fs::copy_file(dir / "zuv.sdb", kartei / "zuv.sdb");
    const std::string vorher = support::readFile(kartei / "zuv.sdb");
    ::setenv("XDG_CONFIG_HOME", (heim / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (heim / ".local/share").c_str(), 1);
    h().input("Kartei");
    auto start = [&] {
        return support::alsKonto(k, 022, [&] {
            const bool gestartet = starte();
            for (const std::string& m : h().messages()) std::fprintf(stderr, "%s\n", m.c_str());
            if (!gestartet) return 10;
            if (!h().messages().empty()) return 11;
            if (gAppPath != kartei.string()) return 12;
            if (gProgrammDB != (heim / ".config/zuv/zuv.sdb").string()) return 13;
            auto einstellungen = gWorkspace->OpenDatabase(gProgrammDB);
            einstellungen->Execute("UPDATE Konfiguration SET ZUVSymbolFarbe = 'gelb'");
            einstellungen->Close();
            return 0;
        });
    };
    const char* codes = "10: no start, 11: a message, 12: another data folder, 13: another settings database";

    // The user's folder, root's file.
    ASSERT_EQ(::chown(kartei.c_str(), k.uid, k.gid), 0);
    ASSERT_EQ(::chmod((kartei / "zuv.sdb").c_str(), 0644), 0);
    EXPECT_EQ(start(), 0) << codes;
    EXPECT_EQ(support::readFile(kartei / "zuv.sdb"), vorher);

    // Root's folder, the user's file: no journal can be made beside it.
    ASSERT_EQ(::chown(kartei.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown((kartei / "zuv.sdb").c_str(), k.uid, k.gid), 0);
    EXPECT_EQ(start(), 0) << codes;
    EXPECT_EQ(support::readFile(kartei / "zuv.sdb"), vorher);
}

// Before: a settings database the user may not write stopped the start (3051) in a box titled
// with the program file's name: in an installation the user may write, whose data folder is the
// program folder, the fallback looked there again. Now the user's own copy serves and the
// installation's stays as it is; where the user's own settings folder is closed too, the box says
// what to do. File modes only hold for an ordinary account: the child drops root's capabilities.
TEST_F(AdminInstallation, ASettingsDatabaseThatMayNotBeWrittenGivesWayToTheUsersCopyOrSaysWhatToDo) {
    const std::string installiert = support::readFile(dir / "zuv.sdb");
    auto imKind = [&](const std::function<int()>& schritt) {
        const pid_t kind = support::forkChild();
        if (kind == 0) {
            support::rechteAblegen();
            int r = 100;
            try {
                r = schritt();
            } catch (...) {
            }
            for (const std::string& m : h().messages()) std::fprintf(stderr, "%s\n", m.c_str());
            std::fflush(nullptr);
            ::_exit(r);
        }
        const int status = support::childEnds(kind);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    // (b) The installation's folder is the user's, its settings database write-protected (a copy
    // from a read-only medium).
    ASSERT_EQ(::chmod((dir / "zuv.sdb").c_str(), 0444), 0);
    h().input("Kartei");
    const int b = imKind([&] {
        if (!starte()) return 10;
        if (!fehler().empty()) return 11;
        if (gProgrammDB != (konfig() / "zuv.sdb").string()) return 12;
        auto einstellungen = gWorkspace->OpenDatabase(gProgrammDB);
        einstellungen->Execute("UPDATE Konfiguration SET ZUVSymbolFarbe = 'gelb'");
        einstellungen->Close();
        return 0;
    });
    EXPECT_EQ(b, 0) << "10: no start, 11: a message, 12: another settings database";
    EXPECT_EQ(support::rechte(dir / "zuv.sdb"), 0444u);
    EXPECT_EQ(support::readFile(dir / "zuv.sdb"), installiert);
    ASSERT_TRUE(fs::exists(konfig() / "zuv.sdb"));

    // (a) An installation closed to the user, and the user's own settings folder closed as well:
    // no copy can be had. The box, titled as the program's other boxes, says which folder and
    // what to do.
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    fs::copy_file(dir / "Zuv50.ini", konfig() / "Zuv50.ini");
    ASSERT_EQ(::chmod(konfig().c_str(), 0500), 0);
    const int a = imKind([&] {
        if (starte()) return 10;
        const auto boxen = h().records(forms::HostRecord::Kind::MsgBox);
        if (boxen.size() != 1) return 11;
        if (boxen[0].title != "Z.U.V.") return 12;
        const std::string& text = boxen[0].text;
        if (text.find("„" + konfig().string() + "“") == std::string::npos) return 13;
        if (text.find("chmod u+rwx '" + konfig().string() + "'") == std::string::npos) return 14;
        return 0;
    });
    ::chmod(konfig().c_str(), 0700);
    EXPECT_EQ(a, 0) << "10: started, 11: not one box, 12: its title, 13: the folder not named, 14: not said "
                       "what to do";
}

// Before: the user's copy of the settings database that an older installation made lacked the texts
// this one added, and every page or message that needed one of them failed (index out of range).
// Now the start adds the rows the copy lacks, and only those: the settings and the texts the user
// changed there stay as they are.
TEST_F(AdminInstallation, TheUsersCopyOfAnOlderInstallationGainsTheTextsItLacksAndKeepsTheRest) {
    const fs::path kopie = konfig() / "zuv.sdb", installiert = dir / "zuv.sdb";
    fs::create_directories(konfig());
    fs::copy_file(installiert, kopie);
    zeilen(kopie, std::string(kAeltereKopie) +
                      "UPDATE Konfiguration SET ZUVSymbolFarbe = 'gelb';"
                      "UPDATE labelTxt SET BeschriftungDtsch = 'Mein Titel' WHERE ID = 0;");
    const auto konfiguration = zeilen(kopie, "SELECT * FROM Konfiguration");
    ASSERT_EQ(texte(kopie, "labelTxt", 463).size(), 1u);
    ASSERT_EQ(texte(kopie, "DialogTxt", 161).size(), 1u);
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    h().input("Kartei");
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_EQ(fehler(), std::vector<std::string>{});
    EXPECT_EQ(gProgrammDB, kopie.string());

    // The copy holds the installation's texts, each once, but for the one the user changed.
    EXPECT_EQ(texte(kopie, "labelTxt", 463), texte(installiert, "labelTxt", 463));
    EXPECT_EQ(texte(kopie, "DialogTxt", 161), texte(installiert, "DialogTxt", 161));
    EXPECT_TRUE(texte(kopie, "DialogTxt") == texte(installiert, "DialogTxt"));
    auto label = texte(installiert, "labelTxt");
    label.at(0) = "0|Mein Titel";
    EXPECT_TRUE(texte(kopie, "labelTxt") == label);
    EXPECT_EQ(zeilen(kopie, "SELECT * FROM Konfiguration"), konfiguration);

    // The program shows them at their positions.
    const auto installierteLabel = zeilen(installiert, "SELECT BeschriftungDtsch FROM labelTxt ORDER BY ID");
    ASSERT_EQ(gLabelTxt.size(), installierteLabel.size());
    for (int n = 464; n <= 467; ++n) EXPECT_EQ(LabelTxt(n), installierteLabel[n]) << n;
    EXPECT_EQ(LabelTxt(0), "Mein Titel");
    const auto meldungen = zeilen(installiert, "SELECT BeschriftungDtsch FROM DialogTxt ORDER BY ID");
    ASSERT_EQ(gDialogTxt.size(), meldungen.size());
    EXPECT_EQ(gDialogTxt[162].ID, 162);
    EXPECT_EQ(DialogTxt(162), meldungen[162]);
}

// Where the settings database in use may not be written, its texts are completed from the
// installation's all the same, and nothing is written into it or beside it.
TEST_F(AdminInstallation, ASettingsCopyThatMayNotBeWrittenIsCompletedInMemoryAndLeftAsItIs) {
    h().input("Kartei");
    ASSERT_TRUE(starte());
    const std::vector<std::string> label = gLabelTxt, menu = gMenuTxt;
    const std::vector<DialogText> dialog = gDialogTxt;
    const fs::path alt = eigen / "alt";
    fs::create_directory(alt);
    fs::copy_file(dir / "zuv.sdb", alt / "zuv.sdb");
    zeilen(alt / "zuv.sdb", kAeltereKopie);
    const std::string vorher = support::readFile(alt / "zuv.sdb");
    support::NurLesbareAnsicht geschuetzt(alt);
    if (!geschuetzt.fehler().empty()) GTEST_SKIP() << "no read-only mount on this machine: " << geschuetzt.fehler();
    gProgrammDB = (geschuetzt.pfad() / "zuv.sdb").string();
    ASSERT_NO_THROW(StartTexteLaden());
    EXPECT_EQ(gLabelTxt, label);
    EXPECT_EQ(gMenuTxt, menu);
    ASSERT_EQ(gDialogTxt.size(), dialog.size());
    for (size_t i = 0; i < dialog.size(); ++i) {
        EXPECT_EQ(gDialogTxt[i].ID, dialog[i].ID) << i;
        EXPECT_EQ(gDialogTxt[i].Text, dialog[i].Text) << i;
    }
    forms::resetAllWindows();
    db::DBEngine::instance().reset();
    EXPECT_EQ(support::readFile(alt / "zuv.sdb"), vorher);
    std::vector<std::string> dateien;
    for (const auto& e : fs::directory_iterator(alt)) dateien.push_back(e.path().filename().string());
    EXPECT_EQ(dateien, std::vector<std::string>{"zuv.sdb"});
}

TEST_F(AdminInstallation, AnInstallationTheUserMayWriteKeepsEverythingInItsOwnFolder) {
    h().input("Kartei");
    ASSERT_TRUE(starte());
    EXPECT_EQ(gIniDatei, files::programFolder() + "\\Zuv50.ini");
    EXPECT_EQ(gAppPath, dir.string());
    EXPECT_TRUE(fs::exists(dir / "Kartei.ZDB"));
    h().answer(forms::vbYes);
    mdi().mnuBeenden_Click();
    EXPECT_NE(support::readFile(dir / "Zuv50.ini").find("Kartei.ZDB"), std::string::npos);
    EXPECT_FALSE(fs::exists(eigen / "konfig"));
    EXPECT_FALSE(fs::exists(eigen / "daten"));
}

TEST_F(AdminInstallation, AnIniFileThatCannotBeWrittenIsNamedInTheMessage) {
    h().input("Kartei");
    ASSERT_TRUE(starte());
    // Closed to writing after the start (a mount gone read-only): the exit says which file.
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    gIniDatei = (ansicht->pfad() / "Zuv50.ini").string();
    h().answer(forms::vbYes);
    mdi().mnuBeenden_Click();
    ASSERT_EQ(fehler().size(), 1u);
    EXPECT_NE(fehler()[0].find(gIniDatei), std::string::npos) << fehler()[0];
}

// A ZUVDESK killed while it showed the report of a read-only file left its copy of the person's
// rows in the temporary folder: the next start of this account removes it, nothing else.
TEST_F(AdminInstallation, TheNextStartRemovesTheReportCopyAKilledProgramLeft) {
    const fs::path tmp = eigen / "tmp";
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const pid_t tot = support::forkChild();
    if (tot == 0) ::_exit(0);
    int status = 0;
    ::waitpid(tot, &status, 0);
    const fs::path rest = tmp / ("zuv-bericht-" + std::to_string(tot) + "-Ab12Cd");
    fs::create_directory(rest);
    support::writeFile(rest / "Bericht.ZDB", "Klientendaten");
    support::writeFile(tmp / "andere.txt", "fremd");
    h().input("Kartei");
    const bool gestartet = starte();
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(gestartet);
    EXPECT_FALSE(fs::exists(rest));
    EXPECT_TRUE(fs::exists(tmp / "andere.txt"));
}

}  // namespace

// Under a private umask the first start makes the user's copies of the installation's INI file and
// settings database, and the side files of both, as private as the data file: none of them is
// readable by the group or others however the installation's own files are set.
TEST_F(AdminInstallation, TheFirstStartMakesTheUsersCopiesAsPrivateAsTheUmaskSays) {
    if (!geschlossen()) GTEST_SKIP() << "no read-only mount on this machine: " << ansicht->fehler();
    support::Umask privat(077);
    h().input("Kartei");
    ASSERT_TRUE(starte()) << (h().messages().empty() ? "" : h().messages()[0]);
    EXPECT_EQ(fehler(), std::vector<std::string>{});
    std::vector<fs::path> neu;
    for (const fs::path& ordner : {konfig(), daten()})
        for (const auto& e : fs::directory_iterator(ordner)) {
            if (e.is_regular_file()) neu.push_back(e.path());
        }
    for (const char* name : {"Zuv50.ini", "zuv.sdb", "Kartei.ZDB"})
        EXPECT_TRUE(fs::exists(konfig() / name) || fs::exists(daten() / name)) << name;
    for (const fs::path& p : neu) EXPECT_EQ(support::rechte(p) & 077, 0u) << p << " " << std::oct << support::rechte(p);
    h().answer(forms::vbYes);
    mdi().mnuBeenden_Click();
    for (const fs::path& ordner : {konfig(), daten()})
        for (const auto& e : fs::directory_iterator(ordner)) {
            if (!e.is_regular_file()) continue;
            EXPECT_EQ(support::rechte(e.path()) & 077, 0u) << e.path() << " " << std::oct << support::rechte(e.path());
        }
}
