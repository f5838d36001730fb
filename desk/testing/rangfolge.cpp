/*
 * Turns a person's result rows into ranked type lists and picks verdict text numbers from their
 * figures. Rows are read from the data file (ergebniszeilen), ordered by one column of a
 * Rangfolge, either in memory or by the query, and walked by rangfolgeGehen, which fills the rank
 * lists from position 9 downward. rangfolgenVergleichen fills the shared global lists and
 * counters, ranking by total first because the comparison with the top uses the top value that run
 * sets. Threshold tests compare exact quotients (Quotient) against the sensitivities rounded to
 * hundredths, so float rounding cannot tip a borderline case.
 */
#include "desk/testing/rangfolge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "desk/common/main_window_port.h"
#include "platform/db/data_control.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace typrang {

// Each non-empty entry gets a leading space, so entries "3" and "7" give " 3 7" and an all-empty
// list gives "".
std::string verbunden(const RangListe& liste) {
    std::string text;
    for (int i = 1; i <= 9; ++i)
        if (!liste[i].empty()) text += " " + liste[i];
    return text;
}

// Unlike verbunden, empty positions still take their place, so the result always has eight
// separating spaces.
std::string alleNeun(const RangListe& liste, bool rechtsKuerzen) {
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        if (i > 1) text += " ";
        text += rechtsKuerzen ? vb::RTrim(liste[i]) : liste[i];
    }
    return text;
}

// The entries of x come first; an entry of y is added only once and only if neither x nor an
// earlier entry of y named it.
std::string vereinigt(const RangListe& x, const RangListe& y) {
    std::string text = verbunden(x);
    std::vector<std::string> genannt;
    for (int i = 1; i <= 9; ++i)
        if (!x[i].empty()) genannt.push_back(x[i]);
    for (int i = 1; i <= 9; ++i) {
        if (y[i].empty()) continue;
        bool schon = false;
        for (const std::string& g : genannt) schon = schon || g == y[i];
        if (schon) continue;
        genannt.push_back(y[i]);
        text += " " + y[i];
    }
    return text;
}

bool inGruppe1(const std::string& bezeichnung, const RangListe& liste) {
    // An empty designation is never a member, even though empty positions would equal it.
    if (bezeichnung.empty()) return false;
    for (int i = 1; i <= 9; ++i)
        if (liste[i] == bezeichnung) return true;
    return false;
}

bool alleLeer(const RangListe& liste) {
    for (int i = 1; i <= 9; ++i)
        if (!liste[i].empty()) return false;
    return true;
}

int anzahlEintraege(const RangListe& liste) {
    int n = 0;
    for (int i = 1; i <= 9; ++i) n += !liste[i].empty();
    return n;
}

std::string ergebnisAbfrage(const char* ordnung) {
    // The order clause is appended directly after the id, so it must bring its own leading space;
    // "" keeps the stored order.
    return "select * from ergebnis  where personid = " + vb::Str(static_cast<long>(gAktPersonID)) + ordnung;
}

// Rounding to whole hundredths makes 0.85f count as exactly 85 rather than the float's nearby
// value.
int hundertstel(float schwelle) { return static_cast<int>(std::lround(static_cast<double>(schwelle) * 100.0)); }

int gegenHundertstel(const Quotient& q, int hundertstel) {
    // A zero denominator counts as above any threshold for a positive numerator, below it for a
    // negative one, and as equal for zero.
    if (q.nenner == 0) return q.zaehler > 0 ? 1 : q.zaehler < 0 ? -1 : 0;
    // Cross-multiplying avoids division: 17/20 against 85 compares 1700 with 1700 and gives 0. The
    // denominators built here are never negative, which the direction of the comparison needs.
    const long long links = 100 * q.zaehler, rechts = static_cast<long long>(hundertstel) * q.nenner;
    return links > rechts ? 1 : links < rechts ? -1 : 0;
}

int gegenSchwelle(const Quotient& q, float schwelle) { return gegenHundertstel(q, hundertstel(schwelle)); }

// A positive top gives wert/spitze, so 17 under a top of 20 is 0.85.
Quotient naehe(int wert, int spitze) {
    if (spitze > 0) return {wert, spitze};
    // With a top of 0, only 0 is at the top (1); any other value is infinitely far below it.
    if (spitze == 0) return wert == 0 ? Quotient{1, 1} : Quotient{-1, 0};
    // 1 - (spitze - wert) / |spitze|, over the top's magnitude.
    return {static_cast<long long>(wert) - 2LL * spitze, -static_cast<long long>(spitze)};
}

