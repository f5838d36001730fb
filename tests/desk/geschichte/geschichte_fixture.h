#pragma once

// Reading every page a person has, in the evaluation window, the statistics window and the
// report, and holding each against what the person's counts give (erwartung.h): the groups of the
// ranking pages at the threshold applied, the types near the top total, the class of each type
// against the mean at the bounds applied, the level of the points per rating, the statistics of
// each type's ratings and of all of them, and the note of an unfinished test under every title.

#include <QCoreApplication>
#include <QEvent>

#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../evaluation/auswert_fixture.h"
#include "desk/reports/druckseiten.h"
#include "desk/reports/druckzeile.h"
#include "erwartung.h"

namespace geschichte {

using Zeilen = std::vector<std::string>;        // the lines of a page, in order
using Seiten = std::map<int, Zeilen>;           // page -> lines
using Druckseite = std::map<int, std::string>;  // line number -> text
using Druck = std::map<int, Druckseite>;        // report page -> lines

// Evaluation page -> report page.
inline constexpr std::pair<int, int> kSeiten[] = {{1, 7},  {2, 8},  {3, 9},  {4, 10},  {5, 11},  {6, 12},
                                                  {7, 13}, {8, 14}, {9, 15}, {10, 16}, {11, 17}, {12, 18}};
// Statistics page -> report page.
inline constexpr std::pair<int, int> kStatistikSeiten[] = {{1, 19}, {2, 20}, {3, 21}, {4, 22}, {5, 23}, {6, 24}};

// The counts of a person, as a failing test prints them.
inline std::string zaehlung(const Anzahlen& a, int aussagen = 109) {
    std::ostringstream o;
    o << "counts (ratings 0..4 per type):";
    for (int t = 1; t <= 9; ++t)
        o << " " << t << ":" << a[t][0] << "," << a[t][1] << "," << a[t][2] << "," << a[t][3] << "," << a[t][4];
    if (aussagen < 109) o << "; statements rated: " << aussagen;
    return o.str();
}

// The words of a text without the layout: blanks, rules and full stops left out.
inline std::string worte(const std::string& text) {
    std::string out;
    for (char c : vb::Replace(text, vb::String(1, vb::Chr(175)), ""))
        if (c != ' ' && c != '\n' && c != '.') out += c;
    return out;
}

inline bool istLinie(const std::string& z) {
    const std::string rest = vb::Trim(vb::Replace(z, vb::String(1, vb::Chr(175)), ""));
    return rest.empty() && !vb::Trim(z).empty();
}

// The text between one rule and the next: element k lies between rule k and rule k + 1.
inline std::vector<std::string> abschnitte(const Zeilen& zeilen) {
    std::vector<std::string> a;
    bool offen = false;
    for (const std::string& z : zeilen) {
        if (istLinie(z)) {
            a.emplace_back();
            offen = true;
        } else if (offen) {
            a.back() += z + "\n";
        }
    }
    if (!a.empty()) a.pop_back();  // after the last rule
    return a;
}

inline std::string ganz(const Zeilen& z) {
    std::string t;
    for (const std::string& s : z) t += s + "\n";
    return t;
}

inline Zeilen zeilenVon(const Druckseite& s) {
    Zeilen z;
    for (const auto& [nr, text] : s) z.push_back(text);
    return z;
}

// A decimal of the page ("0,7221") as a number.
inline double dezimal(const std::string& text) {
    double wert = 0, stelle = 1;
    bool nachKomma = false;
    for (char c : text) {
        if (c == ',') nachKomma = true;
        if (c < '0' || c > '9') continue;
        if (nachKomma) wert += (c - '0') * (stelle /= 10);
        else wert = wert * 10 + (c - '0');
    }
    return wert;
}

class GeschichteTest : public auswert_test::AuswertTest {
protected:
    std::set<int> typen(const std::string& liste) const { return typenIn(liste, gTypbezeichnung); }
    int typ(const std::string& name) const {
        for (int t = 1; t <= 9; ++t)
            if (vb::Trim(name) == gTypbezeichnung[t]) return t;
        return 0;
    }
    static bool sagt(const std::string& text, int label) { return text.find(LabelTxt(label)) != std::string::npos; }
    // The line that begins with the designation of a type (or another name), on a page of lines.
    static std::string zeileVon(const Zeilen& zeilen, const std::string& name) {
        for (const std::string& z : zeilen)
            if (z.rfind(name + " ", 0) == 0 || z == name) return z;
        return {};
    }

