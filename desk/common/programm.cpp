/*
 * Keeps the running program's settings in one shared value: it starts as ZUVDESK's and is replaced
 * by setProgramm, and programm() and Hilfedateipfad read it. ProgrammVorbereiten is meant to run
 * before the first window, so the German texts and the window icon are in place when any window
 * shows. Trennwoerter collects every distinct word of the loaded interface texts and of every
 * field of the settings database's Typ table. The texts should therefore be loaded and the
 * database opened before TrennwoerterUebergeben runs. EndesignaleAbfangen runs the exit routine
 * first and then releases all open databases.
 */
#include "desk/common/programm.h"

#include <QApplication>
#include <QIcon>

#include <set>

#include "desk/common/engine_setup.h"
#include "desk/common/globals.h"
#include "platform/chart/hyphenation.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/recordset.h"
#include "platform/files/paths.h"
#include "platform/forms/end_signals.h"
#include "platform/forms/form.h"
#include "platform/forms/file_list_icons.h"
#include "platform/forms/german_texts.h"

const Programm kZuvdesk{"Z.U.V. 5.0", "ZUVDESK.chm", false, false, "Konfiguration", 12, "html/zuvw33qm.htm"};
const Programm kZuvcodex{"Z.U.V. 4.0", "ZUVTYP.chm", true, true, "KonfigurationTypen", 10, "html/zuvt33qm.htm"};

namespace {
Programm& laufendes() {
    // Copied from kZuvdesk on the first call; setProgramm overwrites the whole struct.
    static Programm p = kZuvdesk;
    return p;
}
}  // namespace

const Programm& programm() { return laufendes(); }
void setProgramm(const Programm& p) { laufendes() = p; }

std::string Hilfedateipfad() { return files::resolve(files::programFolder() + "\\" + programm().hilfedatei); }

void ProgrammVorbereiten(const Programm& p) {
    setProgramm(p);
    forms::installGermanTexts();
    // From the start, before any window could show a list of files.
    forms::keepFileListsFromReadingFiles();
    const std::string symbol = files::resolve(files::programFolder() + "\\zuv_symb_druckkopf.bmp");
    const QIcon icon(QString::fromStdString(symbol));
    // A missing or unreadable bitmap leaves Qt's default icon.
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void SilbentrennungVorbereiten() {
    chart::Hyphenation::setWaitHook(SanduhrBisZuDenEreignissen);
    chart::Hyphenation::keepGermanPointsIn(files::joinPath(Einstellungsordner(), kTrennstellenDatei));
    chart::Hyphenation::preloadGerman();
}

namespace {
// The words of a text as the labels and pages break it: between blanks and line ends.
void woerterVon(const std::string& text, std::set<QString>& woerter) {
    const QString t = QString::fromStdString(text);
    qsizetype anfang = 0;
    // Running to i == size flushes a final word with no separator after it: "Typ 5" inserts "Typ"
    // at i=3 and "5" at i=5.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t[i] != ' ' && t[i] != '\t' && t[i] != '\r' && t[i] != '\n') continue;
        // Skips the empty runs that consecutive separators would give.
        if (i > anfang) woerter.insert(t.mid(anfang, i - anfang));
        anfang = i + 1;
    }
}
}  // namespace

std::vector<QString> Trennwoerter() {
    std::set<QString> woerter;
    for (const std::string& t : gLabelTxt) woerterVon(t, woerter);
    for (const std::string& t : gMenuTxt) woerterVon(t, woerter);
    for (const DialogText& t : gDialogTxt) woerterVon(t.Text, woerter);
    // Every scheme, not only the one chosen now: the person may choose another later.
    if (gProgrammDatenbank) {
        try {
            auto rs = gProgrammDatenbank->OpenRecordset("SELECT * FROM Typ", db::RecordsetType::Snapshot);
            // An empty table is already at Eof, so the loop body never runs.
            if (rs->RecordCount() > 0) rs->MoveFirst();
            for (; !rs->Eof(); rs->MoveNext())
                for (int f = 0; f < rs->FieldCount(); ++f) woerterVon(vb::textOrEmpty(rs->Fields(f).Value()), woerter);
            rs->Close();
        } catch (const vb::Error&) {
            // Without the table the words of the texts are kept all the same.
        }
    }
    // The set hands the words back sorted and without duplicates.
    return {woerter.begin(), woerter.end()};
}

void TrennwoerterUebergeben() { chart::Hyphenation::german().keepAlso(Trennwoerter()); }

void EndesignaleAbfangen(std::function<void()> beenden) {
    forms::endOnSignals([beenden = std::move(beenden)] {
        forms::runHandler(beenden);
        // Runs after beenden, so the exit routine still finds its databases open.
        db::DBEngine::instance().releaseAll();
    });
}