bool nahe(int wert, int spitze, float schwelle, bool gleichZaehlt) {
    const int lage = gegenSchwelle(naehe(wert, spitze), schwelle);
    return gleichZaehlt ? lage >= 0 : lage > 0;
}

namespace {

// A figure of a result row; a Null field counts 0.
int16_t zahl(db::Recordset& rs, const char* feld) {
    const vb::Variant v = rs.Fields(feld).Value();
    // The figure is narrowed to 16 bits.
    return v.isNull() || v.isEmpty() ? int16_t(0) : static_cast<int16_t>(v.toInt());
}

}  // namespace

std::vector<Ergebniszeile> ergebniszeilen(db::Recordset& rs) {
    static const char* const kAntworten[5] = {"aw0", "aw1", "aw2", "aw3", "aw4"};
    std::vector<Ergebniszeile> zeilen;
    // Starting from the first row means all rows are read, wherever the recordset stood.
    if (rs.RecordCount() != 0) rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        Ergebniszeile z;
        z.typ = zahl(rs, "typnummer");
        z.gesamt = zahl(rs, "typgesamtsumme");
        z.summe0 = zahl(rs, "typsumme0");
        z.summe1 = zahl(rs, "typsumme1");
        z.summe01 = zahl(rs, "typsumme01");
        z.summe2 = zahl(rs, "typsumme2");
        z.summe3 = zahl(rs, "typsumme3");
        z.summe4 = zahl(rs, "typsumme4");
        z.summe34 = zahl(rs, "typsumme34");
        for (int v = 0; v <= 4; ++v) z.antworten[v] = zahl(rs, kAntworten[v]);
        z.bewertet = zahl(rs, "awgesamt");
        zeilen.push_back(z);
    }
    return zeilen;
}

std::vector<Ergebniszeile> ergebniszeilenDerPerson() {
    // Without an order the rows come as stored, which decides the order of equal scores.
    std::vector<Ergebniszeile> zeilen;
    // An open database is read through a snapshot; without one the main window's data control 2 is
    // bound to the query.
    if (gDatenbank) {
        auto rs = gDatenbank->OpenRecordset(ergebnisAbfrage(""), db::RecordsetType::Snapshot);
        zeilen = ergebniszeilen(*rs);
    } else {
        zeilen = ergebniszeilen(DatenBinden(HauptDaten(2), gDatenbankName, ergebnisAbfrage("")));
    }
    if (zeilen.empty()) throw vb::Error(vb::err::NoCurrentRecord);
    return zeilen;
}

std::vector<Ergebniszeile> geordnet(std::vector<Ergebniszeile> zeilen, const Rangfolge& art) {
    // Sorting is stable, so rows with equal values keep the order in which they were read.
    std::stable_sort(zeilen.begin(), zeilen.end(), [&art](const Ergebniszeile& a, const Ergebniszeile& b) {
        return art.absteigend ? a.*art.spalte > b.*art.spalte : a.*art.spalte < b.*art.spalte;
    });
    return zeilen;
}

int16_t rangfolgeGehen(const Rangfolge& art, const std::vector<Ergebniszeile>& zeilen, RangListe& rang1, RangListe& rang2,
                       int16_t& spitzenwert) {
    if (zeilen.empty()) throw vb::Error(vb::err::NoCurrentRecord);
    // The top value is the first row's raw figure, even when betrag compares magnitudes.
    spitzenwert = zeilen.front().*art.spalte;
    const float schwelle = gSensitivity1;
    const int spitze = art.betrag ? std::abs(spitzenwert) : spitzenwert;
    // One row per type: the lists hold positions 1 to 9, so a tenth row would have no place.
    for (size_t k = 0; k < zeilen.size() && k < 9; ++k) {
        const int z = static_cast<int>(k) + 1;
        const int roh = zeilen[k].*art.spalte;
        const int wert = art.betrag ? std::abs(roh) : roh;
        const std::string typ = vb::Str(static_cast<int>(zeilen[k].typ));
        if (wert == spitze) {
            // Position 10 - z puts the first row at 9, the second at 8 and so on. Rows equal to
            // the top go into rang1 and near rows into rang2, and neither list is cleared here.
            // Example at 0.85: 20, 20, 18, 16 fills rang1[9], rang1[8], rang2[7] and then stops.
            rang1[10 - z] = typ;
        } else {
            // The first row that is not near ends the walk; later rows are not looked at.
            if (!nahe(wert, spitze, schwelle, art.gleichZaehlt)) break;
            rang2[10 - z] = typ;
        }
    }
    return zeilen.front().typ;
}

