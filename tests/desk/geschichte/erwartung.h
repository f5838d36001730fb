#pragma once

// What a person's counts give, worked out here from the counts alone (how many of each type's
// item-type rows carry each rating 0 to 4), never by the program's rankings, verdicts or
// statistics: who leads each ranking, who lies close behind it at a threshold of the lists, how a
// type's total lies against the mean of the nine at two bounds, and the most frequent value, the
// middle ratings and the information measure of each type's ratings and of all of them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/personen.h"

namespace geschichte {

using support::Anzahlen;

// The thresholds the evaluation window offers, in hundredths, in the order of its lists: the
// first list of pages 1 to 8 and 10, and the lower and upper bounds of page 9.
inline constexpr int kSchwellen[14] = {85, 95, 90, 80, 75, 70, 65, 60, 50, 25, 20, 10, 5, 1};
inline constexpr int kUntereGrenzen[14] = {-20, -100, -90, -80, -75, -60, -50, -40, -30, -25, -15, -10, -1, -5};
inline constexpr int kObereGrenzen[11] = {40, 1, 5, 10, 20, 30, 50, 60, 75, 80, 90};
inline constexpr int kStandardSchwelle = 85, kStandardUnten = -20, kStandardOben = 40;

// The connected types of each main type, as the enneagram's lines join them, and its wings, the
// neighbours on the circle of nine.
inline constexpr int kVerbindung[10][2] = {{0, 0}, {7, 4}, {4, 8}, {6, 9}, {1, 2},
                                           {8, 7}, {9, 3}, {5, 1}, {2, 5}, {3, 6}};
inline constexpr int untererFluegel(int typ) { return typ == 1 ? 9 : typ - 1; }
inline constexpr int obererFluegel(int typ) { return typ == 9 ? 1 : typ + 1; }

// The scores the ranking pages rank by, in the order of evaluation pages 1 to 8 (report pages 7
// to 14).
enum Spalte { Gesamt, S4, S3, S34, S2, S1, S0, S01, kSpalten };

struct Rangseite {
    Spalte spalte;
    bool gleichZaehlt;  // a ratio equal to the threshold lies close (">="), else only above it
};
// Evaluation page 1..8 -> its score and test.
inline constexpr Rangseite kRangseiten[9] = {{},          {Gesamt, false}, {S4, true},  {S3, true},  {S34, true},
                                             {S2, false}, {S1, false},     {S0, false}, {S01, false}};

// The ranking of one score: the types at its top and the types close behind it.
struct Gruppen {
    bool keiner = false;  // nobody gave the ratings the score counts: no top group
    std::set<int> eins, zwei;
};

// The middle of a list of ratings: the middle one, or the two middle ones.
struct Mitte {
    int unten = 0, oben = 0;
};

struct Erwartung {
    Anzahlen a{};
    // Per score and type: the score as the rankings compare it; the rejections (ratings 0 and 1)
    // by their size.
    std::array<std::array<int, 10>, kSpalten> w{};
    std::array<int, 10> gesamt{}, niedrig{}, bewertet{};
    std::array<int, 5> alle{};  // the counts over all types
    int spitze = 0;             // the top total
    int zuordnungen = 0;        // item-type rows rated
    int aussagen = 109;         // statements rated

    explicit Erwartung(const Anzahlen& anzahlen, int aussagenBewertet = 109) : a(anzahlen), aussagen(aussagenBewertet) {
        for (int t = 1; t <= 9; ++t) {
            const auto& c = a[t];
            gesamt[t] = -2 * c[0] - c[1] + 2 * c[2] + 3 * c[3] + 4 * c[4];
            w[Gesamt][t] = gesamt[t];
            w[S4][t] = 4 * c[4];
            w[S3][t] = 3 * c[3];
            w[S34][t] = 3 * c[3] + 4 * c[4];
            w[S2][t] = 2 * c[2];
            w[S1][t] = c[1];
            w[S0][t] = 2 * c[0];
            w[S01][t] = 2 * c[0] + c[1];
            niedrig[t] = c[0] + c[1];
            for (int v = 0; v <= 4; ++v) {
                bewertet[t] += c[v];
                alle[v] += c[v];
            }
            zuordnungen += bewertet[t];
        }
        spitze = gesamt[1];
        for (int t = 2; t <= 9; ++t) spitze = std::max(spitze, gesamt[t]);
    }

    bool fertig() const { return aussagen >= 109; }

    // ---- rankings

    static int hoechster(const std::array<int, 10>& x) {
        int m = x[1];
        for (int t = 2; t <= 9; ++t) m = std::max(m, x[t]);
        return m;
    }
    // Whether a score lies close to the top of its ranking at the threshold h (hundredths): less
    // than (100 - h) % of the top's size behind it, or exactly that far where equal counts
    // (">="). A top of 0 has no size: nothing below it is close.
    static bool dicht(int wert, int top, int h, bool gleichZaehlt) {
        const long abstand = 100L * (top - wert), erlaubt = static_cast<long>(100 - h) * std::abs(top);
        return gleichZaehlt ? abstand <= erlaubt : abstand < erlaubt;
    }
    Gruppen gruppen(Spalte s, int h, bool gleichZaehlt) const {
        Gruppen g;
        const int top = hoechster(w[s]);
        // Nobody gave the value: every type ties at 0 and none stands first (the total counts
        // every rating, so its ranking always has a top).
        if (s != Gesamt && top == 0) {
            g.keiner = true;
            return g;
        }
        for (int t = 1; t <= 9; ++t) {
            if (w[s][t] == top) g.eins.insert(t);
            else if (dicht(w[s][t], top, h, gleichZaehlt)) g.zwei.insert(t);
        }
        return g;
    }
    // The types near the top total (page 10 and report page 16): those at it and those above the
    // threshold.
    std::set<int> nahe(int h = kStandardSchwelle) const {
        const Gruppen g = gruppen(Gesamt, h, false);
        std::set<int> s = g.eins;
        s.insert(g.zwei.begin(), g.zwei.end());
        return s;
    }

