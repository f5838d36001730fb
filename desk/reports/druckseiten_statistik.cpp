// Report pages 19 to 24: how the person distributed the answer values 0 to 4 over the nine types,
// as counts, shares and percentages, and per type the most frequent value, the middle value and
// the information measure. Shares are taken of the 14 statements of a type and of the 126
// statement-type pairs of the whole test.

#include <algorithm>
#include <vector>

#include "desk/common/main_window_port.h"
#include "desk/reports/druckseiten.h"
#include "desk/reports/druckseiten_text.h"
#include "desk/testing/antwortstatistik.h"
#include "desk/testing/rangfolge.h"
#include "platform/db/data_control.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"

using druckseiten::blanks;
using druckseiten::format;
using druckseiten::links;
using druckseiten::rechts;
using druckseiten::Seite;

namespace {

// The statements rated, from the item-type rows the scoring counted.
int beantwortet() { return urteil::beantwortetBei(gAWGesamtJeTyp[10]); }

// The cells of one of the three tables: a type's count of one value, the count over all types,
// a type's number of answers and the number over all types.
struct Zellen {
    int16_t seite;
    int titel;
    std::string (*typ)(const vb::Variant& anzahl);
    std::string (*gesamt)(int anzahl);
    std::string summenAnfang;
    std::string (*typSumme)(int anzahl);
    std::string (*alleSumme)(int anzahl);
};

double anteil(const vb::Variant& anzahl, double basis) { return vb::CDbl(anzahl) / basis; }

void verteilung(const Zellen& z) {
    db::Recordset& rs = DatenBinden(HauptDaten(2), gDatenbankName, typrang::ergebnisAbfrage(" order by typnummer"));

    const Seite s(z.seite);
    s.label(1, z.titel, kFormatUeberschrift);
    druckseiten::unterDemTitel(s, beantwortet(), kFormatTabelle);
    std::string kopf = "Typ" + blanks(3);
    static const char* const kKoepfe[] = {"EINS", "ZWEI", "DREI", "VIER", "FÜNF", "SECHS", "SIEBEN", "ACHT", "NEUN"};
    for (int t = 0; t < 9; ++t) kopf += (t ? " " : "") + rechts(kKoepfe[t], 12);
    s.zeile(3, kopf + blanks(7) + LabelTxt(252), kFormatTabelle);
    s.trennlinie(4);
    s.label(5, 365, kFormatTabelle);
    s.label(6, 366, kFormatTabelle);

    std::string zeile[5];
    for (int k = 0; k <= 4; ++k) zeile[k] = std::to_string(k) + vb::vbTab;
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext())
        for (int k = 0; k <= 4; ++k) zeile[k] += z.typ(rs.Fields("AW" + std::to_string(k)).Value());
    for (int k = 0; k <= 4; ++k) {
        zeile[k] += z.gesamt(gAntwortAnzahlGesamt[k + 1]);
        s.zeile(7 + k, zeile[k], kFormatTabelle2);
    }
    s.leer(12, kFormatTabelle);
    s.trennlinie(13);
    s.leer(14, kFormatTabelle);
    std::string summe = z.summenAnfang;
    for (int t = 1; t <= 9; ++t) summe += z.typSumme(gAWGesamtJeTyp[t]);
    s.zeile(15, summe + z.alleSumme(gAWGesamtJeTyp[10]), kFormatTabelle2);
}

}  // namespace

void DruckSeiteTabelle() {
    verteilung({19, 263, [](const vb::Variant& n) { return blanks(13) + format(n, "00"); },
                [](int n) { return blanks(10) + format(vb::Variant(n), "00"); }, LabelTxt(367) + " ",
                [](int n) { return blanks(13) + format(vb::Variant(n), "00"); },
                [](int n) { return blanks(10) + format(vb::Variant(n), "000"); }});
}

