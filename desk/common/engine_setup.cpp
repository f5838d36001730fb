// The engine set-up with the workgroup login and the interface texts: shared by both programs,
// independent of their main windows.

#include "desk/common/engine_setup.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "desk/common/globals.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/files/own_folders.h"
#include "platform/files/paths.h"
#include "platform/forms/form.h"
#include "platform/forms/host.h"
#include "platform/forms/screen.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

// The data folder named in the INI file. Without the key the program folder is taken (the value
// the installation writes there), so a damaged INI file does not leave a path of NUL characters.
bool& DatenordnerErsetzt() {
    static bool ersetzt = false;
    return ersetzt;
}

namespace {
// A folder with an INI file or a ZUVDESK of its own is the folder of an installation.
bool installationsordner(const std::string& ordner) {
    return files::FileExists(files::joinPath(ordner, kIniDateiName)) ||
           files::FileExists(files::joinPath(ordner, "zuvdesk"));
}

constexpr const char* kEigenerOrdnerName = "zuv";

std::string programmOrdnerDatei(const char* name) { return files::programFolder() + "\\" + name; }

// The user's copy of an installation file in `ordner`, made from the installation's at the first
// start; a copy there is kept as the user changed it. It is the user's file, private as the umask
// makes every new file, however the installation's own is set.
std::string eigeneKopie(const std::string& ordner, const char* name) {
    files::makeOwnFolder(ordner);
    const std::string ziel = files::joinPath(ordner, name);
    const std::string quelle = files::resolve(programmOrdnerDatei(name));
    if (!files::FileExists(ziel) && files::FileExists(quelle)) {
        try {
            files::copyAsNewFile(quelle, ziel);
        } catch (const vb::Error& e) {
            throw vb::Error(e.number(), vb::errorDescription(e.number()) + ": " + ziel);
        }
    }
    return ziel;
}
}  // namespace

bool ProgrammordnerSchreibbar() { return files::folderWritable(files::resolve(files::programFolder())); }

std::string Einstellungsordner() {
    return ProgrammordnerSchreibbar() ? files::programFolder() : files::userConfigFolder(kEigenerOrdnerName);
}

std::string Standarddatenordner() {
    if (ProgrammordnerSchreibbar()) return files::programFolder();
    const std::string ordner = files::userDataFolder(kEigenerOrdnerName);
    try {
        files::makeOwnFolder(ordner);
    } catch (const vb::Error&) {
        // Every file then looked for there names the folder in its own message.
    }
    return ordner;
}

std::string Installationsdatei(const std::string& name) {
    if (!gAppPath.empty())
        if (const std::string dort = gAppPath + "\\" + name; files::FileExists(dort)) return dort;
    return files::programFolder() + "\\" + name;
}

namespace {
// The settings database of `ordner` may be written, and its journal made beside it.
bool einstellungenSchreibbar(const std::string& ordner) {
    return files::fileWritable(files::resolve(ordner + "\\" + kProgrammDBName)) &&
           files::folderWritable(files::resolve(ordner));
}
}  // namespace

std::string EinstellungsdatenbankFuer(const std::string& datenordner) {
    // The settings are written (the settings window, the report's switches, the chart options):
    // a database that the user may not write, or whose journal cannot be made beside it, would
    // refuse the start. The installation's serves instead, or the user's own copy of it, made from
    // the installation's (which stays as it is) in the user's own settings folder.
    if (einstellungenSchreibbar(datenordner)) return datenordner + "\\" + kProgrammDBName;
    const std::string installiert = programmOrdnerDatei(kProgrammDBName);
    if (einstellungenSchreibbar(files::programFolder())) return installiert;
    // A missing one is named as such where it is opened.
    if (!files::FileExists(installiert)) return installiert;
    const std::string eigener = files::userConfigFolder(kEigenerOrdnerName);
    try {
        const std::string kopie = eigeneKopie(eigener, kProgrammDBName);
        if (einstellungenSchreibbar(eigener)) return kopie;
    } catch (const vb::Error&) {
        // The folder cannot be made, or the copy not written there: said below.
    }
    // No copy the user may write can be had: what to do.
    const std::string kopie = files::joinPath(eigener, kProgrammDBName);
    std::string grund, abhilfe;
    if (!files::FolderExists(eigener)) {
        grund = "diesen Ordner kann es nicht anlegen";
        abhilfe = "Legen Sie ihn an (etwa im Terminal mit: mkdir -p '" + eigener + "')";
    } else if (!files::folderWritable(files::resolve(eigener))) {
        grund = "in diesen Ordner dürfen Sie nicht schreiben";
        abhilfe = "Geben Sie sich das Recht dazu (etwa im Terminal mit: chmod u+rwx '" + eigener + "')";
    } else {
        grund = "die Datei „" + kopie + "“ darin dürfen Sie nicht beschreiben";
        abhilfe = "Geben Sie sich das Recht dazu (etwa im Terminal mit: chmod u+rw '" + kopie + "')";
    }
    throw vb::Error(vb::err::PermissionDenied,
                    "Z.U.V. braucht eine Einstellungsdatenbank, die es ändern darf. Die der Installation darf es "
                    "nicht ändern; es legt dafür eine Kopie von ihr in Ihrem Einstellungsordner „" +
                        eigener + "“ an, aber " + grund + ". " + abhilfe + ", und starten Sie Z.U.V. dann erneut.");
}