    // The types holding the top of a score (empty where the top is 0: nobody gave the value).
    static std::set<int> vorn(const std::array<int, 10>& x, bool auchNull = false) {
        const int m = hoechster(x);
        std::set<int> s;
        if (m == 0 && !auchNull) return s;
        for (int t = 1; t <= 9; ++t)
            if (x[t] == m) s.insert(t);
        return s;
    }
    // The one type that alone holds the top of a score, else 0.
    static int allein(const std::array<int, 10>& x) {
        const std::set<int> s = vorn(x);
        return s.size() == 1 ? *s.begin() : 0;
    }
    int T() const {  // a top total of 0 leads too: the total counts every rating
        const std::set<int> v = vorn(gesamt, true);
        return v.size() == 1 ? *v.begin() : 0;
    }
    int S() const { return allein(w[S34]); }
    bool hatHaupttyp() const { return S() != 0; }
    // A top the assignment rests on is shared (or there is none): no support may be stated.
    bool geteilt() const { return T() == 0 || S() == 0; }
    int summe() const {
        int s = 0;
        for (int t = 1; t <= 9; ++t) s += gesamt[t];
        return s;
    }
    static std::set<int> niedrigHinweis(int n) {
        if (n >= 12) return {355, 356};
        if (n >= 10) return {354, 291};
        if (n >= 5) return {353, 291};
        return {};
    }

    // ---- deviation from the mean (page 9)

    // The class of type t at the bounds u (upper) and l (lower), in hundredths: how far its total
    // lies from the mean of the nine, S / 9, measured in the mean's size, is (9 x - S) / |S|.
    // 0 where the mean is 0; "not rated" (-1) for a type without a rating.
    int klasse(int t, int l, int u) const {
        if (bewertet[t] == 0 && !fertig()) return -1;
        const long s = summe();
        if (s == 0) return 0;
        const long abstand = 100L * (9L * gesamt[t] - s);
        if (abstand >= u * std::labs(s)) return 310;
        if (abstand <= l * std::labs(s)) return 312;
        return 311;
    }
    // The level of the points per rated item-type row: below 1.9, up to 2.3, above; -1 where
    // nothing is rated.
    int niveau() const {
        if (zuordnungen == 0) return -1;
        const long s = summe();
        if (10 * s < 19L * zuordnungen) return 304;
        if (10 * s <= 23L * zuordnungen) return 306;
        return 305;
    }

    // ---- statistics of the ratings

    static std::vector<int> bewertungen(const std::array<int, 5>& c) {
        std::vector<int> r;
        for (int v = 0; v <= 4; ++v) r.insert(r.end(), c[v], v);
        return r;
    }
    // The ratings given most often; empty where none is given.
    static std::vector<int> haeufigste(const std::array<int, 5>& c) {
        const int m = *std::max_element(c.begin(), c.end());
        std::vector<int> r;
        if (m == 0) return r;
        for (int v = 0; v <= 4; ++v)
            if (c[v] == m) r.push_back(v);
        return r;
    }
    // The middle rating, or the two middle ones of an even number; nothing where none is given.
    static std::vector<int> mitte(const std::array<int, 5>& c) {
        const std::vector<int> r = bewertungen(c);
        if (r.empty()) return {};
        const int unten = r[(r.size() - 1) / 2], oben = r[r.size() / 2];
        if (unten == oben) return {unten};
        return {unten, oben};
    }
    // How far the ratings fall apart into low and high ones: for each split 1..4 the binary
    // entropy of the share of ratings below it, averaged; -1 where none is given.
    static double mass(const std::array<int, 5>& c) {
        const std::vector<int> r = bewertungen(c);
        if (r.empty()) return -1;
        double summe = 0;
        for (int j = 1; j <= 4; ++j) {
            const double p = static_cast<double>(std::count_if(r.begin(), r.end(), [j](int x) { return x < j; })) /
                             static_cast<double>(r.size());
            if (p > 0 && p < 1) summe += -p * std::log2(p) - (1 - p) * std::log2(1 - p);
        }
        return summe / 4;
    }
    static int massKlasse(double x) { return x < 0.3 ? 373 : x <= 0.7 ? 375 : 374; }
};

// The designations of the nine types as a set from a text of designations.
inline std::set<int> typenIn(const std::string& text, const std::array<std::string, 10>& namen) {
    std::set<int> s;
    std::string wort;
    const auto ende = [&] {
        for (int t = 1; t <= 9; ++t)
            if (!wort.empty() && wort == namen[t]) s.insert(t);
        wort.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') ende();
        else wort += c;
    }
    ende();
    return s;
}

// ------------------------------------------------------------------ persons made to a figure

// Every way of spreading a type's 14 rows over the ratings 0..4.
inline const std::vector<std::array<int, 5>>& alleVerteilungen() {
    static const std::vector<std::array<int, 5>> alle = [] {
        std::vector<std::array<int, 5>> v;
        for (int a = 0; a <= 14; ++a)
            for (int b = 0; a + b <= 14; ++b)
                for (int c = 0; a + b + c <= 14; ++c)
                    for (int d = 0; a + b + c + d <= 14; ++d) v.push_back({a, b, c, d, 14 - a - b - c - d});
        return v;
    }();
    return alle;
}

// A score of one spread of 14 rows, as the ranking of `s` compares it.
inline int wertVon(Spalte s, const std::array<int, 5>& c) {
    Anzahlen a{};
    a[1] = c;
    return Erwartung(a).w[s][1];
}

}  // namespace geschichte