int16_t rangfolgeAus(const Rangfolge& art, const std::vector<Ergebniszeile>& gespeichert, RangListe& rang1,
                     RangListe& rang2, int16_t& spitzenwert) {
    return rangfolgeGehen(art, geordnet(gespeichert, art), rang1, rang2, spitzenwert);
}

int16_t rangfolgeBilden(const Rangfolge& art, RangListe& rang1, RangListe& rang2, int16_t& spitzenwert,
                        std::vector<Ergebniszeile>* zeilen) {
    db::Recordset& rs = DatenBinden(HauptDaten(2), gDatenbankName, ergebnisAbfrage(art.ordnung));
    rs.MoveFirst();
    const std::vector<Ergebniszeile> gelesen = ergebniszeilen(rs);
    const int16_t erster = rangfolgeGehen(art, gelesen, rang1, rang2, spitzenwert);
    // The rows are handed out only after the walk succeeded.
    if (zeilen) *zeilen = gelesen;
    return erster;
}

int16_t summe16(int a, int b) {
    const int s = a + b;
    // The sum is kept within 16 bits; a total outside them raises the Overflow error instead of
    // wrapping.
    if (s < -32768 || s > 32767) throw vb::Error(vb::err::Overflow);
    return static_cast<int16_t>(s);
}

int16_t anzahlSpitzeGesamt() {
    int16_t n = 0;
    for (int t = 1; t <= 9; ++t)
        if (gTypgesamtsummeJeTyp[t] == gSpitzenwertTypgesamtsumme) ++n;
    return n;
}

bool naheDerSpitze(int gesamt, int spitze, float schwelle) { return gegenSchwelle(naehe(gesamt, spitze), schwelle) > 0; }

void rangfolgenVergleichen(const std::vector<Ergebniszeile>& zeilen) {
    gRang2Typgesamtsumme.fill("");
    gRang1Typgesamtsumme.fill("");
    gRang2Typsumme34.fill("");
    gRang1Typsumme34.fill("");
    gVergleichTypen.fill("");
    rangfolgeAus(kNachGesamt, zeilen, gRang1Typgesamtsumme, gRang2Typgesamtsumme, gSpitzenwertTypgesamtsumme);
    gAnzahlRang1 = anzahlSpitzeGesamt();
    gVergleichTyp = rangfolgeAus(kNachSumme34, zeilen, gRang1Typsumme34, gRang2Typsumme34, gSpitzenwertTypsumme34);
    gVergleichLauf = 1;
    // gVergleichLauf ends as 1 plus the number of types whose total is not strictly near the top.
    for (int t = 1; t <= 9; ++t) {
        if (naheDerSpitze(gTypgesamtsummeJeTyp[t], gSpitzenwertTypgesamtsumme, gSensitivity1))
            gVergleichTypen[t] = gTypbezeichnung[t];
        else ++gVergleichLauf;
    }
}

void rangfolgenVergleichen() { rangfolgenVergleichen(ergebniszeilenDerPerson()); }

// ---------------------------------------------------------------- main type

std::vector<int> haupttypTreffer() {
    // Position 9 holds the first type of the ranking by summe34.
    const std::string& e = gRang1Typsumme34[9];
    if (e == gTypbezeichnung[1]) return {1};
    if (e == gTypbezeichnung[9]) return {9};
    std::vector<int> treffer;
    // Designations 2 to 8 are matched after trimming and may match more than once; 1 and 9 must
    // match exactly.
    for (int k = 2; k <= 8; ++k)
        if (vb::Trim(e) == gTypbezeichnung[k]) treffer.push_back(k);
    // The ranking of another window's command may have run since the lists got their designations.
    if (treffer.empty() && !e.empty())
        for (int k = 1; k <= 9; ++k)
            if (e == vb::Str(k)) treffer.push_back(k);
    return treffer;
}

int untererNachbar(int typ) {
    if (typ < 1 || typ > 9) throw vb::Error(vb::err::SubscriptOutOfRange);
    // The types form a ring: 1's lower neighbour is 9, and 9's upper neighbour is 1.
    return typ == 1 ? 9 : typ - 1;
}

