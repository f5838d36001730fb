// The verdicts that the evaluation window and the printed report both draw from the same figures:
// where each one turns over. Ratios are formed from whole totals as the pages form them, so a
// bound such as 13 against 10 meets the literal it is compared with.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "desk/testing/antwortstatistik.h"
#include "desk/common/globals.h"
#include "desk/testing/rangfolge.h"
#include "platform/vb/locale.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace {

double unter(double x) { return std::nextafter(x, 0.0); }

TEST(Urteile, HaupttypFluegelUndVerbindungstypenKippenAnIhrenGrenzen) {
    // Level of the points per rated row: both bounds belong to the middle text; 19 points over 10
    // rows is 1.9 exactly, as is 239.4 over 126 never.
    EXPECT_EQ(typrang::niveauUrteil(18, 10), 304);
    EXPECT_EQ(typrang::niveauUrteil(19, 10), 306);
    EXPECT_EQ(typrang::niveauUrteil(23, 10), 306);
    EXPECT_EQ(typrang::niveauUrteil(231, 100), 305);
    EXPECT_EQ(typrang::niveauUrteil(239, 126), 304);
    EXPECT_EQ(typrang::niveauUrteil(240, 126), 306);
    EXPECT_EQ(typrang::niveauUrteil(0, 0), 0);

    // Wings 4 (lower) and 6 (upper): 1.3 already favours the lower, 0.8 no longer the upper.
    EXPECT_EQ(typrang::staerkererFluegel(13.0 / 10.0, 4, 6), 4);
    EXPECT_EQ(typrang::staerkererFluegel(unter(13.0 / 10.0), 4, 6), 0);
    EXPECT_EQ(typrang::staerkererFluegel(8.0 / 10.0, 4, 6), 0);
    EXPECT_EQ(typrang::staerkererFluegel(unter(8.0 / 10.0), 4, 6), 6);

    // Low answers of a connected type: each step starts at its count, the last one within the 14
    // statements of a type.
    for (const auto& [anzahl, erste, zweite] :
         {std::tuple{4, 0, 0}, std::tuple{5, 353, 291}, std::tuple{9, 353, 291}, std::tuple{10, 354, 291},
          std::tuple{11, 354, 291}, std::tuple{12, 355, 356}, std::tuple{14, 355, 356}}) {
        const typrang::Hinweis h = typrang::niedrigHinweis(anzahl);
        EXPECT_EQ(h.erste, erste) << anzahl;
        EXPECT_EQ(h.zweite, zweite) << anzahl;
    }

    // Second connected type: below 1 it is the stronger, at 1 as strong, 1.2 is already close, 1.4
    // no longer.
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(unter(1.0)), 323);
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(1.0), 324);
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(std::nextafter(1.0, 2.0)), 362);
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(unter(12.0 / 10.0)), 362);
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(12.0 / 10.0), 361);
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(unter(14.0 / 10.0)), 361);
    EXPECT_EQ(typrang::zweiterVerbindungstypUrteil(14.0 / 10.0), 0);
}

TEST(Urteile, NaeheZurSpitzeMisstDenAbstandAnDerGroesseDerSpitze) {
    // A positive top: the quotient itself, 17 of 20.
    EXPECT_EQ(typrang::naehe(17, 20), (typrang::Quotient{17, 20}));
    EXPECT_TRUE(typrang::nahe(18, 20, 0.85f, false));
    // A negative top: the quotient would turn round (-30 of -6 is 5); measured against the top's
    // size, -30 lies four times the top's size behind it and -6.5 close to it.
    EXPECT_EQ(typrang::gegenHundertstel(typrang::naehe(-30, -6), -300), 0);
    EXPECT_FALSE(typrang::nahe(-30, -6, 0.85f, false));
    EXPECT_TRUE(typrang::nahe(-11, -10, 0.85f, false));
    EXPECT_FALSE(typrang::nahe(-12, -10, 0.85f, true));
    // A top of 0 has no size: only an equal score is close, at any threshold.
    EXPECT_TRUE(typrang::nahe(0, 0, 0.85f, false));
    EXPECT_FALSE(typrang::nahe(-1, 0, 0.0f, true));
    EXPECT_FALSE(typrang::nahe(-1, 0, -1.0f, true));
}

