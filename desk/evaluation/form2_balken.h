#pragma once

// The eight score views of the enneagram window: for each type an upper and a lower bar, each
// either set from one of the scores in a chart series colour or emptied.

#include <cstdint>
#include <string>

#include "desk/common/globals.h"
#include "desk/testing/auswertung.h"

// The scores one enneagram window shows: those of its own person, taken when it opened.
struct EnneagrammWerte {
    TypArray summe34{}, summe2{}, summe01{}, summe1{}, summe0{};
    AntwortAnzahl antworten;

    // The scores of the current evaluation (the program-wide arrays).
    static EnneagrammWerte aktuelle();
    // The scores of a person scored on its own (not the current one).
    static EnneagrammWerte aus(const zuvtest::Punkte& p);
};

struct Balken {
    int reihe = 0;      // chart series 1..9 whose colour the bar takes; 0: the bar is emptied
    double wert = 0.0;  // fill percentage, 0 to 100 for the scores of a test
};

struct Balkenpaar {
    Balken oben;   // SSPanel1
    Balken unten;  // SSPanel2
};

inline constexpr int kAnzahlAnsichten = 8;
// The statements that count for each type.
inline constexpr int kAussagenJeTyp = 14;

// View 0..7 of Combo1 for type 1..9, in percent of the largest score the view can show for a type,
// so that a full bar (100) is every statement of the type at the view's value. Sums and products
// are formed as 16-bit integers (error 6 beyond); the lower bars show the magnitude.
Balkenpaar balkenFuer(int ansicht, const EnneagrammWerte& w, int typ);

// The colour of chart series 1..9 from gReihe<n>Rot/Gruen/Blau as it stands now: error 9 outside
// 1..9, 94 for a Null part.
int32_t balkenfarbe(int reihe);

// The series colours as one text, the source of the figure's bars that the report's enneagram notes
// under the name kBalkenfarben; the other chart options do not touch the figure.
inline constexpr const char* kBalkenfarben = "Balkenfarben";
std::string BalkenfarbenStand();
