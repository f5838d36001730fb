/*
 * Reads one person's rated rows, derives per-type score sums and rating counts, writes them into
 * the person's result rows and ranks the types from those rows. auswertCursorBinden binds the
 * three cursors that punkteBerechnen then reads; typRangfolgeBestimmen queries the result table
 * itself, sorted by total and by the 3-and-4 sum, on the cursor it is given. Rank lists are filled
 * from slot 9 down.
 */
#include "desk/testing/auswertung.h"

#include "desk/common/globals.h"
#include "desk/common/main_window_port.h"
#include "desk/testing/rangfolge.h"

#include "platform/db/data_control.h"
#include "platform/db/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

#include <string>
#include <utility>
#include <vector>

namespace zuvtest {

namespace {

// A missing type number counts for no type.
int typVon(const vb::Variant& v) { return (v.isNull() || v.isEmpty()) ? 0 : v.toInt(); }

void eintragen(RangListe& liste, int n, int typ) {
    if (n < 1 || n > 9) throw vb::Error(vb::err::SubscriptOutOfRange);
    // Rank 1 goes to slot 9, rank 9 to slot 1; a tenth rank throws.
    liste[10 - n] = vb::Str(typ);
}

}  // namespace

int16_t ersteUnbeantworteteAussage(db::Recordset& rs) {
    rs.MoveFirst();
    // 0 when every row is rated; otherwise the item number of the first unrated row found from the
    // first record.
    rs.FindFirst("typrealwert is Null");
    if (rs.NoMatch()) return 0;
    return rs.Fields("itemnummer").Value().toInt();
}

int16_t auswertCursorBinden(const AuswertCursor& c, const std::string& datei, int32_t personId) {
    const std::string id = vb::Str(static_cast<long>(personId));
    db::Recordset& zeilen = DatenBinden(c.itemTyp, datei, "select * from typwertzuweisung where personid = " + id);
    DatenBinden(c.ergebnis, datei, "select * from ergebnis where personid = " + id);
    DatenBinden(c.person, datei, "select * from persdat where personid = " + id);
    return ersteUnbeantworteteAussage(zeilen);
}

Auswertung punkteBerechnen(const AuswertCursor& c) {
    Auswertung a;
    Punkte& p = a.punkte;
    auto& zeilen = DatenSatz(c.itemTyp);
    auto& ergebnis = DatenSatz(c.ergebnis);
    auto& person = DatenSatz(c.person);
    zeilen.MoveFirst();
    ergebnis.MoveFirst();
    person.MoveFirst();

    a.vorname = vb::textOrEmpty(person.Fields("vorname").Value());
    a.nachname = vb::textOrEmpty(person.Fields("nachname").Value());
    a.testdatum = vb::textOrEmpty(person.Fields("testdatum").Value());

    for (; !zeilen.Eof(); zeilen.MoveNext()) {
        const int t = typVon(zeilen.Fields("typnummer").Value());
        // Rows without a type 1 … 9 or without a rating count for nothing, so an unfinished test
        // adds only its rated rows.
        if (t < 1 || t > 9) continue;
        const vb::Variant w = zeilen.Fields("typrealwert").Value();
        if (w.isNull() || w.isEmpty()) continue;
        const double v = w.toDouble();
        // Weights: 0 → -2, 1 → -1, 2 → +2, 3 → +3, 4 → +4. Ratings 0, 3, 4 of one type give summe0
        // -2, summe34 7 and gesamt 5; a value other than 0 … 4 counts nowhere.
        if (v == 0) {
            p.summe01[t] -= 2;
            p.summe0[t] -= 2;
            p.antwortAnzahl[t + 10 * 1]++;
        } else if (v == 1) {
            p.summe1[t] -= 1;
            p.summe01[t] -= 1;
            p.antwortAnzahl[t + 10 * 2]++;
        } else if (v == 2) {
            p.summe2[t] += 2;
            p.antwortAnzahl[t + 10 * 3]++;
        } else if (v == 3) {
            p.summe34[t] += 3;
            p.summe3[t] += 3;
            p.antwortAnzahl[t + 10 * 4]++;
        } else if (v == 4) {
            p.summe4[t] += 4;
            p.summe34[t] += 4;
            p.antwortAnzahl[t + 10 * 5]++;
        }
    }
    for (int t = 1; t <= 9; ++t) {
        // Only the five single sums are added; summe01 and summe34 repeat parts of them.
        p.gesamt[t] = static_cast<int16_t>(p.summe0[t] + p.summe1[t] + p.summe2[t] + p.summe3[t] + p.summe4[t]);
        int summe = 0;
        for (int r = 1; r <= 5; ++r) summe += p.anzahl(t, r);
        p.awGesamt[t] = static_cast<int16_t>(summe);
    }

    for (; !ergebnis.Eof(); ergebnis.MoveNext()) {
        const int t = typVon(ergebnis.Fields("typnummer").Value());
        if (t < 1 || t > 9) continue;
        std::vector<std::pair<std::string, int16_t>> werte{{"typgesamtsumme", p.gesamt[t]}, {"typsumme0", p.summe0[t]},
                                                           {"typsumme1", p.summe1[t]},      {"typsumme01", p.summe01[t]},
                                                           {"typsumme2", p.summe2[t]},      {"typsumme3", p.summe3[t]},
                                                           {"typsumme4", p.summe4[t]},      {"typsumme34", p.summe34[t]}};
        // Fields aw0 … aw4 hold the counts of r = 1 … 5.
        for (int r = 1; r <= 5; ++r) werte.push_back({"aw" + std::to_string(r - 1), p.anzahl(t, r)});
        werte.push_back({"awgesamt", p.awGesamt[t]});
        // A file opened read-only is not written: where it holds these results already, nothing
        // needs to be; where it holds others (the person was rated or imported and not evaluated
        // since), the pages, which read the stored results, cannot be drawn, and the message says
        // what can be done instead.
        if (!ergebnis.Updatable()) {
            bool gleich = true;
            for (const auto& [feld, wert] : werte) {
                const vb::Variant v = ergebnis.Fields(feld).Value();
                // A null or empty stored field counts as differing.
                gleich = gleich && !v.isNull() && !v.isEmpty() && v.toLong() == wert;
            }
            if (gleich) continue;
            throw vb::Error(vb::err::ReadOnlyDatabase, DialogTxt(9) + DialogTxt(12));
        }
        // Every field is overwritten for each result row of a type 1 … 9.
        ergebnis.Edit();
        for (const auto& [feld, wert] : werte) ergebnis.Fields(feld) = wert;
        ergebnis.Update();
    }

    int alle = 0;
    for (int r = 1; r <= 5; ++r) {
        int summe = 0;
        for (int t = 1; t <= 9; ++t) summe += p.anzahl(t, r);
        p.antwortAnzahlGesamt[r] = static_cast<int16_t>(summe);
        alle += summe;
    }
    // Slot 10 holds the number of rated rows over all types.
    p.awGesamt[10] = static_cast<int16_t>(alle);
    return a;
}

Rangfolge typRangfolgeBestimmen(db::DataControl& cursor, const std::string& datei, int32_t personId, float sensitivity1,
                                Rangfolge* teilweise) {
    Rangfolge r;
    const std::string kopf = "select * from ergebnis  where personid = " + vb::Str(static_cast<long>(personId));
    try {
        // Walk 1, by total score: each row is measured against the row before it. The quotients are
        // compared with the threshold as the user picked it, exactly, as the pages compare them.
        auto& rs1 = DatenBinden(cursor, datei, kopf + " order by typgesamtsumme desc");
        rs1.MoveFirst();
        r.spitzeGesamt = rs1.Fields("typgesamtsumme").Value().toInt();
        int n = 1;
        int c = 0;
        for (; !rs1.Eof(); rs1.MoveNext()) {
            const int v = rs1.Fields("typgesamtsumme").Value().toInt();
            const int typ = rs1.Fields("typnummer").Value().toInt();
            // The first row sets c, so it always ranks first; in descending order c <= v holds
            // only for a row equal to the one before it.
            if (c == 0) c = v;
            if (c <= v) {
                eintragen(r.rang1Gesamt, n, typ);
            } else if (typrang::gegenSchwelle(c > 0 ? typrang::Quotient{v, c} : typrang::Quotient{-v, -c}, sensitivity1) >
                           0 &&
                       v != c) {
                eintragen(r.rang2Gesamt, n, typ);
            } else {
                // The first row that neither equals nor passes the threshold ends the walk; later
                // rows get no place.
                break;
            }
            c = v;
            ++n;
        }

        // Walk 2, by the ratings 3 and 4: every row is measured against the top.
        auto& rs2 = DatenBinden(cursor, datei, kopf + " order by typsumme34 desc");
        rs2.MoveFirst();
        r.spitzeSumme34 = rs2.Fields("typsumme34").Value().toInt();
        const int spitze = r.spitzeSumme34;
        n = 1;
        for (; !rs2.Eof(); rs2.MoveNext()) {
            const int v = rs2.Fields("typsumme34").Value().toInt();
            const int typ = rs2.Fields("typnummer").Value().toInt();
            if (v == spitze) {
                eintragen(r.rang1Summe34, n, typ);
                // Counts the rows tied with the top 3-and-4 sum.
                ++r.anzahlRang1;
            } else if (spitze != 0 && typrang::gegenSchwelle({v, spitze}, sensitivity1) >= 0 && v != spitze) {
                eintragen(r.rang2Summe34, n, typ);
            } else {
                break;
            }
            ++n;
        }
    } catch (...) {
        // The ranks found before the error are handed out, then the error goes on.
        if (teilweise) *teilweise = r;
        throw;
    }

    // The number of types sharing the first total rank.
    for (int i = 1; i <= 9; ++i)
        if (!r.rang1Gesamt[i].empty()) ++r.haupttyp;
    // Set to 1 and 9 whatever the rows hold.
    r.rang1Gleich = 1;
    r.rang1GleichWert = 9;
    return r;
}

}  // namespace zuvtest