void DruckSeiteAntwortwerteAnzahl() {
    verteilung({20, 264, [](const vb::Variant& n) { return blanks(7) + format(vb::Variant(anteil(n, 14)), " 0.000"); },
                [](int n) { return blanks(6) + format(vb::Variant(n / 126.0), " 0.000"); }, LabelTxt(367) + " ",
                [](int n) { return blanks(7) + format(vb::Variant(n / 14.0), " 0.000"); },
                [](int n) { return blanks(6) + format(vb::Variant(n / 126.0), " 0.000"); }});
}

void DruckSeiteAntwortwerteProzent() {
    verteilung({21, 265,
                [](const vb::Variant& n) { return blanks(5) + format(vb::Variant(anteil(n, 14) * 100), "00.00") + "%"; },
                [](int n) { return blanks(5) + format(vb::Variant(n / 126.0 * 100), "00.00") + "%"; }, LabelTxt(367),
                [](int n) { return blanks(5) + format(vb::Variant(n / 14.0 * 100), "000.0") + "%"; },
                [](int n) { return blanks(4) + format(vb::Variant(n / 126.0 * 100), "000.0") + "%"; }});
}

namespace {

// The frame of pages 22 to 24 in fixed pitch: the title, the column heads, and between two rules
// a line per type (lines 6 to 14) and one for all types (line 17), each beginning with the
// designation.
void typenSeite(const Seite& s, int titel, const std::string& koepfe, const std::string (&jeTyp)[10],
                const std::string& alle) {
    s.label(1, titel, kFormatUeberschrift);
    druckseiten::unterDemTitel(s, beantwortet());
    s.zeile(3, koepfe, kFormatFest);
    s.leer(4);
    s.trennlinie(5);
    for (int t = 1; t <= 9; ++t) s.zeile(t + 5, jeTyp[t], kFormatFest);
    s.leer(16);
    s.zeile(17, alle, kFormatFest);
    s.leer(19);
    s.trennlinie(20);
}

// The figure of a type (of 14 rows) or of all types (of 126) as pages 22 and 23 write it: label
// text 157 and the values, or the plain sentence where no rating is given; and how many ratings
// the values rest on where those are fewer than the rows.
struct Wert {
    std::string text;
    std::string hinweis;
};
Wert wertText(const antwortstatistik::Anzahlen& n, int von, const std::string& werte) {
    const int bewertet = antwortstatistik::anzahl(n);
    if (bewertet == 0) return {LabelTxt(antwortstatistik::kNichtBewertet), {}};
    return {LabelTxt(157) + " " + werte, antwortstatistik::anzahlHinweis(bewertet, von)};
}

// Pages 22 and 23: each line a designation in 35 characters and the value text after label text
// 157, in 30 characters on a type's line and 20 on the line of all types. The value column is
// headed by the heading of its explanation on page 3: the most frequent value (266), the middle
// value (267). A line with a note has its value field as wide as the widest value text the page
// can show (`breitester` characters) and two blanks, at least the 30 of a type's line, and the
// note after it: the notes of the page stand in one column, clear of every value.
void werteSeite(int16_t seite, int titel, int spalte, const Wert (&werte)[10], const Wert& alle, int breitester) {
    const int feld = std::max(30, breitester + 2);
    const auto zeile = [feld](const std::string& name, const Wert& w, int breite) {
        if (w.hinweis.empty()) return links(name, 35) + links(w.text, breite);
        return links(name, 35) + links(vb::RTrim(w.text), feld) + w.hinweis;
    };
    std::string zeilen[10];
    for (int t = 1; t <= 9; ++t) zeilen[t] = zeile(gTypbezeichnung[t], werte[t], 30);
    typenSeite(Seite(seite), titel, LabelTxt(369) + blanks(32) + LabelTxt(spalte), zeilen,
               zeile(LabelTxt(252), alle, 20));
}

// A list of values, each followed by three blanks.
std::string haeufigsteText(const std::vector<int>& werte) {
    std::string text;
    for (int v : werte) text += std::to_string(v) + blanks(3);
    return text;
}
// The values with the largest count of a type (`von` 14) or of all types (126); gMaxWert holds the
// count.
Wert haeufigste(const antwortstatistik::Anzahlen& n, int von) {
    gMaxWert = antwortstatistik::hoechsteAnzahl(n);
    return wertText(n, von, haeufigsteText(antwortstatistik::haeufigsteWerte(n, gMaxWert)));
}

// The middle rating, or the two middle ones where they differ, each with its sign place.
std::string mitteText(const antwortstatistik::Mitte& m) {
    return m.zwischen() ? vb::Str(m.unten) + " " + LabelTxt(371) + " " + vb::Str(m.oben) : vb::Str(m.unten);
}
Wert mitte(const antwortstatistik::Anzahlen& n, int von) {
    return wertText(n, von, mitteText(antwortstatistik::mittlererWert(n)));
}

}  // namespace