std::string Einstellungsdatenbank() { return gProgrammDB.empty() ? gAppPath + "/" + kProgrammDBName : gProgrammDB; }

std::string DatenordnerFuer(const std::string& wert) {
    if (!ini::present(wert)) return Standarddatenordner();
    std::string ordner = wert;
    // A relative value is read where the INI file lies, not in whatever folder the program was
    // started from.
    for (char& c : ordner)
        if (c == '\\') c = '/';
    if (ordner.front() != '/') ordner = files::joinPath(files::programFolder(), ordner);
    // The folder as it is written on disk, so that it can be shown, stored and pasted elsewhere;
    // the file's own spelling may differ in case.
    ordner = files::resolve(ordner);
    // A copied or moved installation brings the INI file of the original, which names the
    // original's folder: that folder, or what is left of it, is not this installation's.
    if (!files::FolderExists(ordner)) return Standarddatenordner();
    // An installation closed to the user keeps no data of the user's.
    if (files::samePath(ordner, files::programFolder()))
        return ProgrammordnerSchreibbar() ? ordner : Standarddatenordner();
    return installationsordner(ordner) ? Standarddatenordner() : ordner;
}

std::string DatenordnerAusIni() {
    const std::string wert = ini::ReadIniString("ZUV", "AppPath", gIniDatei);
    DatenordnerErsetzt() = !ini::present(wert);
    return DatenordnerFuer(wert);
}

void EngineEinstellen(const std::string& ordner) {
    db::DBEngine& e = db::DBEngine::instance();
    // The workgroup file is only read: a data folder without one uses the installation's.
    std::string datei = files::resolve(ordner + "\\" + kWorkgroupDateiName);
    if (!files::FileExists(datei)) datei = files::resolve(programmOrdnerDatei(kWorkgroupDateiName));
    e.setSystemDB(datei);
    e.setDefaultUser(kBenutzer);
    e.setDefaultPassword(kKennwort);
    SperrenFragen();
    SanduhrBeimWarten();
}

