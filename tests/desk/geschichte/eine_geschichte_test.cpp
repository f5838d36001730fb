// Every page tells one story: for generated persons of each kind the verdicts decide between, every
// evaluation page and every report page of the person are read, and what they say is held against
// what the person's ratings give. The expectations are worked out here from the counts each person
// is made of (a type's 14 item-type rows rated 0 to 4), not by the program's rankings or verdicts:
// no "gesichert" beside "nicht gesichert", no support word where a deciding top is shared, a shared
// top never named as one leader, no type far behind listed as close, the same note for the same
// figures, and the screen saying line by line what the report prints.

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geschichte_fixture.h"

using namespace geschichte;

namespace {

// ------------------------------------------------------------------ the persons

enum Art {
    Gleichstand34,  // two or three types share the top of 3 and 4, another leads by total
    Ablehnung,      // two types share the top of the rejections
    EinPunkt,       // the leader one point ahead of the next
    Dicht,          // one clear leader by 3 and 4, the totals close together
    Negativ,        // every total below zero
    NullSpitze,     // the top total is 0
    MittelNegativ,  // a mean below zero with some positive totals
    Verbunden,      // the main type's connected types with equal figures
    Zufall,
    kArten
};

const char* const kArtName[] = {"Gleichstand34", "Ablehnung",     "EinPunkt",  "Dicht", "Negativ",
                                "NullSpitze",    "MittelNegativ", "Verbunden", "Zufall"};

class Erzeuger {
public:
    explicit Erzeuger(unsigned seed) : m_zufall(seed) {}

    Anzahlen person(Art art) {
        Anzahlen a{};
        const int x = typ(), y = andererTyp(x), z = andererTyp(x, y);
        switch (art) {
        case Gleichstand34: {
            const std::array<int, 5> hoch = verteilt({1, 1, 2, 3, 3});
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({2, 2, 4, 1, 1});
            a[x] = a[y] = hoch;
            if (wuerfel(3) == 0) a[z] = hoch;
            else a[z] = {0, 0, 8, 6, 0};  // more total, fewer 3 and 4
            break;
        }
        case Ablehnung: {
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({2, 2, 3, 2, 2});
            a[x] = a[y] = verteilt({5, 5, 2, 1, 1});
            // A third type one point behind in total: one of its ratings above 2 lowered to 2.
            if (wuerfel(3) == 0) {
                a[z] = a[x];
                for (int v = 4; v >= 3; --v)
                    if (a[z][v] > 0) {
                        --a[z][v];
                        ++a[z][2];
                        break;
                    }
            }
            break;
        }
        case EinPunkt: {
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({2, 2, 4, 2, 2});
            a[x] = verteilt({0, 1, 3, 5, 5});
            a[y] = a[x];
            // One rating one lower: the total one point less, the 3-and-4 score lower too.
            for (int v = 4; v >= 1; --v)
                if (a[y][v] > 0) {
                    --a[y][v];
                    ++a[y][v - 1];
                    break;
                }
            break;
        }
        case Dicht: {
            a[x] = verteilt({0, 0, 2, 5, 7});
            for (int t = 1; t <= 9; ++t)
                if (t != x) a[t] = verteilt({0, 0, 6 + wuerfel(4), 1, 3 + wuerfel(2)});
            break;
        }
        case Negativ: {
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({7, 5, 1, 1, 0});
            if (wuerfel(1)) a[x] = {5, 5, 2, 1, 1};
            if (wuerfel(2) == 0) a[y] = {14, 0, 0, 0, 0};
            break;
        }
        case NullSpitze: {
            for (int t = 1; t <= 9; ++t) {
                a[t] = {5 + wuerfel(2), 4, 0, 0, 0};
                a[t][2] = 14 - a[t][0] - a[t][1];
            }
            a[x] = {4, 4, 6, 0, 0};  // total 0
            if (wuerfel(1)) a[y] = a[x];
            if (wuerfel(1)) a[z] = {4, 5, 3, 2, 0};  // total 0 too, with some 3s
            break;
        }
        case MittelNegativ: {
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({7, 5, 1, 1, 0});
            a[x] = verteilt({0, 1, 3, 5, 5});
            if (wuerfel(1)) a[y] = verteilt({1, 1, 4, 4, 4});
            break;
        }
        case Verbunden: {
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({2, 2, 4, 2, 2});
            a[x] = {0, 0, 1, 4 + wuerfel(2), 0};
            a[x][4] = 14 - a[x][2] - a[x][3];
            const std::array<int, 5> gleich = wuerfel(1) ? verteilt({6, 6, 1, 1, 0}) : verteilt({2, 2, 3, 1, 1});
            a[kVerbindung[x][0]] = a[kVerbindung[x][1]] = gleich;
            break;
        }
        case Zufall:
        case kArten:
            for (int t = 1; t <= 9; ++t) a[t] = verteilt({1, 1, 1, 1, 1});
            break;
        }
        return a;
    }

private:
    int wuerfel(int bis) { return static_cast<int>(m_zufall() % static_cast<unsigned>(bis + 1)); }
    int typ() { return 1 + wuerfel(8); }
    int andererTyp(int a, int b = 0) {
        for (;;) {
            const int t = typ();
            if (t != a && t != b) return t;
        }
    }
    // 14 rows spread over the values 0..4 with these weights.
    std::array<int, 5> verteilt(std::array<int, 5> gewicht) {
        std::array<int, 5> a{};
        int summe = 0;
        for (int g : gewicht) summe += g;
        for (int n = 0; n < 14; ++n) {
            int r = wuerfel(summe - 1), v = 0;
            while (r >= gewicht[v]) r -= gewicht[v++];
            ++a[v];
        }
        return a;
    }
    std::mt19937 m_zufall;
};

class EineGeschichte : public GeschichteTest {
protected:
    // One person: made, scored, every page of the window and of the report read and checked; the
    // statistics pages of every tenth.
    void pruefe(const std::string& name, const Anzahlen& a, bool mitStatistik) {
        SCOPED_TRACE(name + ": " + zaehlung(a));
        const Erwartung e(a);
        waehle(person("Vorname", name, a));
        auswertform* f = auswertung();
        ASSERT_NE(f, nullptr);
        const Seiten fenster = seitenLesen(f);
        // The pages on the main type exist exactly where one type alone leads by 3 and 4.
        EXPECT_EQ(f->Seitenanzahl(), e.hatHaupttyp() ? 12 : 10);
        schliessen(f);
        Seiten stat;
        if (mitStatistik) {
            auswertform* s = statistik();
            ASSERT_NE(s, nullptr);
            stat = seitenLesen(s);
            schliessen(s);
        }
        const Druck druck = bericht(true, mitStatistik);

        allesPruefen(e, fenster, stat, druck);
        if (druck.count(7)) rangfolgeGesamt(e, druck.at(7));
        if (druck.count(10)) schluss34(e, druck.at(10));
        if (druck.count(14)) schluss01(e, druck.at(14));
        if (druck.count(15)) verhaeltnis(e, druck.at(15));
        if (druck.count(16)) vergleich(e, druck.at(16));
        EXPECT_EQ(druck.count(17) != 0, e.hatHaupttyp());
        EXPECT_EQ(druck.count(18) != 0, e.hatHaupttyp());
        if (druck.count(18)) verbindungstypen(e, druck.at(18));
        ++geprueft;
        if (::testing::Test::HasFailure() && ++fehler > 3) GTEST_SKIP() << "stopped after the first persons that fail";
    }