    // ---- persons

    // A person whose item-type rows carry the ratings given (-1: unrated), row by row in the order
    // of the statement table; the counts they make, and how many statements carry a rating.
    struct Bewertet {
        int32_t id;
        Anzahlen anzahlen;
        int aussagen;
    };
    Bewertet personAusZeilen(const std::string& name, const std::vector<int>& werte) {
        Anzahlen a{};
        std::set<int> aussagen;
        for (size_t k = 0; k < werte.size(); ++k)
            if (werte[k] >= 0) {
                ++a[gTypNummer[k]][werte[k]];
                aussagen.insert(gItemNummer[k]);
            }
        std::map<int, int> jeAussage;
        for (size_t k = 0; k < werte.size(); ++k) jeAussage.emplace(gItemNummer[k], werte[k]);
        support::Zeilenwerte z;
        z.antwort = [&jeAussage](int i) { return support::bewertung(jeAussage.count(i) ? jeAussage[i] : -1); };
        z.typWert = [&werte](size_t k) { return support::bewertung(werte[k]); };
        const int32_t id = support::personMitZeilen(*gDatenbank, gItemNummer, gTypNummer,
                                                    {{"Vorname", vb::Variant("Vorname")},
                                                     {"Nachname", vb::Variant(name)},
                                                     {"Testdatum", vb::Variant("12.03.2026")}},
                                                    z);
        return {id, a, static_cast<int>(aussagen.size())};
    }

    // ---- reading