void SperrenFragen() {
    db::DBEngine& e = db::DBEngine::instance();
    e.setTakeOverQuestion([](const std::string& pfad, const db::LockHolder& h) {
        // One answer ends the action: the lock the user just chose to keep is not asked about
        // again by the next statement of the same action, only once the program took its events
        // again (the user's next action).
        static std::string behalten;
        if (!behalten.empty() && behalten == h.record) return false;
        const std::string text =
            "Die Datendatei „" + pfad + "“ ist gesperrt, " + h.described() +
            ".\n\nArbeitet dort niemand mehr mit dieser Datei (das Programm wurde beendet oder der Computer ist "
            "abgestürzt), können Sie die Sperre aufheben. Heben Sie sie nicht auf, solange dort noch gespeichert "
            "wird.\n\nSperre aufheben?";
        if (forms::MsgBox(text, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
            return true;
        behalten = h.record;
        QTimer::singleShot(0, [] { behalten.clear(); });
        return false;
    });
}

void SanduhrBisZuDenEreignissen() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    if (forms::Screen::MousePointer() == forms::vbHourglass) return;
    const int vorher = forms::Screen::MousePointer();
    forms::Screen::setMousePointer(forms::vbHourglass);
    QTimer::singleShot(0, [vorher] {
        if (forms::Screen::MousePointer() == forms::vbHourglass) forms::Screen::setMousePointer(vorher);
    });
}

void SanduhrBeimWarten() {
    // A statement waits for another program's lock in the program's own thread: the hourglass
    // shows from the moment the wait begins until the program takes its events again (when the
    // action is over, or its message is shown).
    db::DBEngine::instance().setLockWaitHook(SanduhrBisZuDenEreignissen);
}

namespace {
// The INI file: the program folder's, or the user's own copy where the program folder is closed.
std::string iniDatei() {
    if (ProgrammordnerSchreibbar()) return programmOrdnerDatei(kIniDateiName);
    return eigeneKopie(Einstellungsordner(), kIniDateiName);
}
}  // namespace

void InitDatabaseEngine() {
    gCrLf = "\r\n";
    gIniDatei = iniDatei();
    gAppPath = DatenordnerAusIni();
    gProgrammDB = EinstellungsdatenbankFuer(gAppPath);
    EngineEinstellen(gAppPath);
    gWorkspace = db::DBEngine::instance().CreateWorkspace(kWorkspaceName, kBenutzer, kKennwort);
    gWorkspace2 = db::DBEngine::instance().CreateWorkspace(kWorkspaceName, kBenutzer, kKennwort);
    gProgrammDatenbank = gWorkspace2->OpenDatabase(files::resolve(gProgrammDB), false, gNurLesen);
}

void StartEngineEinrichten() {
    gAppPath = files::programFolder();
    gProgrammDB = gAppPath + "\\" + kProgrammDBName;
    EngineEinstellen(files::programFolder());
    gWorkspace = db::DBEngine::instance().CreateWorkspace(kWorkspaceName, kBenutzer, kKennwort);
    gIniDatei = iniDatei();
    gAppPath = DatenordnerAusIni();
    InitDatabaseEngine();
}

namespace {
constexpr const char* kTexttabellen[] = {"MenuTxt",      "labelTxt",      "DialogTxt",
                                         "MenuTxtTypen", "labelTxtTypen", "DialogTxtTypen"};

struct Textzeile {
    vb::Variant id;
    vb::Variant text;
};

// ID order as the table is read: a row without ID comes first.
bool vorher(const Textzeile& a, const Textzeile& b) {
    if (a.id.isNull() || b.id.isNull()) return a.id.isNull() && !b.id.isNull();
    return a.id.toLong() < b.id.toLong();
}

std::vector<Textzeile> textzeilen(db::Database& d, const std::string& tabelle) {
    auto rs = d.OpenRecordset("SELECT DISTINCTROW " + tabelle + ".ID, " + tabelle + ".BeschriftungDtsch FROM " + tabelle +
                                  " ORDER BY " + tabelle + ".ID;",
                              db::RecordsetType::Snapshot);
    std::vector<Textzeile> zeilen;
    for (; !rs->Eof(); rs->MoveNext())
        zeilen.push_back({rs->Fields("ID").Value(), rs->Fields("BeschriftungDtsch").Value()});
    rs->Close();
    return zeilen;
}

// The rows of `installiert` whose ID `vorhanden` lacks, in ID order.
std::vector<Textzeile> fehlendeZeilen(const std::vector<Textzeile>& vorhanden,
                                      const std::vector<Textzeile>& installiert) {
    std::set<int32_t> ids;
    for (const Textzeile& z : vorhanden)
        if (!z.id.isNull()) ids.insert(z.id.toLong());
    std::vector<Textzeile> fehlend;
    for (const Textzeile& z : installiert)
        if (!z.id.isNull() && !ids.count(z.id.toLong())) fehlend.push_back(z);
    return fehlend;
}

// The installation's own settings database where the run uses another one (the user's copy, a data
// folder's own): a copy made by an older installation lacks the texts a newer one added, and takes
// them from there. Empty where the run uses the installation's, or there is none.
std::string installierteEinstellungen() {
    const std::string installiert = files::resolve(programmOrdnerDatei(kProgrammDBName));
    if (gProgrammDB.empty() || !files::FileExists(installiert) ||
        files::samePath(files::resolve(gProgrammDB), installiert))
        return {};
    return installiert;
}

// The texts of the installation's settings database, table by table; none where it cannot be read
// (the texts of the database in use then are all there is, as before).
std::map<std::string, std::vector<Textzeile>> installierteTexte(const std::string& installiert,
                                                                const std::vector<std::string>& tabellen) {
    std::map<std::string, std::vector<Textzeile>> texte;
    try {
        auto d = gWorkspace->OpenDatabase(installiert, false, true);
        for (const std::string& t : tabellen)
            if (d->hasTable(t)) texte[t] = textzeilen(*d, t);
        d->Close();
    } catch (const vb::Error&) {
        texte.clear();
    }
    return texte;
}

// The settings database of the run may be written, and its journal made beside it.
bool einstellungsdatenbankSchreibbar() {
    const std::string datei = files::resolve(gProgrammDB);
    const size_t schnitt = datei.find_last_of('/');
    return files::fileWritable(datei) &&
           files::folderWritable(schnitt == std::string::npos ? std::string(".") : datei.substr(0, schnitt));
}

// The text rows (all six tables, by ID) that the installation's settings database has and the one
// in use lacks are added to it in one transaction; nothing it holds is changed. Where it may not be
// written, nothing is written at all, not even a journal beside it.
void fehlendeTexteEintragen() {
    const std::string installiert = installierteEinstellungen();
    if (installiert.empty() || !einstellungsdatenbankSchreibbar()) return;
    const auto quelle = installierteTexte(installiert, {std::begin(kTexttabellen), std::end(kTexttabellen)});
    if (quelle.empty()) return;
    try {
        auto d = gWorkspace->OpenDatabase(files::resolve(gProgrammDB));
        // Only a file that lacks texts gets a transaction: an up-to-date copy is not locked at every start.
        auto fehlen = [&] {
            std::map<std::string, std::vector<Textzeile>> fehlend;
            for (const auto& [t, zeilen] : quelle) {
                // A table the file lacks altogether is not made here: the loading names it.
                if (!d->hasTable(t)) continue;
                if (auto f = fehlendeZeilen(textzeilen(*d, t), zeilen); !f.empty()) fehlend[t] = std::move(f);
            }
            return fehlend;
        };
        if (!fehlen().empty()) {
            // Looked at again inside the transaction: a program started at the same time may have
            // added them since, and the tables have no key that would refuse a row twice.
            db::inTransaction(*d, [&] {
                for (const auto& [t, zeilen] : fehlen()) {
                    auto rs = d->OpenRecordset(t, db::RecordsetType::Table);
                    for (const Textzeile& z : zeilen) {
                        rs->AddNew();
                        rs->Fields("ID") = z.id;
                        rs->Fields("BeschriftungDtsch") = z.text;
                        rs->Update();
                    }
                    rs->Close();
                }
            });
        }
        d->Close();
    } catch (const vb::Error&) {
        // Nothing is added (a locked file, a full disk): the loading takes the missing texts from
        // the installation's all the same, and the next start tries again.
    }
}
}  // namespace

void LoadUiTexts(const std::string& suffix) {
    gMenuTxt.clear();
    gDialogTxt.clear();
    gLabelTxt.clear();
    std::vector<std::string> tabellen;
    for (const char* t : {"MenuTxt", "labelTxt", "DialogTxt"}) tabellen.push_back(t + suffix);
    // What the database in use lacks (one that may not be written, or whose rows could not be
    // added) comes from the installation's: every position has its text.
    const std::string installiert = installierteEinstellungen();
    const auto ergaenzung = installiert.empty() ? std::map<std::string, std::vector<Textzeile>>()
                                                : installierteTexte(installiert, tabellen);
    try {
        auto lokal = gWorkspace->OpenDatabase(files::resolve(gProgrammDB), false, !einstellungsdatenbankSchreibbar());
        auto lade = [&](const std::string& tabelle, auto ablegen) {
            std::vector<Textzeile> zeilen = textzeilen(*lokal, tabelle);
            if (const auto e = ergaenzung.find(tabelle); e != ergaenzung.end()) {
                const std::vector<Textzeile> fehlend = fehlendeZeilen(zeilen, e->second);
                std::vector<Textzeile> alle;
                alle.reserve(zeilen.size() + fehlend.size());
                // Stable: the rows of the database in use keep their order among themselves.
                std::merge(zeilen.begin(), zeilen.end(), fehlend.begin(), fehlend.end(), std::back_inserter(alle),
                           vorher);
                zeilen = std::move(alle);
            }
            if (zeilen.size() > 32767) throw vb::Error(vb::err::Overflow);
            for (const Textzeile& z : zeilen) ablegen(z);
        };
        // A text row left empty in the table (Null) is an empty text: it must not end the loading,
        // or every later position would be missing.
        auto text = [](const Textzeile& z) { return vb::textOrEmpty(z.text); };
        lade(tabellen[0], [&](const Textzeile& z) { gMenuTxt.push_back(text(z)); });
        lade(tabellen[1], [&](const Textzeile& z) { gLabelTxt.push_back(text(z)); });
        lade(tabellen[2], [&](const Textzeile& z) { gDialogTxt.push_back({vb::CInt(z.id), text(z)}); });
        lokal->Close();
    } catch (const vb::Error& e) {
        // A missing table ends the loading silently: what was loaded stays, and the start names the
        // first table left empty. Any other fault (a failing disk, a damaged file, a number out of
        // range) is the caller's to tell: a table cut short would pass for loaded.
        if (e.number() != vb::err::TableNotFound) throw;
    }
}

void StartTexteLaden(const std::string& suffix) {
    fehlendeTexteEintragen();
    LoadUiTexts(suffix);
    // The loading stops at the first table it cannot read, so the first empty one is named.
    const char* fehlend = gMenuTxt.empty()     ? "MenuTxt"
                          : gLabelTxt.empty()  ? "labelTxt"
                          : gDialogTxt.empty() ? "DialogTxt"
                                               : nullptr;
    if (fehlend)
        throw vb::Error(vb::err::ObjectNotFound, "Die Texttabelle " + std::string(fehlend) + suffix +
                                                     " der Einstellungsdatenbank " + kProgrammDBName +
                                                     " fehlt oder ist leer.");
}
