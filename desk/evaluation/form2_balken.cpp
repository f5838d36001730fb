#include "desk/evaluation/form2_balken.h"

#include <cmath>

#include "desk/charts/chart_farben.h"
#include "platform/vb/color.h"
#include "platform/vb/math.h"

EnneagrammWerte EnneagrammWerte::aktuelle() {
    EnneagrammWerte w;
    w.summe34 = gTypsumme34JeTyp;
    w.summe2 = gTypsumme2JeTyp;
    w.summe01 = gTypsumme01JeTyp;
    w.summe1 = gTypsumme1JeTyp;
    w.summe0 = gTypsumme0JeTyp;
    w.antworten = gAntwortAnzahlJeTyp;
    return w;
}

EnneagrammWerte EnneagrammWerte::aus(const zuvtest::Punkte& p) {
    EnneagrammWerte w;
    w.summe34 = p.summe34;
    w.summe2 = p.summe2;
    w.summe01 = p.summe01;
    w.summe1 = p.summe1;
    w.summe0 = p.summe0;
    w.antworten.flat = p.antwortAnzahl;
    return w;
}

Balkenpaar balkenFuer(int ansicht, const EnneagrammWerte& w, int t) {
    // Answers of rating v for type t: element t + 10 * (v + 1).
    auto anzahl = [&](int v) { return static_cast<long long>(w.antworten.flat.at(t + 10 * (v + 1))); };
    auto betrag = [](double q) { return std::abs(q); };
    // A full bar is a type whose 14 statements all count the view's value: one percent of that
    // score is the divisor (56 for the value 4, or 3 and 4 together; 42 for the value 3; 28 for the
    // value 2 and for the value 0, which counts -2; 14 for the value 1, which counts -1).
    auto prozentVon = [](int jeAussage) { return kAussagenJeTyp * jeAussage / 100.0; };
    const double alleVier = prozentVon(4), alleDrei = prozentVon(3), alleZwei = prozentVon(2), alleEins = prozentVon(1),
                 alleNull = prozentVon(2);
    Balkenpaar b;
    switch (ansicht) {
    case 0:
        b.oben = {1, vb::toInteger(static_cast<long long>(w.summe34[t]) + w.summe2[t]) / alleVier};
        b.unten = {4, betrag(w.summe01[t] / alleNull)};
        break;
    case 1: b.oben = {2, w.summe34[t] / alleVier}; break;
    case 2: b.oben = {3, w.summe2[t] / alleZwei}; break;
    case 3: b.unten = {4, betrag(w.summe01[t] / alleNull)}; break;
    case 4: b.oben = {1, vb::toInteger(4 * anzahl(4)) / alleVier}; break;
    case 5: b.oben = {2, vb::toInteger(3 * anzahl(3)) / alleDrei}; break;
    case 6: b.unten = {3, betrag(w.summe1[t] / alleEins)}; break;
    case 7: b.unten = {5, betrag(w.summe0[t] / alleNull)}; break;
    default: break;
    }
    return b;
}

int32_t balkenfarbe(int reihe) {
    if (reihe < 1 || reihe > 9) throw vb::Error(vb::err::SubscriptOutOfRange);
    const Farbvariablen f = reihenfarbe(reihe);
    // A Null part is error 94, as RGB of Null is.
    return vb::RGB(f.rot->toInt(), f.gruen->toInt(), *f.blau);
}

std::string BalkenfarbenStand() {
    std::string stand;
    for (int reihe = 1; reihe <= 9; ++reihe) stand += std::to_string(ReihenFarbe(reihe)) + ',';
    return stand;
}