    static std::string ganz(const Druckseite& s) { return geschichte::ganz(zeilenVon(s)); }
    using Seite = Druckseite;

    // Report page 7: the types close behind the top total are exactly those that are close.
    void rangfolgeGesamt(const Erwartung& e, const Seite& s) {
        std::set<int> soll;
        for (int t : e.nahe())
            if (e.gesamt[t] != e.spitze) soll.insert(t);
        const std::set<int> ist = s.count(16) ? typen(s.at(16)) : std::set<int>{};
        EXPECT_EQ(ist, soll) << "close behind the top total\n" << ganz(s);
        EXPECT_EQ(typen(s.at(9)), Erwartung::vorn(e.gesamt, true)) << ganz(s);
    }

    // Report page 10: a type named as the leader leads alone where the sentence says it leads.
    void schluss34(const Erwartung& e, const Seite& s) {
        const std::string text = ganz(s);
        for (const auto& [nr, z] : s) {
            if (nr < 21) continue;
            if (z == LabelTxt(408) || z == LabelTxt(414)) {
                EXPECT_EQ(typen(s.at(nr + 1)), std::set<int>{e.S()}) << text;
                EXPECT_NE(e.S(), 0) << text;
            }
            const int S = e.S(), T = e.T();
            if (z == LabelTxt(407)) {
                EXPECT_TRUE(S && S == T) << text;
            }
            if (z == LabelTxt(410)) {
                EXPECT_TRUE(S && Erwartung::allein(e.w[S4]) == S && Erwartung::allein(e.w[S3]) == S) << text;
            }
            if (z == LabelTxt(413)) {
                EXPECT_TRUE(S && S == T && Erwartung::allein(e.w[S4]) == S) << text;
            }
            if (z == LabelTxt(419)) {
                EXPECT_TRUE(S && S == T && Erwartung::allein(e.w[S3]) == S) << text;
            }
            // Several types at the top of 3 and 4 are named together.
            if (z == LabelTxt(437)) {
                EXPECT_EQ(typen(s.at(nr + 1)), Erwartung::vorn(e.w[S34])) << text;
            }
        }
        if (Erwartung::vorn(e.w[S34]).size() > 1) {
            EXPECT_TRUE(sagt(text, 437) || sagt(text, 392)) << text;
        }
    }

