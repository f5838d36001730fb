// Off the default road every page tells one story too: at each threshold of the window's lists,
// with persons made so that a type's ratio hits the threshold exactly or misses it by one point;
// at each pair of page 9's bounds, with a type's deviation exactly on a bound, over whole and
// fractional means; for finished tests of uneven patterns (half 0 and half 4, one type all 4, two
// middle ratings apart); and for tests broken off after none, one, some or all but one of the
// statements. What each page must say is worked out from the person's counts (erwartung.h).

#include <functional>
#include <optional>
#include <random>

#include "geschichte_fixture.h"

using namespace geschichte;

namespace {

class Abseits : public GeschichteTest {
protected:
    int wuerfel(int bis) { return static_cast<int>(m_zufall() % static_cast<unsigned>(bis + 1)); }
    int typ() { return 1 + wuerfel(8); }
    int andererTyp(int a) {
        for (;;)
            if (const int t = typ(); t != a) return t;
    }
    void saat(unsigned s) { m_zufall.seed(s); }

    // A spread of a type's 14 rows whose score `s` is `wert`, at random among all; none where no
    // spread gives it.
    std::optional<std::array<int, 5>> verteilung(Spalte s, int wert) {
        std::vector<const std::array<int, 5>*> passend;
        for (const auto& v : alleVerteilungen())
            if (wertVon(s, v) == wert) passend.push_back(&v);
        if (passend.empty()) return std::nullopt;
        return *passend[static_cast<size_t>(wuerfel(static_cast<int>(passend.size()) - 1))];
    }
    // A spread whose score `s` lies below `grenze` (at it where nothing lies below).
    std::array<int, 5> darunter(Spalte s, int grenze) {
        std::vector<const std::array<int, 5>*> passend;
        for (const auto& v : alleVerteilungen())
            if (wertVon(s, v) < grenze) passend.push_back(&v);
        if (passend.empty()) return *verteilung(s, grenze);
        return *passend[static_cast<size_t>(wuerfel(static_cast<int>(passend.size()) - 1))];
    }

    // Every page of the evaluation window, with the statistics window and the whole report, held
    // against the counts.
    void ganzePruefen(const std::string& name, const Anzahlen& a, int32_t id, int aussagen) {
        SCOPED_TRACE(name + ": " + zaehlung(a, aussagen));
        const Erwartung e(a, aussagen);
        waehle(id);
        auswertform* f = auswertung();
        ASSERT_NE(f, nullptr);
        const Seiten fenster = seitenLesen(f);
        EXPECT_EQ(f->Seitenanzahl(), e.hatHaupttyp() ? 12 : 10);
        schliessen(f);
        auswertform* s = statistik();
        ASSERT_NE(s, nullptr);
        const Seiten stat = seitenLesen(s);
        schliessen(s);
        const Druck druck = bericht(true, true);
        allesPruefen(e, fenster, stat, druck);
        zaehlen();
    }

    // The statements of the test, each once, in the order of the statement table.
    std::vector<int> aussagen() const {
        std::vector<int> a;
        for (int16_t n : gItemNummer)
            if (std::find(a.begin(), a.end(), n) == a.end()) a.push_back(n);
        return a;
    }
    // The ratings of a test broken off: the statements of `bewertet` rated, the others not.
    static std::vector<int> abgebrochen(const std::set<int>& bewertet, const std::function<int(int typ)>& wert) {
        std::vector<int> w(gTypNummer.size(), -1);
        for (size_t k = 0; k < gTypNummer.size(); ++k)
            if (bewertet.count(gItemNummer[k])) w[k] = wert(gTypNummer[k]);
        return w;
    }
    // `anzahl` statements at random.
    std::set<int> zufaellig(int anzahl) {
        std::vector<int> reihe = aussagen();
        std::shuffle(reihe.begin(), reihe.end(), m_zufall);
        return std::set<int>(reihe.begin(), reihe.begin() + anzahl);
    }
    // Every statement but those that count for one of these types.
    static std::set<int> ohneTypen(const std::set<int>& typen) {
        std::set<int> s;
        for (size_t k = 0; k < gTypNummer.size(); ++k) s.insert(gItemNummer[k]);
        for (size_t k = 0; k < gTypNummer.size(); ++k)
            if (typen.count(gTypNummer[k])) s.erase(gItemNummer[k]);
        return s;
    }

