/*
 * Turns the scoring's flat count arrays into five-value arrays and derives from them the number of
 * ratings, the most frequent values, the middle pair and an entropy-based spread measure, plus the
 * label number and note the pages print. Per-type and overall figures go through the same
 * functions.
 */
#include "desk/testing/antwortstatistik.h"

#include <cmath>

#include "desk/common/globals.h"

namespace antwortstatistik {

Anzahlen jeTyp(int typ) {
    Anzahlen n{};
    // Value v of type typ sits at typ + 10 · (v + 1): for type 3, value 0 is at 13 and value 4 at
    // 53.
    for (int v = 0; v <= 4; ++v) n[v] = gAntwortAnzahlJeTyp[typ + 10 * (v + 1)];
    return n;
}

Anzahlen gesamt() {
    Anzahlen n{};
    for (int v = 0; v <= 4; ++v) n[v] = gAntwortAnzahlGesamt[v + 1];
    return n;
}

int anzahl(const Anzahlen& n) {
    int summe = 0;
    for (int16_t c : n) summe += c;
    return summe;
}

int16_t hoechsteAnzahl(const Anzahlen& n) {
    // Starting at 0, all-zero counts give 0, and haeufigsteWerte then returns all five values.
    int16_t hoechste = 0;
    for (int v = 0; v <= 4; ++v)
        if (n[v] > hoechste) hoechste = n[v];
    return hoechste;
}

std::vector<int> haeufigsteWerte(const Anzahlen& n, int16_t hoechste) {
    std::vector<int> werte;
    for (int v = 0; v <= 4; ++v)
        if (n[v] == hoechste) werte.push_back(v);
    return werte;
}

namespace {

// The rating at place k (0-based) of the ratings in ascending order.
int anStelle(const Anzahlen& n, int k) {
    for (int v = 0; v <= 4; ++v) {
        // Counts {2, 0, 3, 0, 0} with k = 2: value 0 uses up two places (k = 0), value 1 none,
        // value 2 takes k = 0.
        if (k < n[v]) return v;
        k -= n[v];
    }
    return 4;
}

}  // namespace

Mitte mittlererWert(const Anzahlen& n) {
    const int alle = anzahl(n);
    if (alle <= 0) return {};
    // Five ratings give places 2 and 2; six give places 2 and 3.
    return {anStelle(n, (alle - 1) / 2), anStelle(n, alle / 2)};
}

double entropie(double anteil) {
    if (anteil <= 0.0 || anteil >= 1.0) return 0.0;
    // Turns the natural logarithm into base 2.
    const double log2 = 1.0 / std::log(2.0);
    return -anteil * (log2 * std::log(anteil)) - (1.0 - anteil) * (log2 * std::log(1.0 - anteil));
}

double informationsmass(const Anzahlen& n) {
    const int alle = anzahl(n);
    if (alle <= 0) return 0.0;
    // The share below each split as one quotient of whole counts: all ratings below 4 give 1
    // exactly, and no entropy of a rounding step.
    double summe = 0;
    int darunter = 0;
    for (int j = 1; j <= 4; ++j) {
        darunter += n[j - 1];
        // Every rating 2 gives shares 0, 0, 1, 1, all of entropy 0, so a measure of 0.
        summe += entropie(static_cast<double>(darunter) / alle);
    }
    return summe / 4;
}

int informationsKlasse(double mass) {
    // Exactly 0.7 still falls in class 375.
    if (mass < 0.3) return 373;
    if (mass <= 0.7) return 375;
    return 374;
}

std::string anzahlHinweis(int bewertet, int von) {
    if (bewertet <= 0 || bewertet >= von) return {};
    return LabelTxt(462) + " " + std::to_string(bewertet) + " " + LabelTxt(463) + " " + std::to_string(von) + ")";
}

}  // namespace antwortstatistik