    // Report page 14: a type rejected most alone is so by 0 and 1, by 0 and by 1; lists that name
    // a shared top name all of it.
    void schluss01(const Erwartung& e, const Seite& s) {
        const std::string text = ganz(s);
        const std::set<int> v01 = Erwartung::vorn(e.w[S01]), v0 = Erwartung::vorn(e.w[S0]), v1 = Erwartung::vorn(e.w[S1]);
        const auto vereint = [](std::set<int> a, const std::set<int>& b) {
            a.insert(b.begin(), b.end());
            return a;
        };
        for (const auto& [nr, z] : s) {
            if (nr < 13 || !s.count(nr + 1)) continue;
            const std::set<int> liste = typen(s.at(nr + 1));
            if (z == LabelTxt(427)) {
                EXPECT_EQ(v01.size(), 1u) << text;
                EXPECT_EQ(liste, v01) << text;
                EXPECT_EQ(v0, v01) << text;
                EXPECT_EQ(v1, v01) << text;
            }
            if (z == LabelTxt(430) && !v0.empty() && !v1.empty()) {
                EXPECT_EQ(liste, vereint(v01, v0)) << text;
            }
            if (z == LabelTxt(434) && !v0.empty() && !v1.empty()) {
                EXPECT_EQ(liste, vereint(v01, v1)) << text;
            }
            if (z == LabelTxt(328) || z == LabelTxt(450)) {
                EXPECT_GT(v01.size(), 1u) << text;
                EXPECT_EQ(liste, v01) << text;
            }
        }
        if (sagt(text, 429)) {
            EXPECT_EQ(v01.size(), 1u) << text;
        }
        if (v01.size() > 1) {
            EXPECT_FALSE(sagt(text, 429) || sagt(text, 427)) << text;
        }
    }

    // Report page 15: over a mean of 0 or below the ratio column says nothing.
    void verhaeltnis(const Erwartung& e, const Seite& s) {
        if (e.summe() > 0) return;
        for (int t = 1; t <= 9; ++t) {
            const std::string& z = s.at(15 + t);
            EXPECT_EQ(vb::Trim(vb::Mid(z, 41, 19)), "") << "a ratio over a mean not above 0: " << z;
        }
    }

    // Report page 16: the types near the top total, and the type a rule names.
    void vergleich(const Erwartung& e, const Seite& s) {
        const std::string text = ganz(s);
        const std::set<int> nahe = e.nahe();
        if (s.at(3) == LabelTxt(315)) {
            EXPECT_EQ(nahe.size(), 1u) << text;
        } else {
            EXPECT_EQ(typen(s.at(7)), nahe) << text;
        }
        if (!s.count(16) || s.at(16) != LabelTxt(438)) return;
        const int x = typ(s.at(17));
        ASSERT_NE(x, 0) << text;
        EXPECT_FALSE(e.geteilt()) << "a rule names a leader beside a shared top\n" << text;
        const int regel = [&] {
            for (int l : {439, 443, 445, 446, 447, 448, 449, 465, 466})
                if (s.at(18) == LabelTxt(l)) return l;
            return 0;
        }();
        const bool g = e.T() == x, s34 = e.S() == x, v4 = Erwartung::allein(e.w[S4]) == x,
                   v3 = Erwartung::allein(e.w[S3]) == x;
        switch (regel) {
        case 439: EXPECT_TRUE(g && s34 && v4) << text; break;
        case 443: EXPECT_TRUE(s34 && v4 && v3) << text; break;
        case 445: EXPECT_TRUE(g && v4 && !v3) << text; break;
        case 446: EXPECT_TRUE(s34 && v4 && !v3) << text; break;
        case 447: EXPECT_TRUE(g && v3 && !v4) << text; break;
        case 448: EXPECT_TRUE(g && s34 && !v4 && !v3) << text; break;
        case 449: EXPECT_TRUE(g && v4 && !s34) << text; break;
        // Nobody gave a 3, or a 4: the leader leads by the other value alone.
        case 465: EXPECT_TRUE(s34 && v4 && Erwartung::hoechster(e.w[S3]) == 0) << text; break;
        case 466: EXPECT_TRUE(g && s34 && v3 && Erwartung::hoechster(e.w[S4]) == 0) << text; break;
        default: ADD_FAILURE() << text;
        }
    }