void DruckSeiteHaeufigsteAntwortwerte() {
    Wert jeTyp[10];
    for (int t = 1; t <= 9; ++t) {
        jeTyp[t] = haeufigste(antwortstatistik::jeTyp(t), 14);
        gMaxWert = 0;
    }
    const Wert alle = haeufigste(antwortstatistik::gesamt(), 126);
    // The widest list: all five values given equally often.
    const int breitester = vb::Len(LabelTxt(157) + " " + vb::RTrim(haeufigsteText({0, 1, 2, 3, 4})));
    werteSeite(22, 368, 266, jeTyp, alle, breitester);
}

void DruckSeiteMittlereAntwortwerte() {
    Wert jeTyp[10];
    for (int t = 1; t <= 9; ++t) jeTyp[t] = mitte(antwortstatistik::jeTyp(t), 14);
    int breitester = 0;
    for (int unten = 0; unten <= 4; ++unten)
        for (int oben = unten; oben <= 4; ++oben)
            breitester = std::max(breitester, vb::Len(LabelTxt(157) + " " + mitteText({unten, oben})));
    werteSeite(23, 370, 267, jeTyp, mitte(antwortstatistik::gesamt(), 126), breitester);
}

void DruckSeiteInformationsmass() {
    // The note's column: two blanks after the longest class.
    int klassen = 0;
    for (int k : {373, 374, 375}) klassen = std::max(klassen, vb::Len(LabelTxt(k)));
    // The figure of a type or of all types: the measure of the ratings given and its class, and
    // how many they are where fewer than the rows, in the notes' column; the plain sentence where
    // none is given.
    const auto zeile = [klassen](const std::string& name, const antwortstatistik::Anzahlen& n, int von) {
        const int bewertet = antwortstatistik::anzahl(n);
        if (bewertet == 0) return links(name, 35) + LabelTxt(antwortstatistik::kNichtBewertet);
        const double x = antwortstatistik::informationsmass(n);
        const std::string figur = links(name, 35) + format(vb::Variant(x), "0.0000") + blanks(10);
        const std::string klasse = LabelTxt(antwortstatistik::informationsKlasse(x));
        const std::string hinweis = antwortstatistik::anzahlHinweis(bewertet, von);
        if (hinweis.empty()) return figur + klasse;
        return figur + links(klasse, klassen + 2) + hinweis;
    };

    std::string zeilen[10];
    for (int t = 1; t <= 9; ++t) zeilen[t] = zeile(gTypbezeichnung[t], antwortstatistik::jeTyp(t), 14);
    const Seite s(24);
    // The measure's head stands at the column of the measures, after the designations' 35 characters.
    // All types are measured as one type is, as the legend below defines the measure.
    typenSeite(s, 268, links(LabelTxt(369), 35) + LabelTxt(372), zeilen,
               zeile(LabelTxt(252), antwortstatistik::gesamt(), 126));
    s.leer(21);
    s.zeile(22, LabelTxt(376) + blanks(10) + LabelTxt(377), kFormatText);
    s.zeile(23, blanks(72) + LabelTxt(378), kFormatText);
}