TEST(Urteile, EinVerhaeltnisAufDerGewaehltenSchwelleIstIhrGleich) {
    // Every entry of the window's lists, as the window keeps it (a Single read from the list's
    // text), is the decimal on view: a ratio on it is equal to it, whatever the Single's rounding.
    vb::setDecimalSeparator(',');  // a German desktop
    for (const auto& [text, h] : {std::pair{"0,85", 85},
                                  {"0,95", 95},
                                  {"0,9", 90},
                                  {"0,8", 80},
                                  {"0,7", 70},
                                  {"0,65", 65},
                                  {"0,6", 60},
                                  {"0,2", 20},
                                  {"0,1", 10},
                                  {"0,05", 5},
                                  {"0,01", 1},
                                  {"-0,2", -20},
                                  {"-1", -100},
                                  {"-0,15", -15},
                                  {"-0,01", -1},
                                  {"0,4", 40}}) {
        const float s = vb::CSng(vb::Variant(std::string(text)));
        EXPECT_EQ(typrang::hundertstel(s), h) << text;
        EXPECT_EQ(typrang::gegenSchwelle({h, 100}, s), 0) << text;
        EXPECT_EQ(typrang::gegenSchwelle({2 * h, 200}, s), 0) << text;
        EXPECT_GT(typrang::gegenSchwelle({2 * h + 1, 200}, s), 0) << text;
        EXPECT_LT(typrang::gegenSchwelle({2 * h - 1, 200}, s), 0) << text;
    }
    vb::setDecimalSeparator(0);
    // Above the threshold is not at it; at or above is: 36 of 40 at 0.9, 16 of 20 at 0.8, 17 of
    // 20 at 0.85, 14 of 20 at 0.7 (whose Single lies below the decimal, and 0.8's above it).
    for (const auto& [wert, spitze, s] :
         {std::tuple{36, 40, 0.9f}, {16, 20, 0.8f}, {17, 20, 0.85f}, {14, 20, 0.7f}, {13, 20, 0.65f}}) {
        EXPECT_FALSE(typrang::nahe(wert, spitze, s, false)) << wert << " of " << spitze;
        EXPECT_TRUE(typrang::nahe(wert, spitze, s, true)) << wert << " of " << spitze;
    }
    // Beyond every threshold: infinitely far behind a top of 0.
    EXPECT_LT(typrang::gegenSchwelle({-1, 0}, -1.0f), 0);
    EXPECT_GT(typrang::gegenSchwelle({1, 0}, 0.95f), 0);
}

TEST(Urteile, DieAbweichungVomMittelLiegtAufIhrerGrenzeAuchBeiGebrochenemMittel) {
    const float unten = gSensitivity1, oben = gSensitivity2;
    gSensitivity1 = -0.2f;
    gSensitivity2 = 0.4f;
    // Totals summing to -15 (a mean of -1.67): -1 lies 0.4 above it exactly, -2 0.2 below it,
    // which a lower bound of -0.25 leaves in the middle.
    EXPECT_EQ(typrang::abweichungsKlasse(-1, -15), 310);
    EXPECT_EQ(typrang::abweichungsKlasse(-2, -15), 312);
    gSensitivity1 = -0.25f;
    EXPECT_EQ(typrang::abweichungsKlasse(-2, -15), 311);
    gSensitivity1 = -0.2f;
    // A sum of 165: 22 lies 0.2 above the mean, on the bound 0.2; 21 not.
    gSensitivity2 = 0.2f;
    EXPECT_EQ(typrang::abweichungsKlasse(22, 165), 310);
    EXPECT_EQ(typrang::abweichungsKlasse(21, 165), 311);
    // A sum of -210: -28 lies 0.2 below the mean (-23.33), on the lower bound.
    EXPECT_EQ(typrang::abweichungsKlasse(-28, -210), 312);
    EXPECT_EQ(typrang::abweichungsKlasse(-27, -210), 311);
    // Whole means as before: totals 5 to 45, a mean of 25.
    gSensitivity2 = 0.4f;
    EXPECT_EQ(typrang::abweichungsKlasse(20, 225), 312);
    EXPECT_EQ(typrang::abweichungsKlasse(35, 225), 310);
    EXPECT_EQ(typrang::abweichungsKlasse(30, 225), 311);
    EXPECT_EQ(typrang::abweichungsKlasse(30, 0), 0);
    gSensitivity1 = unten;
    gSensitivity2 = oben;
}

TEST(Urteile, InformationsmassKlasseKipptAnIhrenGrenzen) {
    EXPECT_EQ(antwortstatistik::informationsKlasse(0.0), 373);
    EXPECT_EQ(antwortstatistik::informationsKlasse(unter(0.3)), 373);
    EXPECT_EQ(antwortstatistik::informationsKlasse(0.3), 375);
    EXPECT_EQ(antwortstatistik::informationsKlasse(0.7), 375);
    EXPECT_EQ(antwortstatistik::informationsKlasse(std::nextafter(0.7, 1.0)), 374);
    EXPECT_EQ(antwortstatistik::informationsKlasse(1.0), 374);
}

}  // namespace