    // Report page 18: each connected type's note says what its count of ratings 0 and 1 gives,
    // the same for the same count, and "no particular note" only where it says nothing else.
    void verbindungstypen(const Erwartung& e, const Seite& s) {
        const std::string text = ganz(s);
        const int c[2] = {typ(s.at(4)), typ(s.at(19))};
        const int hinweisAb[2] = {15, 30}, hinweisBis[2] = {16, 32};
        std::set<int> niedrig[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(c[i], 0) << text;
            EXPECT_EQ(s.at(i ? 26 : 11), LabelTxt(350) + " " + vb::Str(e.niedrig[c[i]]) + " " + LabelTxt(351)) << text;
            std::set<int> gesagt;
            for (int nr = hinweisAb[i]; nr <= hinweisBis[i]; ++nr)
                for (int l : {291, 323, 324, 353, 354, 355, 356, 361, 362, 460})
                    if (s.count(nr) && s.at(nr) == LabelTxt(l)) gesagt.insert(l);
            for (int l : {291, 353, 354, 355, 356})
                if (gesagt.count(l)) niedrig[i].insert(l);
            EXPECT_EQ(niedrig[i], Erwartung::niedrigHinweis(e.niedrig[c[i]])) << text;
            EXPECT_EQ(gesagt.count(460) != 0, gesagt.size() == 1 && *gesagt.begin() == 460) << text;
            EXPECT_FALSE(gesagt.empty()) << text;
        }
        if (e.niedrig[c[0]] == e.niedrig[c[1]]) {
            EXPECT_EQ(niedrig[0], niedrig[1]) << text;
        }
    }

    // Whether a person has what its kind is made for.
    static bool kennzeichen(Art a, const Erwartung& e) {
        switch (a) {
        case Gleichstand34: return Erwartung::vorn(e.w[S34]).size() > 1;
        case Ablehnung: return Erwartung::vorn(e.w[S01]).size() > 1;
        case EinPunkt: {
            int zweite = -1000;
            for (int t = 1; t <= 9; ++t)
                if (e.gesamt[t] != e.spitze) zweite = std::max(zweite, e.gesamt[t]);
            return e.T() != 0 && e.spitze - zweite == 1;
        }
        case Dicht: return e.S() != 0 && e.nahe().size() > 1;
        case Negativ: return e.spitze < 0;
        case NullSpitze: return e.spitze == 0;
        case MittelNegativ: return e.summe() < 0 && e.spitze > 0;
        case Verbunden: {
            const int h = e.S();
            return h && e.gesamt[kVerbindung[h][0]] == e.gesamt[kVerbindung[h][1]] &&
                   e.niedrig[kVerbindung[h][0]] == e.niedrig[kVerbindung[h][1]];
        }
        case Zufall:
        case kArten: return true;
        }
        return true;
    }

    void art(Art a, int anzahl, unsigned seed) {
        Erzeuger erzeuger(seed);
        int typisch = 0;
        for (int i = 0; i < anzahl && fehler <= 3; ++i) {
            const Anzahlen p = erzeuger.person(a);
            typisch += kennzeichen(a, Erwartung(p));
            pruefe(std::string(kArtName[a]) + "_" + std::to_string(i), p, i % 10 == 0);
        }
        EXPECT_GE(geprueft, anzahl);
        // Most persons of a kind are of that kind: the generator makes what the test is named for.
        EXPECT_GE(2 * typisch, anzahl) << typisch << " of " << anzahl;
    }

    int geprueft = 0, fehler = 0;
};

// Persons per kind, in tests of their own so that they run side by side: 1000 each in the suite
// (9000 in all); ZUV_GESCHICHTE_JE_ART=<n> runs n of each kind.

}  // namespace

TEST_F(EineGeschichte, TiesAtTheTopOfThreeAndFourBesideAnotherTotalLeader) { art(Gleichstand34, jeArt(), 1); }
TEST_F(EineGeschichte, TiesOnTheRejectionSide) { art(Ablehnung, jeArt(), 2); }
TEST_F(EineGeschichte, ALeadOfOnePoint) { art(EinPunkt, jeArt(), 3); }
TEST_F(EineGeschichte, AClearLeaderByThreeAndFourWithTotalsClose) { art(Dicht, jeArt(), 4); }
TEST_F(EineGeschichte, EveryTotalBelowZero) { art(Negativ, jeArt(), 5); }
TEST_F(EineGeschichte, ATopTotalOfZero) { art(NullSpitze, jeArt(), 6); }
TEST_F(EineGeschichte, ANegativeMean) { art(MittelNegativ, jeArt(), 7); }
TEST_F(EineGeschichte, ConnectedTypesWithEqualFigures) { art(Verbunden, jeArt(), 8); }
TEST_F(EineGeschichte, RandomRatings) { art(Zufall, jeArt(), 9); }