    // Every page of a window, paging through it from page 1; the window is closed afterwards.
    Seiten seitenLesen(auswertform* f) {
        Seiten s;
        for (;;) {
            s[f->Seite()] = f->Bild1.pageLines(1);
            if (f->Seite() == f->Seitenanzahl()) break;
            f->SSCommand2_Click();
        }
        return s;
    }
    void schliessen(auswertform* f) {
        f->Befehl3_Click();
        // The closed window is deleted by the event loop, which a test of thousands of persons
        // never returns to: without this every window it opened would stay in memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The threshold at position `index` of the window's first list, applied on the page on view.
    static void schwelleAnwenden(auswertform* f, int index, int index2 = -1) {
        f->Combo1.setListIndex(index);
        if (index2 >= 0) f->Combo2.setListIndex(index2);
        f->Command1_Click();
    }
    static void zuSeite(auswertform* f, int seite) {
        while (f->Seite() < seite) f->SSCommand2_Click();
    }

    Druck bericht(bool auswertung = true, bool statistik = false) {
        gDatenbank->Execute("DELETE * FROM Drucktabelle;");
        DrucktabelleBinden();
        BerichtsseitenSchreiben(false, false, auswertung, statistik);
        Druck seiten;
        auto rs = gDatenbank->OpenRecordset("select * from Drucktabelle order by Druckseite, ZeilenNr",
                                            db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext())
            seiten[rs->Fields("Druckseite").Value().toInt()][rs->Fields("ZeilenNr").Value().toInt()] = vb::textOrEmpty(
                rs->Fields("Zeilentext").Value());
        return seiten;
    }

    // ---- the ranking pages

    // A ranking page (evaluation page 1..8, or its report page) against the groups the counts
    // give at the threshold h: its top group (or the note that nobody gave the value) between the
    // first two rules, the types close behind between the third and the fourth, and label 204
    // exactly where none is.
    void rangseitePruefen(const Erwartung& e, int seite, const Zeilen& zeilen, int h) {
        SCOPED_TRACE("ranking page " + std::to_string(seite) + " at " + std::to_string(h) + " hundredths");
        const Rangseite r = kRangseiten[seite];
        const Gruppen soll = e.gruppen(r.spalte, h, r.gleichZaehlt);
        const std::vector<std::string> a = abschnitte(zeilen);
        ASSERT_GE(a.size(), 3u) << ganz(zeilen);
        if (soll.keiner) {
            EXPECT_TRUE(sagt(a[0], 406)) << ganz(zeilen);
            EXPECT_EQ(typen(a[0]), std::set<int>{}) << ganz(zeilen);
        } else {
            EXPECT_EQ(typen(a[0]), soll.eins) << "top group\n" << ganz(zeilen);
        }
        EXPECT_EQ(typen(a[2]), soll.zwei) << "close behind the top\n" << ganz(zeilen);
        EXPECT_EQ(sagt(a[2], 204), soll.zwei.empty()) << ganz(zeilen);
    }

    // Page 10 (report page 16): one type near the top total is said to be alone there (315);
    // several are listed, and the top group of the total after them.
    void vergleichPruefen(const Erwartung& e, const Zeilen& zeilen, int h) {
        SCOPED_TRACE("comparison page at " + std::to_string(h) + " hundredths");
        const std::set<int> nahe = e.nahe(h);
        const std::string text = ganz(zeilen);
        const std::vector<std::string> a = abschnitte(zeilen);
        ASSERT_GE(a.size(), 1u) << text;
        EXPECT_EQ(sagt(text, 315), nahe.size() == 1) << text;
        EXPECT_EQ(sagt(text, 319), nahe.size() != 1) << text;
        if (nahe.size() == 1) {
            EXPECT_EQ(typen(a[0]), nahe) << text;
        } else {
            ASSERT_GE(a.size(), 3u) << text;
            EXPECT_EQ(typen(a[0]), nahe) << "near the top total\n" << text;
            EXPECT_EQ(typen(a[2]), e.gruppen(Gesamt, h, false).eins) << text;
        }
    }

    // One verdict on the support of the assignment, none where a top it rests on is shared, and
    // "settled" only where one type leads alone everywhere and no other lies near the top total
    // at the threshold applied.
    void stuetzePruefen(const Erwartung& e, const std::string& alles, int h) {
        const std::map<int, int> stufe = {{409, 3}, {442, 3}, {411, 2}, {444, 2}, {417, 1}, {391, 0}, {384, 0}};
        std::set<int> gesagt;
        for (const auto& [label, s] : stufe)
            if (sagt(alles, label)) gesagt.insert(s);
        EXPECT_LE(gesagt.size(), 1u) << "support said at different levels\n" << alles;
        if (e.geteilt()) {
            EXPECT_TRUE(gesagt.empty()) << "support stated beside a shared top\n" << alles;
        }
        const int t = e.T();
        const bool ueberall = t && t == e.S() && Erwartung::allein(e.w[S4]) == t && Erwartung::allein(e.w[S3]) == t;
        if (gesagt.count(3)) {
            EXPECT_TRUE(ueberall && e.nahe(h).size() == 1 && e.fertig()) << alles;
        }
        // Where one type leads alone everywhere, the verdict says whether another lies near it.
        if (ueberall && e.fertig()) {
            EXPECT_EQ(gesagt.count(3) != 0, e.nahe(h).size() == 1) << alles;
        }
    }

    // ---- the deviation page

    // Page 9 (report page 15) at the bounds l and u: the level of the points per rating and the
    // class of each type.
    void abweichungPruefen(const Erwartung& e, const Zeilen& zeilen, int l, int u) {
        SCOPED_TRACE("deviation page at " + std::to_string(l) + " and " + std::to_string(u) + " hundredths, sum " +
                     std::to_string(e.summe()));
        const std::string text = ganz(zeilen);
        // The level follows its heading, on the same line on screen and on the next one on paper.
        std::string niveau;
        for (size_t i = 0; i < zeilen.size(); ++i)
            if (zeilen[i].find(LabelTxt(303)) != std::string::npos)
                niveau = zeilen[i] + "\n" + (i + 1 < zeilen.size() ? zeilen[i + 1] : "");
        const int n = e.niveau();
        for (int l2 : {304, 305, 306}) EXPECT_EQ(sagt(niveau, l2), n == l2) << text;
        if (n < 0) {
            EXPECT_TRUE(sagt(niveau, kNichtBewertet)) << text;
        }
        for (int t = 1; t <= 9; ++t) {
            const std::string z = zeileVon(zeilen, gTypbezeichnung[t]);
            ASSERT_FALSE(z.empty()) << t << "\n" << text;
            const int k = e.klasse(t, l, u);
            for (int c : {310, 311, 312}) EXPECT_EQ(sagt(z, c), k == c) << "type " << t << ": " << z << "\n" << text;
            EXPECT_EQ(sagt(z, kNichtBewertet), k < 0) << z << "\n" << text;
        }
    }

    // ---- the statistics pages

    // The values a line of statistics page 4 or 5 names after "Antwortwert", up to a note in
    // brackets.
    static std::vector<int> werte(const std::string& z) {
        std::vector<int> w;
        const size_t ab = z.find(LabelTxt(157));
        if (ab == std::string::npos) return w;
        for (size_t i = ab + LabelTxt(157).size(); i < z.size() && z[i] != '('; ++i)
            if (z[i] >= '0' && z[i] <= '4') w.push_back(z[i] - '0');
        return w;
    }
    // A type's line on a statistics page says how many of its ratings a figure rests on when
    // they are fewer than its 14 rows, and no figure at all where none is given.
    void anzahlGenannt(const std::string& z, int bewertet, int von) {
        const std::string hinweis = " " + LabelTxt(kBewertetHinweis) + " " + std::to_string(bewertet) + " " +
                                    LabelTxt(kBewertetVon) + " " + std::to_string(von) + ")";
        EXPECT_EQ(z.find(hinweis) != std::string::npos, bewertet > 0 && bewertet < von) << z;
        EXPECT_EQ(sagt(z, kNichtBewertet), bewertet == 0) << z;
    }
    // Statistics pages 4, 5 and 6 (or report pages 22, 23 and 24): each type's most frequent
    // values, its middle rating or two middle ratings and its information measure with its class,
    // and the same of all the person's ratings.
    void statistikPruefen(const Erwartung& e, const Zeilen& haeufig, const Zeilen& mitte, const Zeilen& mass) {
        for (int t = 0; t <= 9; ++t) {
            const std::string name = t ? gTypbezeichnung[t] : LabelTxt(252);
            SCOPED_TRACE(name);
            const std::array<int, 5>& c = t ? e.a[t] : e.alle;
            const int bewertet = t ? e.bewertet[t] : e.zuordnungen, von = t ? 14 : 126;
            const std::string zh = zeileVon(haeufig, name), zm = zeileVon(mitte, name), zi = zeileVon(mass, name);
            ASSERT_FALSE(zh.empty() || zm.empty() || zi.empty()) << ganz(haeufig) << ganz(mitte) << ganz(mass);
            EXPECT_EQ(werte(zh), Erwartung::haeufigste(c)) << zh;
            EXPECT_EQ(werte(zm), Erwartung::mitte(c)) << zm;
            for (const std::string* z : {&zh, &zm, &zi}) anzahlGenannt(*z, bewertet, von);
            const double x = Erwartung::mass(c);
            if (x < 0) {
                for (int k : {373, 374, 375}) EXPECT_FALSE(sagt(zi, k)) << zi;
                continue;
            }
            const size_t komma = zi.find(',');
            ASSERT_NE(komma, std::string::npos) << zi;
            EXPECT_NEAR(dezimal(zi.substr(komma - 1, 6)), x, 0.00006) << zi;
            // The class words overlap ("wechselnd" in "stark wechselnd"): the one said is the longest.
            const int k = Erwartung::massKlasse(x);
            EXPECT_TRUE(sagt(zi, k)) << zi;
            EXPECT_EQ(sagt(zi, 374), k == 374) << zi;
            EXPECT_EQ(sagt(zi, 373), k == 373) << zi;
        }
    }

    // ---- an unfinished test

    // Under the title of every page of an unfinished test, on screen and on paper, the sentence on
    // how many statements are rated; on no page of a finished one.
    static std::string vorlaeufig(int aussagen) {
        return "Bewertet sind erst " + std::to_string(aussagen) + " von 109 Aussagen; das Ergebnis ist vorläufig.";
    }
    void vorlaeufigPruefen(const Erwartung& e, const Seiten& fenster, const std::string& wo) {
        const std::string satz = vorlaeufig(e.aussagen);
        for (const auto& [seite, zeilen] : fenster) {
            if (zeilen.empty()) continue;  // pages 11 and 12 without a main type
            std::string alles = ganz(zeilen);
            EXPECT_EQ(alles.find("Bewertet sind erst") != std::string::npos, !e.fertig()) << wo << " " << seite << "\n"
                                                                                          << alles;
            if (!e.fertig()) {
                ASSERT_GE(zeilen.size(), 2u);
                EXPECT_EQ(zeilen[1].rfind(satz, 0), 0u) << wo << " " << seite << " under the title\n" << alles;
            }
        }
    }
    void vorlaeufigPruefen(const Erwartung& e, const Druck& druck) {
        const std::string satz = vorlaeufig(e.aussagen);
        for (const auto& [seite, zeilen] : druck) {
            if (seite < 4) continue;  // the cover page says it its own way
            const std::string alles = ganz(zeilenVon(zeilen));
            EXPECT_EQ(alles.find("Bewertet sind erst") != std::string::npos, !e.fertig())
                << "report page " << seite << "\n"
                << alles;
            if (!e.fertig()) {
                ASSERT_TRUE(zeilen.count(2)) << seite;
                EXPECT_EQ(zeilen.at(2).rfind(satz, 0), 0u) << "report page " << seite << " under the title\n" << alles;
            }
        }
    }

    // ---- values nobody gave, types nobody rated

    // The line that holds a text, from line `ab` on; npos where none does.
    static size_t zeileMit(const Zeilen& zeilen, const std::string& text, size_t ab = 0) {
        for (size_t i = ab; i < zeilen.size(); ++i)
            if (zeilen[i].find(text) != std::string::npos) return i;
        return std::string::npos;
    }
    // The lines of a report page from line `ab` on.
    static Zeilen zeilenAb(const Druckseite& s, int ab) {
        Zeilen z;
        for (const auto& [nr, text] : s)
            if (nr >= ab) z.push_back(text);
        return z;
    }
    // The lines after the last rule of a page.
    static Zeilen nachDerLetztenLinie(const Zeilen& zeilen) {
        size_t ab = 0;
        for (size_t i = 0; i < zeilen.size(); ++i)
            if (istLinie(zeilen[i])) ab = i + 1;
        return Zeilen(zeilen.begin() + static_cast<long>(ab), zeilen.end());
    }

    // A conclusion that sets the leader by the ratings 3 and 4 against the leaders by 4 and by 3
    // (page 4 and report page 10, page 10 and report page 16): where nobody gave one of these
    // values, nine types tied at 0 are no leaders: the heading of the leader by it is followed by
    // what that value's ranking page says instead, wherever the conclusion names a main type, and
    // no sentence says that the leader agrees with that value or differs from it. The types to be
    // checked besides the main type are the leader by total and the leaders by 3, if any.
    void ohneWertPruefen(const Erwartung& e, const Zeilen& schluss, const std::string& wo) {
        SCOPED_TRACE(wo);
        const std::string text = ganz(schluss);
        const bool hauptNamed = sagt(text, 408) || sagt(text, 414) || sagt(text, 438);
        // The sentences that speak of the leader by value 4, and by value 3, alone.
        static const std::set<int> kUeber4 = {410, 413, 416, 419, 422, 423, 439, 443, 445, 446, 447, 448, 449, 464, 465};
        static const std::set<int> kUeber3 = {410, 416, 419, 422, 443, 445, 446, 447, 448, 466};
        for (const int v : {3, 4}) {
            if (Erwartung::hoechster(e.w[v == 4 ? S4 : S3]) != 0) continue;
            const std::string kopf = LabelTxt(v == 4 ? 420 : 415);
            bool gesagt = false;
            for (size_t i = 0; i + 1 < schluss.size(); ++i) {
                if (vb::Trim(schluss[i]) != kopf) continue;
                const std::string& naechste = schluss[i + 1];
                EXPECT_TRUE(sagt(naechste, 406)) << "value " << v << " nobody gave\n" << text;
                EXPECT_EQ(typen(naechste), std::set<int>{}) << "leaders by value " << v << " nobody gave\n" << text;
                gesagt = gesagt || sagt(naechste, 406);
            }
            if (hauptNamed) {
                EXPECT_TRUE(gesagt) << "a main type named, and not said that nobody gave value " << v << "\n" << text;
            }
            for (int l : v == 4 ? kUeber4 : kUeber3)
                EXPECT_FALSE(sagt(text, l)) << "value " << v << " nobody gave: " << LabelTxt(l) << "\n" << text;
        }
        // The types to be checked besides the main type: the leader by total and those by 3.
        for (size_t i = 0; i + 1 < schluss.size(); ++i) {
            if (vb::Trim(schluss[i]) != LabelTxt(418)) continue;
            std::set<int> soll = Erwartung::vorn(e.w[S3]);
            soll.insert(e.T());
            EXPECT_EQ(typen(schluss[i + 1]), soll) << text;
        }
    }

    // Pages 11 and 12 (report pages 17 and 18) of the main type the counts give: a wing or a
    // connected type none of whose statements is rated yet is said to be so in place of its
    // distance from the main type, and is not judged: no wing is said to be stronger or the two
    // alike beside it, and a connected type gets no count of low ratings and no remark but that.
    // A type rated is judged and not said to be unrated.
    void haupttypSeitenPruefen(const Erwartung& e, const Zeilen& seite11, const Zeilen& seite12, const std::string& wo) {
        SCOPED_TRACE(wo);
        const int h = e.S();
        ASSERT_NE(h, 0);
        const auto abstandsZeilen = [](const Zeilen& z, size_t ab) {
            const size_t j = zeileMit(z, LabelTxt(340), ab);
            if (j == std::string::npos) return std::string();
            return z[j] + "\n" + (j + 1 < z.size() ? z[j + 1] : "");
        };
        const auto urteilszahl = [](const std::string& t) {
            int n = 0;
            for (int l : {341, 311, 342, 322}) n += sagt(t, l);
            return n;
        };
        const std::string text11 = ganz(seite11), text12 = ganz(seite12);
        const int fluegel[2] = {untererFluegel(h), obererFluegel(h)};
        for (int w : fluegel) {
            const size_t i = zeileMit(seite11, LabelTxt(338) + " " + gTypbezeichnung[w] + " " + LabelTxt(339));
            ASSERT_NE(i, std::string::npos) << w << "\n" << text11;
            const std::string abstand = abstandsZeilen(seite11, i);
            const bool ohne = e.bewertet[w] == 0;
            EXPECT_EQ(sagt(abstand, kNichtBewertet), ohne) << "wing " << w << "\n" << text11;
            EXPECT_EQ(urteilszahl(abstand), ohne ? 0 : 1) << "wing " << w << "\n" << text11;
        }
        const size_t k = zeileMit(seite11, LabelTxt(343));
        ASSERT_NE(k, std::string::npos) << text11;
        const std::string vergleich = ganz(Zeilen(seite11.begin() + static_cast<long>(k), seite11.end()));
        const bool beide = e.bewertet[fluegel[0]] > 0 && e.bewertet[fluegel[1]] > 0;
        EXPECT_EQ(sagt(vergleich, 344) || sagt(vergleich, 345), beide) << text11;
        EXPECT_EQ(sagt(vergleich, 467), !beide) << text11;

        const size_t b1 = zeileMit(seite12, LabelTxt(347)), b2 = zeileMit(seite12, LabelTxt(357));
        ASSERT_TRUE(b1 != std::string::npos && b2 != std::string::npos && b1 < b2) << text12;
        for (int n = 0; n < 2; ++n) {
            const int c = kVerbindung[h][n];
            const Zeilen block(seite12.begin() + static_cast<long>(n ? b2 : b1),
                               n ? seite12.end() : seite12.begin() + static_cast<long>(b2));
            const std::string alles = ganz(block);
            ASSERT_GE(block.size(), 2u) << text12;
            EXPECT_EQ(typen(block[0] + " " + block[1]), std::set<int>{c}) << text12;
            const bool ohne = e.bewertet[c] == 0;
            const std::string abstand = abstandsZeilen(block, 0);
            EXPECT_EQ(sagt(abstand, kNichtBewertet), ohne) << "connected type " << c << "\n" << text12;
            EXPECT_EQ(urteilszahl(abstand), ohne ? 0 : 1) << "connected type " << c << "\n" << text12;
            EXPECT_EQ(sagt(alles, 350), !ohne) << "connected type " << c << "\n" << text12;
            const size_t kopf = zeileMit(block, LabelTxt(n ? 360 : 352));
            ASSERT_NE(kopf, std::string::npos) << text12;
            const std::string hinweis = ganz(Zeilen(block.begin() + static_cast<long>(kopf) + 1, block.end()));
            EXPECT_EQ(sagt(hinweis, kNichtBewertet), ohne) << "connected type " << c << "\n" << text12;
            if (!ohne) continue;
            for (int l : {291, 323, 324, 353, 354, 355, 356, 361, 362, 460})
                EXPECT_FALSE(sagt(hinweis, l)) << "connected type " << c << " nobody rated: " << LabelTxt(l) << "\n"
                                               << text12;
        }
    }

    // ---- screen and paper

    // The screen says what the report prints, page by page (only the layout differs).
    void gleicherWortlaut(const Seiten& fenster, const Druck& druck, const std::pair<int, int>* paare, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const auto [seite, druckseite] = paare[i];
            SCOPED_TRACE("page " + std::to_string(seite) + " / report page " + std::to_string(druckseite));
            const bool amSchirm = fenster.count(seite) && !fenster.at(seite).empty();
            ASSERT_EQ(amSchirm, druck.count(druckseite) != 0);
            if (!amSchirm) continue;
            const std::string bei = ganz(zeilenVon(druck.at(druckseite)));
            const std::string ist = vb::Replace(ganz(fenster.at(seite)),
                                                "' wurde basierend auf den Antwortwerten '0 bis 4' und '3 bis 4' ", "");
            const std::string soll = worte(bei), w = worte(ist);
            const size_t titel = w.find(soll.substr(0, 12));
            ASSERT_NE(titel, std::string::npos) << ist << "\n---\n" << bei;
            EXPECT_EQ(w.substr(titel), soll) << ist << "\n---\n" << bei;
        }
    }

