#pragma once

// The statistics of the current person's answer values that the evaluation window's statistics
// pages and the printed report both give: the most frequent value, the middle value and the
// information measure, per type and over all types. They read the answer counts of the scoring
// (gAntwortAnzahlJeTyp, gAntwortAnzahlGesamt), and each figure rests on the ratings it counts: a
// type of an unfinished test on those of its 14 rows that are rated, and a type none of whose rows
// is rated has no such figure.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace antwortstatistik {

// How often each answer value 0..4 was given.
using Anzahlen = std::array<int16_t, 5>;
Anzahlen jeTyp(int typ);  // the counts of type 1..9
Anzahlen gesamt();        // the counts over all types

// The ratings the counts hold.
int anzahl(const Anzahlen& n);

// The largest of the five counts (0 when nothing was answered), and the values that reach it, in
// ascending order.
int16_t hoechsteAnzahl(const Anzahlen& n);
std::vector<int> haeufigsteWerte(const Anzahlen& n, int16_t hoechste);

// The middle of the ratings the counts hold: the middle one of an odd number, the two middle ones
// of an even number, where the middle lies between them when they differ. Named as given: seven
// ratings 0 and seven 4 have the middle between 0 and 4, not between 3 and 4.
struct Mitte {
    int unten = 0, oben = 0;
    bool zwischen() const { return unten != oben; }
};
Mitte mittlererWert(const Anzahlen& n);  // for counts holding a rating

// The binary entropy of a share, 0 for a share of 0 or 1.
double entropie(double anteil);
// How far the ratings the counts hold fall apart into low and high ones: the mean of the entropies
// of the shares of ratings below 1, 2, 3 and 4; 0 when all are alike, 1 when half are 0 and half 4.
// For counts holding a rating.
double informationsmass(const Anzahlen& n);
// The class of an information measure as a label text: 373 below 0.3, 375 up to 0.7, 374 above.
int informationsKlasse(double mass);

// The label text a figure of ratings shows where nothing it counts is rated yet.
inline constexpr int kNichtBewertet = 461;
// The note a figure carries where it rests on fewer ratings than the rows it counts (`von`):
// "(bewertet: 5 von 14)"; nothing where all or none of them are rated. The pages set it in a column
// of its own after their widest figure.
std::string anzahlHinweis(int bewertet, int von);

}  // namespace antwortstatistik
