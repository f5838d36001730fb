/*
 * Maps engine error numbers to German descriptions and throws them as vb::Error. errorText checks
 * a local table of engine texts first and falls back to vb::errorDescription for any number not in
 * it. raise and raiseText both throw through raiseText, which adds a shortened detail in brackets.
 * diskErrorNumber chooses between the disk-full and general disk error numbers from a SQLite
 * result code and errno. NotWritable builds its FileLocked message from the WriteBarrier that
 * stopped the write and keeps that barrier for callers to read.
 */
#include "platform/db/errors.h"

#include <sqlite3.h>

#include <cerrno>
#include <map>

#include "platform/vb/strings.h"

namespace db {

namespace {
// Only the texts the engine says otherwise than the general table, or that it alone has.
const std::map<int, std::string>& table() {
    // A function-local static is built once, on the first call, and every later call returns the
    // same map; C++11 makes that first initialization thread-safe.
    static const std::map<int, std::string> t = {
        {3010, "Die Tabelle existiert bereits."},
        {3012, "Das Objekt existiert bereits."},
        {3020, "Update oder CancelUpdate ohne AddNew oder Edit."},
        {3034,
         "Sie haben versucht, eine Transaktion zu bestätigen oder zurückzusetzen, ohne sie mit "
         "BeginTrans zu beginnen."},
        {3043, "Datenträger- oder Netzwerkfehler."},
        {3051,
         "Die Datei kann nicht geöffnet werden: sie ist schreibgeschützt oder Sie haben keine "
         "Schreibberechtigung."},
        {3061, "Zu wenige Parameter: ein Name in der SQL-Anweisung ist kein Feld der Tabelle."},
        {3065, "Eine Auswahlabfrage kann nicht ausgeführt werden."},
        {3070, "Das Suchkriterium nennt ein Feld, das es in dieser Datensatzgruppe nicht gibt."},
        {3075, "Syntaxfehler in der SQL-Anweisung."},
        {3077, "Syntaxfehler im Suchkriterium."},
        {3129,
         "Ungültige SQL-Anweisung; 'DELETE', 'INSERT', 'SELECT', 'UPDATE', 'CREATE' oder 'DROP' "
         "erwartet."},
        {3142, "Zeichen nach dem Ende der SQL-Anweisung gefunden."},
        {3159, "Kein gültiges Lesezeichen."},
        {3164, "Das Feld kann nicht aktualisiert werden."},
        {3167, "Der Datensatz ist gelöscht."},
        {3197,
         "Der Datensatz wurde von einem anderen Programm geändert, seit er gelesen wurde. Es wurde nichts "
         "gespeichert; lesen Sie den Datensatz neu, bevor Sie ihn ändern oder löschen."},
        {3204, "Die Datenbank existiert bereits."},
        {3218, "Aktualisieren nicht möglich; die Daten sind zurzeit gesperrt."},
        {3292, "Syntaxfehler in der Felddefinition."},
        {3303, "Die Tabelle kann nicht gelöscht werden; sie ist an Beziehungen beteiligt."},
        {3314, "Das Feld darf keinen Nullwert enthalten."},
        {3317, "Der Wert verletzt eine Gültigkeitsregel des Feldes."},
        {3368, "Für das Feld der Primärtabelle gibt es keinen eindeutigen Index."},
        {3375, "Die Tabelle hat bereits einen Index mit diesem Namen."},
        {3420, "Das Objekt ist ungültig oder nicht mehr festgelegt."},
        {3900, "Die Datei wurde gelöscht, während sie geöffnet war; es wird nichts mehr in sie geschrieben."},
        {3901,
         "Die Datei wurde umbenannt oder verschoben, während sie geöffnet war; es wird nichts mehr in sie "
         "geschrieben."},
        {3902,
         "In die Datei kann nicht mehr geschrieben werden: sie ist schreibgeschützt, oder ihr Ordner erlaubt "
         "kein Schreiben mehr."},
    };
    return t;
}
}  // namespace

std::string errorText(int number) {
    // A number in the local map wins, so 3075 gives the SQL syntax text above; a number missing
    // from the map gets whatever vb::errorDescription returns for it.
    auto it = table().find(number);
    return it != table().end() ? it->second : vb::errorDescription(number);
}

int diskErrorNumber(int sqliteCode, int systemErrno) {
    // Masking with 0xFF reduces an extended SQLite result code to its primary code, so any
    // extended code whose low byte is SQLITE_FULL counts as full. ENOSPC and EDQUOT catch an I/O
    // error whose errno reports no space left or an exceeded quota.
    if ((sqliteCode & 0xFF) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        return vb::err::DiskSpaceExhausted;
    return vb::err::DiskOrNetworkError;
}

namespace {
// Only Medium and Folder have sentences of their own; File and None both fall out of the switch to
// the general write-protection sentence at the end.
std::string notWritableText(WriteBarrier barrier, const std::string& folder) {
    const std::string kopf = "Die Datei kann nicht zum Bearbeiten geöffnet werden: ";
    switch (barrier) {
    case WriteBarrier::Medium:
        return kopf +
               "sie liegt auf einem Datenträger, der nur gelesen werden kann (etwa einem schreibgeschützt "
               "eingebundenen Laufwerk oder einer CD).";
    case WriteBarrier::Folder:
        // The folder is cut to 240 characters by vb::excerpt, so a very long path cannot swamp the
        // message.
        return kopf + "in ihren Ordner „" + vb::excerpt(folder, 240) +
               "“ dürfen Sie nicht schreiben, und beim Bearbeiten muss neben ihr ihr Protokoll angelegt werden. Die "
               "Datei selbst ist nicht schreibgeschützt.";
    case WriteBarrier::File:
    case WriteBarrier::None: break;
    }
    return kopf + "sie ist schreibgeschützt, oder Sie haben keine Schreibberechtigung für sie.";
}
}  // namespace

// The error number is always FileLocked, whatever the barrier; the barrier shapes only the text
// and is stored so callers can tell the cases apart.
NotWritable::NotWritable(WriteBarrier barrier, const std::string& path, const std::string& folder)
    : vb::Error(vb::err::FileLocked, notWritableText(barrier, folder) + " (" + vb::excerpt(path) + ")"),
      m_barrier(barrier) {}

// Goes through errorText, so a number in the local table gets the engine's own wording rather than
// the general one.
void raise(int number, const std::string& detail) { raiseText(number, errorText(number), detail); }

void raiseText(int number, const std::string& description, const std::string& detail) {
    // With an empty detail the description is thrown unchanged, with no empty brackets.
    std::string d = description;
    // The detail quotes a path or a statement: a few lines at most, whatever it holds.
    if (!detail.empty()) d += " (" + vb::excerpt(detail) + ")";
    throw vb::Error(number, d);
}

}  // namespace db