    // Every page of a person at the default thresholds, on screen and on paper, held against the
    // counts; the statistics pages too where `statistik`.
    void allesPruefen(const Erwartung& e, const Seiten& fenster, const Seiten& stat, const Druck& druck) {
        std::string alles;
        for (const auto& [n, z] : fenster) alles += ganz(z);
        for (const auto& [n, s] : druck)
            if (n >= 7 && n <= 18) alles += ganz(zeilenVon(s));
        gleicherWortlaut(fenster, druck, kSeiten, std::size(kSeiten));
        stuetzePruefen(e, alles, kStandardSchwelle);
        for (int p = 1; p <= 8; ++p) {
            if (fenster.count(p)) rangseitePruefen(e, p, fenster.at(p), kStandardSchwelle);
            if (druck.count(p + 6)) rangseitePruefen(e, p, zeilenVon(druck.at(p + 6)), kStandardSchwelle);
        }
        if (fenster.count(9)) abweichungPruefen(e, fenster.at(9), kStandardUnten, kStandardOben);
        if (druck.count(15)) abweichungPruefen(e, zeilenVon(druck.at(15)), kStandardUnten, kStandardOben);
        if (fenster.count(10)) vergleichPruefen(e, fenster.at(10), kStandardSchwelle);
        if (druck.count(16)) vergleichPruefen(e, zeilenVon(druck.at(16)), kStandardSchwelle);
        if (fenster.count(4)) ohneWertPruefen(e, nachDerLetztenLinie(fenster.at(4)), "page 4");
        if (druck.count(10)) ohneWertPruefen(e, zeilenAb(druck.at(10), 21), "report page 10");
        if (fenster.count(10)) ohneWertPruefen(e, fenster.at(10), "page 10");
        if (druck.count(16)) ohneWertPruefen(e, zeilenAb(druck.at(16), 16), "report page 16");
        if (e.hatHaupttyp() && fenster.count(11) && fenster.count(12))
            haupttypSeitenPruefen(e, fenster.at(11), fenster.at(12), "pages 11 and 12");
        if (e.hatHaupttyp() && druck.count(17) && druck.count(18))
            haupttypSeitenPruefen(e, zeilenVon(druck.at(17)), zeilenVon(druck.at(18)), "report pages 17 and 18");
        vorlaeufigPruefen(e, fenster, "page");
        vorlaeufigPruefen(e, druck);
        if (!stat.empty()) {
            vorlaeufigPruefen(e, stat, "statistics page");
            gleicherWortlaut(stat, druck, kStatistikSeiten + 3, 3);
            statistikPruefen(e, stat.at(4), stat.at(5), stat.at(6));
            statistikPruefen(e, zeilenVon(druck.at(22)), zeilenVon(druck.at(23)), zeilenVon(druck.at(24)));
        }
    }

    // The label texts of a figure that rests on fewer ratings than the rows it has, and of a
    // figure nobody gave a rating for.
    static constexpr int kNichtBewertet = 461, kBewertetHinweis = 462, kBewertetVon = 463;
};

// Persons per kind for the tests that generate them: 1000 in the suite unless told otherwise;
// ZUV_GESCHICHTE_JE_ART=<n> takes n (the whole-program run takes 100).
inline int jeArt() {
    const char* n = std::getenv("ZUV_GESCHICHTE_JE_ART");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}

}  // namespace geschichte