int obererNachbar(int typ) {
    if (typ < 1 || typ > 9) throw vb::Error(vb::err::SubscriptOutOfRange);
    return typ == 9 ? 1 : typ + 1;
}

Verbindung verbindungstypen(int haupttyp) {
    // Along 1-7-5-8-2-4-1 and 3-6-9-3: the type that follows the main type and the one before it.
    static constexpr int kVerbindung[10][2] = {{0, 0}, {7, 4}, {4, 8}, {6, 9}, {1, 2},
                                               {8, 7}, {9, 3}, {5, 1}, {2, 5}, {3, 6}};
    if (haupttyp < 1 || haupttyp > 9) throw vb::Error(vb::err::SubscriptOutOfRange);
    // Row 0 of the table is never used: out-of-range types throw first.
    return {kVerbindung[haupttyp][0], kVerbindung[haupttyp][1]};
}

int abstandUrteil(int haupt, int anderer) {
    // A main type below the other outweighs it by nothing, whatever the signs of the totals.
    if (anderer > haupt) return kLiegtDarueber;
    const double r = verhaeltnis(haupt, anderer);
    // Example: 30 against 12 gives 2.5, so 341; 21 against 15 gives exactly 1.4, so 311.
    if (r > 2.0) return 341;
    if (r >= 1.4) return 311;
    return 342;
}

double verhaeltnis(double x, double y) {
    if (x > 0 && y > 0) return x / y;
    // For two negatives the less negative is the larger: -10 against -20 gives 2.0.
    if (x < 0 && y < 0) return y / x;
    if (x == y) return 1.0;
    // Mixed signs or a single zero give infinity when x is larger, else 0, so 5 against 0 is
    // infinity and 0 against 5 is 0.
    return x > y ? std::numeric_limits<double>::infinity() : 0.0;
}

int staerkererFluegel(double q, int unterer, int oberer) {
    // Between 0.8 and 1.3 neither wing is stronger, and the result is 0.
    if (q >= 1.3) return unterer;
    if (q < 0.8) return oberer;
    return 0;
}

// Adds the two counts kept 10 and 20 places after the type, with the 16-bit overflow check.
int16_t niedrigeAntworten(int typ) { return summe16(gAntwortAnzahlJeTyp[typ + 10], gAntwortAnzahlJeTyp[typ + 20]); }

Hinweis niedrigHinweis(int anzahl) {
    if (anzahl >= 12) return {355, 356};
    if (anzahl >= 10) return {354, 291};
    if (anzahl >= 5) return {353, 291};
    // Fewer than 5 gives no notice.
    return {0, 0};
}

int zweiterVerbindungstypUrteil(double q) {
    if (q < 1.0) return 323;
    if (q == 1.0) return 324;
    if (q < 1.2) return 362;
    if (q < 1.4) return 361;
    // A ratio of 1.4 or more gives no verdict (0).
    return 0;
}

// ---------------------------------------------------------------- deviation from the mean

int16_t typsummenSumme(const std::array<int16_t, 10>& gesamt) {
    int16_t summe = 0;
    // Position 0 is not summed; each step is overflow-checked.
    for (int t = 1; t <= 9; ++t) summe = summe16(summe, gesamt[t]);
    return summe;
}

int niveauUrteil(int summe, int zuordnungen) {
    if (zuordnungen <= 0) return 0;
    const Quotient jeZuordnung{summe, zuordnungen};
    // Average per assignment: 420 over 200 is 2.10, which is not below 1.90 and not above 2.30, so
    // 306. Exactly 2.30 is still 306.
    if (gegenHundertstel(jeZuordnung, 190) < 0) return 304;
    if (gegenHundertstel(jeZuordnung, 230) <= 0) return 306;
    return 305;
}

Quotient abweichung(int gesamt, int summe) {
    // This is the type's distance from the mean of the nine totals, relative to that mean's
    // magnitude: with a sum of 180 (mean 20), a total of 26 gives (234 - 180) / 180 = 0.3.
    return {9LL * gesamt - summe, summe < 0 ? -static_cast<long long>(summe) : summe};
}

int abweichungsKlasse(int gesamt, int summe) {
    if (summe == 0) return 0;
    const Quotient relativ = abweichung(gesamt, summe);
    // The second sensitivity is checked first, so it decides when both thresholds would apply.
    if (gegenSchwelle(relativ, gSensitivity2) >= 0) return 310;
    if (gegenSchwelle(relativ, gSensitivity1) <= 0) return 312;
    return 311;
}

}  // namespace typrang