    void zaehlen() {
        ++m_geprueft;
        if (::testing::Test::HasFailure() && ++m_fehler > 3) GTEST_SKIP() << "stopped after the first persons that fail";
    }
    bool weiter() const { return m_fehler <= 3; }

    std::mt19937 m_zufall;
    int m_geprueft = 0, m_fehler = 0;
};

// ------------------------------------------------------------------ thresholds of the first list

// How many persons a group takes in this run: all of them in the suite, a tenth in the
// whole-program run (which takes 100 of each generated kind instead of 1000).
bool inDiesemLauf(int nummer) { return jeArt() >= 1000 || nummer % 10 == 0; }

class Schwellen : public Abseits, public ::testing::WithParamInterface<int> {
protected:
    // A person whose type `b` scores `wert` by `s` behind a type `a` alone at the top `spitze`,
    // every other type lower than `wert`.
    // None where no spread of 14 rows gives the score.
    std::optional<Anzahlen> personZu(Spalte s, int spitze, int wert) {
        const auto vorn = verteilung(s, spitze), dahinter = verteilung(s, wert);
        if (!vorn || !dahinter) return std::nullopt;
        Anzahlen a{};
        const int oben = typ(), zweiter = andererTyp(oben);
        for (int t = 1; t <= 9; ++t) a[t] = darunter(s, wert);
        a[oben] = *vorn;
        a[zweiter] = *dahinter;
        return a;
    }
};

// Score pairs of a ranking that put a score exactly at h hundredths of its top (the test adds the
// scores one point beside it); where no top lets a score hit it exactly, the scores nearest to it
// on either side.
std::vector<std::pair<int, int>> treffer(Spalte s, int h) {
    std::set<int> moeglich;
    for (const auto& v : alleVerteilungen()) moeglich.insert(wertVon(s, v));
    std::vector<std::pair<int, int>> genau, daneben;
    for (int top : moeglich) {
        if (top == 0) continue;
        // 100 times the score whose nearness to the top is h / 100: h / 100 of a positive top, and
        // for a negative top (all totals below 0) as far below it as (100 - h) % of its size.
        const long ziel = top > 0 ? static_cast<long>(h) * top : static_cast<long>(200 - h) * top;
        std::optional<int> unter, ueber;
        for (int w : moeglich) {
            if (w >= top) continue;
            if (100L * w == ziel) genau.push_back({top, w});
            if (100L * w < ziel) unter = w;
            if (100L * w > ziel && !ueber) ueber = w;
        }
        if (unter) daneben.push_back({top, *unter});
        if (ueber) daneben.push_back({top, *ueber});
    }
    return genau.empty() ? daneben : genau;
}

TEST_P(Schwellen, EachScoreHitsTheThresholdExactlyOrMissesItByOnePoint) {
    const int index = GetParam(), h = kSchwellen[index];
    saat(static_cast<unsigned>(100 + index));
    int nummer = 0;
    for (int s = Gesamt; s < kSpalten && weiter(); ++s) {
        const std::vector<std::pair<int, int>> paare = treffer(static_cast<Spalte>(s), h);
        ASSERT_FALSE(paare.empty()) << s;
        for (int variante = 0; variante < 4 && weiter(); ++variante) {
            const auto [top, exakt] = paare[static_cast<size_t>(wuerfel(static_cast<int>(paare.size()) - 1))];
            // The score on the threshold, one point above it and one below; a negative top twice.
            const int wert = exakt + (variante == 1 ? 1 : variante == 2 ? -1 : 0);
            if (wert >= top || (s != Gesamt && wert < 0)) continue;
            const std::optional<Anzahlen> gemacht = personZu(static_cast<Spalte>(s), top, wert);
            if (!gemacht || !inDiesemLauf(nummer++)) continue;
            const Anzahlen& a = *gemacht;
            const Erwartung e(a);
            SCOPED_TRACE("score " + std::to_string(s) + ", top " + std::to_string(top) + ", behind it " +
                         std::to_string(wert) + ": " + zaehlung(a));
            waehle(person("Vorname", "Schwelle" + std::to_string(nummer), a));
            auswertform* f = auswertung();
            ASSERT_NE(f, nullptr);
            schwelleAnwenden(f, index);
            const Seiten fenster = seitenLesen(f);
            schliessen(f);
            std::string alles;
            for (const auto& [n, z] : fenster) alles += ganz(z);
            for (int p = 1; p <= 8; ++p) rangseitePruefen(e, p, fenster.at(p), h);
            vergleichPruefen(e, fenster.at(10), h);
            // Page 9 takes the same position of its own first list, and its second list's first.
            abweichungPruefen(e, fenster.at(9), kUntereGrenzen[index], kObereGrenzen[0]);
            stuetzePruefen(e, alles, h);
            zaehlen();
        }
    }
    EXPECT_GT(m_geprueft, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEntryOfTheList, Schwellen, ::testing::Range(0, 14),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Hundertstel" + std::to_string(kSchwellen[i.param]);
                         });

// ------------------------------------------------------------------ bounds of page 9

class Grenzen : public Abseits, public ::testing::WithParamInterface<int> {
protected:
    // Nine totals summing to `summe`, with `x` and `y` (where given) at two types of their own:
    // the others as even as the range of a type's total allows.
    std::optional<std::array<int, 10>> summen(int summe, std::vector<int> fest) {
        std::array<int, 10> g{};
        int rest = summe;
        for (int x : fest) rest -= x;
        const int frei = 9 - static_cast<int>(fest.size());
        if (rest < -28 * frei || rest > 56 * frei) return std::nullopt;
        // As even as whole totals can be: the floor of the share, and one more for the remainder.
        const int basis = rest >= 0 ? rest / frei : -((-rest + frei - 1) / frei), mehr = rest - basis * frei;
        std::vector<int> andere(static_cast<size_t>(frei), 0);
        for (int i = 0; i < frei; ++i) andere[static_cast<size_t>(i)] = basis + (i < mehr ? 1 : 0);
        // A little unevenness, the sum kept.
        for (int k = 0; k < 6; ++k) {
            const int i = wuerfel(frei - 1), j = wuerfel(frei - 1), d = wuerfel(5);
            if (i == j || andere[static_cast<size_t>(i)] + d > 56 || andere[static_cast<size_t>(j)] - d < -28) continue;
            andere[static_cast<size_t>(i)] += d;
            andere[static_cast<size_t>(j)] -= d;
        }
        std::vector<int> alle = fest;
        alle.insert(alle.end(), andere.begin(), andere.end());
        std::shuffle(alle.begin() + static_cast<long>(fest.size()), alle.end(), m_zufall);
        // The given totals at random types.
        std::vector<int> typen{1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(typen.begin(), typen.end(), m_zufall);
        for (int i = 0; i < 9; ++i) g[typen[static_cast<size_t>(i)]] = alle[static_cast<size_t>(i)];
        return g;
    }
};

// The total whose deviation from the mean of a sum S is exactly b hundredths: 9 x = S + b |S| / 100.
std::optional<int> aufGrenze(int summe, int b) {
    const long z = 100L * summe + static_cast<long>(b) * std::abs(summe);
    if (z % 900 != 0) return std::nullopt;
    const long x = z / 900;
    if (x < -28 || x > 56) return std::nullopt;
    return static_cast<int>(x);
}

TEST_P(Grenzen, ADeviationOnABoundOverWholeAndFractionalMeans) {
    const int i = GetParam(), l = kUntereGrenzen[i];
    saat(static_cast<unsigned>(200 + i));
    int nummer = 0;
    for (int j = 0; j < 11 && weiter(); ++j) {
        const int u = kObereGrenzen[j];
        for (bool ganzesMittel : {true, false}) {
            // Sums whose mean is whole or not, with a total on each bound where one is possible.
            std::vector<std::array<int, 3>> beide, eine;
            for (int summe = -200; summe <= 400; ++summe) {
                if (summe == 0 || (summe % 9 == 0) != ganzesMittel) continue;
                const auto xu = aufGrenze(summe, u), xl = aufGrenze(summe, l);
                if (xu && xl) beide.push_back({summe, *xu, *xl});
                else if (xu) eine.push_back({summe, *xu, 1000});
                else if (xl) eine.push_back({summe, 1000, *xl});
            }
            const auto& wahl = beide.empty() ? eine : beide;
            if (wahl.empty()) continue;
            for (int daneben : {0, wuerfel(1) ? 1 : -1}) {
                if (!inDiesemLauf(nummer++)) continue;
                const auto [summe, xu, xl] = wahl[static_cast<size_t>(wuerfel(static_cast<int>(wahl.size()) - 1))];
                // One point beside the bound: the type's total one more or less, the sum kept.
                std::vector<int> fest;
                if (xu != 1000) fest.push_back(xu + daneben);
                if (xl != 1000) fest.push_back(xl - daneben);
                const auto g = summen(summe, fest);
                if (!g) continue;
                Anzahlen a{};
                bool moeglich = true;
                for (int t = 1; t <= 9; ++t) {
                    const auto v = verteilung(Gesamt, (*g)[t]);
                    moeglich = moeglich && v;
                    if (v) a[t] = *v;
                }
                if (!moeglich) continue;
                const Erwartung e(a);
                SCOPED_TRACE("bounds " + std::to_string(l) + " and " + std::to_string(u) + ", sum " +
                             std::to_string(summe) + ": " + zaehlung(a));
                waehle(person("Vorname", "Grenze" + std::to_string(nummer), a));
                auswertform* f = auswertung();
                ASSERT_NE(f, nullptr);
                zuSeite(f, 9);
                abweichungPruefen(e, f->Bild1.pageLines(1), kStandardUnten, kStandardOben);
                schwelleAnwenden(f, i, j);
                abweichungPruefen(e, f->Bild1.pageLines(1), l, u);
                schliessen(f);
                zaehlen();
            }
        }
    }
    EXPECT_GT(m_geprueft, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLowerBound, Grenzen, ::testing::Range(0, 14), [](const ::testing::TestParamInfo<int>& i) {
    const int l = kUntereGrenzen[i.param];
    return "MinusHundertstel" + std::to_string(-l);
});

// ------------------------------------------------------------------ uneven patterns

TEST_F(Abseits, FinishedTestsOfUnevenPatterns) {
    saat(300);
    const int anzahl = std::max(10, jeArt() / 10);
    // Ratings 0 and 4 only, seven of each: the middle lies between 0 and 4, the measure is 1.
    const std::array<int, 5> halb{7, 0, 0, 0, 7};
    // Two middle ratings apart: seven ratings at or below a, seven at or above b, with b - a >= 2.
    const auto auseinander = [&] {
        const int unten = wuerfel(2), oben = unten + 2 + wuerfel(2 - unten);
        std::array<int, 5> c{};
        c[unten] = 1;
        c[oben] = 1;
        for (int k = 0; k < 6; ++k) ++c[wuerfel(unten)];
        for (int k = 0; k < 6; ++k) ++c[oben + wuerfel(4 - oben)];
        return c;
    };
    std::vector<std::pair<std::string, Anzahlen>> personen;
    personen.push_back({"halb_alle", support::jederTyp(halb)});
    for (int t = 1; t <= 9; ++t) {
        Anzahlen a = support::jederTyp({14, 0, 0, 0, 0});
        a[t] = {0, 0, 0, 0, 14};
        personen.push_back({"eine_vier_" + std::to_string(t), a});
    }
    personen.push_back({"sieben_eins_drei", support::jederTyp({0, 7, 0, 7, 0})});
    personen.push_back({"sieben_null_vier_drei", support::jederTyp({7, 0, 4, 3, 0})});
    for (int i = 0; i < anzahl; ++i) {
        Anzahlen a{};
        for (int t = 1; t <= 9; ++t) {
            switch (wuerfel(3)) {
            case 0: a[t] = halb; break;
            case 1: a[t] = auseinander(); break;
            case 2: a[t] = wuerfel(1) ? std::array<int, 5>{14, 0, 0, 0, 0} : std::array<int, 5>{0, 0, 0, 0, 14}; break;
            default: a[t] = verteilung(Gesamt, -28 + wuerfel(84)).value_or(halb); break;
            }
        }
        personen.push_back({"uneben_" + std::to_string(i), a});
    }
    // Ratings 0 or 1 in 65 of the 126 rows: the middle of all of them is a low rating, though most
    // types rate higher than that in the middle.
    for (int i = 0; i < anzahl / 4; ++i) {
        std::array<int, 10> niedrig{};
        niedrig.fill(7);
        niedrig[0] = 0;
        ++niedrig[typ()];
        ++niedrig[typ()];
        Anzahlen a{};
        for (int t = 1; t <= 9; ++t) {
            const int n0 = wuerfel(niedrig[t]);
            a[t] = {n0, niedrig[t] - n0, 0, 0, 0};
            for (int k = niedrig[t]; k < 14; ++k) ++a[t][2 + wuerfel(2)];
        }
        personen.push_back({"niedrig_65_" + std::to_string(i), a});
    }
    for (const auto& [name, a] : personen) {
        if (!weiter()) break;
        ganzePruefen(name, a, person("Vorname", name, a), 109);
    }
    EXPECT_GE(m_geprueft, static_cast<int>(personen.size()));
}

// ------------------------------------------------------------------ unfinished tests

TEST_F(Abseits, UnfinishedTests) {
    saat(400);
    const int anzahl = std::max(5, jeArt() / 20);
    const auto irgendwie = [&](int) { return wuerfel(4); };
    std::vector<std::pair<std::string, std::vector<int>>> personen;
    personen.push_back({"keine", std::vector<int>(gTypNummer.size(), -1)});
    for (int i = 0; i < anzahl; ++i) {
        personen.push_back({"eine_" + std::to_string(i), abgebrochen(zufaellig(1), irgendwie)});
        personen.push_back({"einige_" + std::to_string(i), abgebrochen(zufaellig(2 + wuerfel(105)), irgendwie)});
        personen.push_back({"bis_auf_eine_" + std::to_string(i), abgebrochen(zufaellig(108), irgendwie)});
        // A type none of whose statements is rated yet.
        personen.push_back({"typ_ohne_" + std::to_string(i), abgebrochen(ohneTypen({typ()}), irgendwie)});
        // A type whose few ratings are all alike (three 0s read as "stark wechselnd" against 14).
        const int gleich = typ(), wert = wuerfel(4);
        personen.push_back({"typ_gleich_" + std::to_string(i), abgebrochen(zufaellig(20 + wuerfel(60)), [&](int t) {
                                return t == gleich ? wert : wuerfel(4);
                            })});
        // Every rating given is 4.
        personen.push_back(
            {"alle_vier_" + std::to_string(i), abgebrochen(zufaellig(10 + wuerfel(90)), [](int) { return 4; })});
    }
    for (const auto& [name, werte] : personen) {
        if (!weiter()) break;
        const Bewertet p = personAusZeilen(name, werte);
        ganzePruefen(name, p.anzahlen, p.id, p.aussagen);
    }
    EXPECT_GE(m_geprueft, static_cast<int>(personen.size()));
}

// ------------------------------------------------------------------ values nobody gave, types nobody rated

TEST_F(Abseits, ValuesNobodyGaveAndTypesNobodyRated) {
    saat(500);
    const int anzahl = std::max(5, jeArt() / 25);
    // 14 rows of a type spread over the values 0..4 with these weights (a weight of 0: never).
    const auto verteilt = [&](const std::array<int, 5>& gewicht) {
        int summe = 0;
        for (int g : gewicht) summe += g;
        std::array<int, 5> c{};
        for (int n = 0; n < 14; ++n) {
            int r = wuerfel(summe - 1), v = 0;
            while (r >= gewicht[v]) r -= gewicht[v++];
            ++c[v];
        }
        return c;
    };
    // Weights at random over the values not left out; `hoch` favours the high ones.
    const auto gewichte = [&](const std::set<int>& fehlend, bool hoch) {
        std::array<int, 5> g{};
        for (int v = 0; v <= 4; ++v)
            if (!fehlend.count(v)) g[v] = hoch ? 1 + 2 * v : 1 + wuerfel(3);
        return g;
    };
    // Values left out: each with a chance of one in three, at least one, never all five.
    const auto fehlende = [&] {
        std::set<int> f;
        while (f.empty() || f.size() == 5) {
            f.clear();
            for (int v = 0; v <= 4; ++v)
                if (wuerfel(2) == 0) f.insert(v);
        }
        return f;
    };

    struct Fall {
        std::string name;
        int32_t id;
        Anzahlen a;
        int aussagen;
    };
    std::vector<Fall> faelle;
    const auto fertig = [&](const std::string& name, const Anzahlen& a) {
        faelle.push_back({name, person("Vorname", name, a), a, 109});
    };
    const auto unfertig = [&](const std::string& name, const std::vector<int>& werte) {
        const Bewertet p = personAusZeilen(name, werte);
        faelle.push_back({name, p.id, p.anzahlen, p.aussagen});
    };

    // Every statement rated 2 but ten of one type rated 3: nobody gave a 4, nor a 0 or a 1.
    for (int x = 1; x <= 9; ++x) {
        Anzahlen a = support::jederTyp({0, 0, 14, 0, 0});
        a[x] = {0, 0, 4, 10, 0};
        fertig("zwei_zehn_drei_" + std::to_string(x), a);
    }
    for (int i = 0; i < anzahl; ++i) {
        const std::string n = std::to_string(i);
        // Mostly rejections and no 4: every total below zero.
        Anzahlen a{};
        for (int t = 1; t <= 9; ++t) a[t] = verteilt({6, 5, 1, 1, 0});
        fertig("negativ_ohne_vier_" + n, a);
        // Values left out at random, one type rating higher than the others.
        const std::set<int> f = fehlende();
        const int x = typ();
        for (int t = 1; t <= 9; ++t) a[t] = verteilt(gewichte(f, t == x));
        fertig("ohne_werte_" + n, a);
        // No 3: one type ahead by its 4s, or another one ahead in total with its 4s few.
        const int y = andererTyp(x), k = 1 + wuerfel(5);
        for (int t = 1; t <= 9; ++t) a[t] = verteilt({1, 1, 6, 0, 1});
        a[x] = {0, 0, 14 - k, 0, k};
        fertig("ohne_drei_vorn_" + n, a);
        a = support::jederTyp({1, 0, 13, 0, 0});
        a[y] = {0, 0, 14, 0, 0};
        a[x] = wuerfel(1) ? std::array<int, 5>{6, 0, 7, 0, 1} : std::array<int, 5>{4, 0, 9, 0, 1};
        fertig("ohne_drei_anderer_" + n, a);
        // No 4 the same way.
        a = support::jederTyp({1, 0, 13, 0, 0});
        a[y] = {0, 0, 14, 0, 0};
        a[x] = wuerfel(1) ? std::array<int, 5>{6, 0, 7, 1, 0} : std::array<int, 5>{4, 0, 9, 1, 0};
        fertig("ohne_vier_anderer_" + n, a);

        // Broken off after one statement rated 3, or 4.
        const int wert = 3 + wuerfel(1);
        unfertig("eine_" + std::to_string(wert) + "_" + n, abgebrochen(zufaellig(1), [wert](int) { return wert; }));
        // Broken off with values left out.
        const std::set<int> g = fehlende();
        const std::array<int, 5> gw = gewichte(g, false);
        unfertig("unfertig_ohne_werte_" + n, abgebrochen(zufaellig(10 + wuerfel(90)), [&](int) {
                     int r = wuerfel(gw[0] + gw[1] + gw[2] + gw[3] + gw[4] - 1), v = 0;
                     while (r >= gw[v]) r -= gw[v++];
                     return v;
                 }));
        // A main type rated 4 throughout, with a wing or a connected type, or several, not rated yet.
        const std::vector<std::set<int>> offen = {{untererFluegel(x)},
                                                  {obererFluegel(x)},
                                                  {untererFluegel(x), obererFluegel(x)},
                                                  {kVerbindung[x][0]},
                                                  {kVerbindung[x][1]},
                                                  {kVerbindung[x][0], kVerbindung[x][1]},
                                                  {untererFluegel(x), obererFluegel(x), kVerbindung[x][0],
                                                   kVerbindung[x][1]}};
        unfertig("nachbar_ohne_" + n, abgebrochen(ohneTypen(offen[static_cast<size_t>(wuerfel(6))]),
                                                  [&](int t) { return t == x ? 4 : wuerfel(2); }));
    }

    // What the persons are made for: a main type beside a value nobody gave, and beside a type
    // nobody rated, each more than once.
    int ohne4 = 0, ohne3 = 0, unbewertet = 0;
    for (const Fall& f : faelle) {
        const Erwartung e(f.a, f.aussagen);
        if (!e.hatHaupttyp()) continue;
        ohne4 += Erwartung::hoechster(e.w[S4]) == 0;
        ohne3 += Erwartung::hoechster(e.w[S3]) == 0;
        const int h = e.S();
        for (int t : {untererFluegel(h), obererFluegel(h), kVerbindung[h][0], kVerbindung[h][1]})
            if (e.bewertet[t] == 0) {
                ++unbewertet;
                break;
            }
    }
    EXPECT_GE(ohne4, anzahl);
    EXPECT_GE(ohne3, anzahl);
    EXPECT_GE(unbewertet, anzahl);

    for (const Fall& f : faelle) {
        if (!weiter()) break;
        ganzePruefen(f.name, f.a, f.id, f.aussagen);
    }
    EXPECT_GE(m_geprueft, static_cast<int>(faelle.size()));
}

}  // namespace
