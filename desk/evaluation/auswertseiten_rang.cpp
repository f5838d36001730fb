// The six ranking pages 1, 2, 3, 5, 6 and 7: one routine in six variants that differ in the score
// column, the sort direction, the threshold test, the heading texts and a few layout details.

#include "desk/evaluation/auswertseiten.h"
#include "desk/evaluation/auswertseiten_stil.h"
#include "platform/vb/error.h"

using namespace auswertseiten;

namespace {

// Settings of one ranking page: the global lists and top value it ranks into, its label texts and
// its layout switches; rangseite keeps one fixed instance per page and rangseiteDrucken reads
// nothing else.
struct Rangseite {
    Rangfolge rangfolge;
    RangListe* rang1;
    RangListe* rang2;
    // Passed to rangfolgeBilden with the two lists, then printed after the heading and tested by
    // keinerMitWert.
    int16_t* spitzenwert;
    int titel, zweiteZeile, spitzenZeile;  // label texts
    int gruppe2Kopf;                       // label text over group 2
    bool gruppe2Zusatz;                    // a second heading line, labelTxt(283)
    bool standardVorTitel;                 // the standard style is set before the title
    bool alleNeunForm;                     // the group lists show all nine positions
    int leerzeilen;                        // empty lines between the group-1 rule and the group-2 heading
    int schluss;                           // after the last rule: 0 nothing, 1 an empty line, 2 and labelTxt(293)
    urteil::Wertung wertung;               // the score the page ranks by
};

// The page's two lists, emptied first; returns the statements rated, as its rows give them.
int gruppenBilden(const Rangseite& p) {
    // Both lists are cleared before rangfolgeBilden ranks into them.
    p.rang2->fill("");
    p.rang1->fill("");
    std::vector<typrang::Ergebniszeile> zeilen;
    // The rows the ranking is made from are kept, so the count of statements rated comes from the
    // same read.
    rangfolgeBilden(p.rangfolge, *p.rang1, *p.rang2, *p.spitzenwert, &zeilen);
    return urteil::beantwortetIn(zeilen);
}

// Ranks first and prints afterwards, because the heading shows the top value and the group lines
// show the filled lists: title, count, top value, group 1, group 2 heading, group 2, then the
// closing set by schluss.
void rangseiteDrucken(const Rangseite& p) {
    draw::Surface& s = ausgabe();
    const int beantwortet = gruppenBilden(p);
    // Runs after the lists are filled and before any of them is printed.
    TypnummernErsetzen();

    // Set on pages 1 to 3 only; the bold state is read after it, so the title's bold is undone to
    // whatever was in force before the title.
    if (p.standardVorTitel) standardStil(s);
    const bool fett = s.FontBold();
    s.setFontBold(true);
    s.Print({draw::Tab(2), LabelTxt(p.titel)});
    s.setFontBold(fett);
    unterDemTitel(s, beantwortet);
    s.Print({draw::Tab(2), LabelTxt(p.zweiteZeile)});
    s.Print({draw::Tab(2), LabelTxt(p.spitzenZeile) + " "}, draw::LineEnd::Open);
    extraStil(s);
    // Left open so that label 277 follows the number on the same line, back in the standard style.
    s.Print({draw::Num(static_cast<int>(*p.spitzenwert))}, draw::LineEnd::Open);
    standardStil(s);
    s.Print({" " + LabelTxt(277)});
    s.Print();
    linie(s);

    // The all-nine form leaves its line open: what follows starts at column 2 of the next line.
    const auto gruppe = [&](const RangListe& l) {
        extraStil(s);
        if (p.alleNeunForm) s.Print({draw::Tab(2), alleNeun(l)}, draw::LineEnd::Open);
        else s.Print({draw::Tab(2), verbunden(l)});
    };
    // The no-one sentence ends its line as the page's group list would, so the rule below lands in
    // the same place in either case.
    if (urteil::keinerMitWert(p.wertung, *p.spitzenwert)) {
        // Nobody gave this value: the nine types tie at 0 and none stands first by it.
        extraStil(s);
        s.Print({draw::Tab(2), LabelTxt(typrang::kKeinerMitDiesemWert)},
                p.alleNeunForm ? draw::LineEnd::Open : draw::LineEnd::Newline);
    } else {
        gruppe(*p.rang1);
    }
    // Both branches above leave the extra style set; the rule and the group 2 heading need the
    // standard one.
    standardStil(s);
    linie(s);
    // Two empty lines on pages 1 to 5, three on pages 6 and 7.
    for (int i = 0; i < p.leerzeilen; ++i) s.Print();
    s.Print({draw::Tab(2), LabelTxt(p.gruppe2Kopf)});
    // Pages 2, 3 and 5 add label 283 under the group 2 heading.
    if (p.gruppe2Zusatz) s.Print({draw::Tab(2), LabelTxt(283)});
    s.Print();
    linie(s);
    gruppe(*p.rang2);
    // Label 204 stands under group 2 when that list has no entries.
    if (alleLeer(*p.rang2)) s.Print({draw::Tab(2), LabelTxt(204)});
    standardStil(s);
    linie(s);
    // Pages 2 and 3 end with one empty line; pages 6 and 7 add label 293 after it; pages 1 and 5
    // end at the rule.
    if (p.schluss >= 1) s.Print();
    if (p.schluss == 2) s.Print({draw::Tab(2), LabelTxt(293)});
}

// Maps a page number to its settings; the six instances are built on the first call and hold the
// addresses of the globals they fill.
const Rangseite& rangseite(int seite) {
    // Page 1, ranked by the total score.
    static const Rangseite kGesamt{typrang::kNachGesamt,
                                   &gRang1Typgesamtsumme,
                                   &gRang2Typgesamtsumme,
                                   &gSpitzenwertTypgesamtsumme,
                                   274,
                                   275,
                                   276,
                                   278,
                                   false,
                                   true,
                                   false,
                                   2,
                                   0,
                                   urteil::Wertung::Gesamt};
    // Page 2, ranked by the ratings 4.
    static const Rangseite kSumme4{typrang::kNachSumme4,
                                   &gRang1Typsumme4,
                                   &gRang2Typsumme4,
                                   &gSpitzenwertTypsumme4,
                                   279,
                                   280,
                                   281,
                                   282,
                                   true,
                                   true,
                                   false,
                                   2,
                                   1,
                                   urteil::Wertung::Summe4};
    // Page 3, ranked by the ratings 3.
    static const Rangseite kSumme3{typrang::kNachSumme3,
                                   &gRang1Typsumme3,
                                   &gRang2Typsumme3,
                                   &gSpitzenwertTypsumme3,
                                   115,
                                   284,
                                   285,
                                   286,
                                   true,
                                   true,
                                   false,
                                   2,
                                   1,
                                   urteil::Wertung::Summe3};
    // Page 5, ranked by the ratings 2.
    static const Rangseite kSumme2{typrang::kNachSumme2,
                                   &gRang1Typsumme2,
                                   &gRang2Typsumme2,
                                   &gSpitzenwertTypsumme2,
                                   400,
                                   401,
                                   285,
                                   402,
                                   true,
                                   false,
                                   true,
                                   2,
                                   0,
                                   urteil::Wertung::Summe2};
    // Page 6, ranked by the ratings 1.
    static const Rangseite kSumme1{typrang::kNachSumme1,
                                   &gRang1Typsumme1,
                                   &gRang2Typsumme1,
                                   &gSpitzenwertTypsumme1,
                                   116,
                                   294,
                                   295,
                                   296,
                                   false,
                                   false,
                                   true,
                                   3,
                                   2,
                                   urteil::Wertung::Summe1};
    // Page 7, ranked by the ratings 0.
    static const Rangseite kSumme0{typrang::kNachSumme0,
                                   &gRang1Typsumme0,
                                   &gRang2Typsumme0,
                                   &gSpitzenwertTypsumme0,
                                   287,
                                   288,
                                   289,
                                   292,
                                   false,
                                   false,
                                   false,
                                   3,
                                   2,
                                   urteil::Wertung::Summe0};
    switch (seite) {
    case 1: return kGesamt;
    case 2: return kSumme4;
    case 3: return kSumme3;
    case 5: return kSumme2;
    case 6: return kSumme1;
    case 7: return kSumme0;
    }
    // Any other number, page 4 among them, throws here; nothing in this file traps it, so the page
    // ends and the error goes to the window's trap.
    throw vb::Error(vb::err::SubscriptOutOfRange);
}

}  // namespace

// Each entry point passes its own page number, the one the header gives it.
void ShowResultByTotal() { rangseiteDrucken(rangseite(1)); }
void ShowResultBySum4() { rangseiteDrucken(rangseite(2)); }
void ShowResultBySum3() { rangseiteDrucken(rangseite(3)); }
void ShowResultBySum2() { rangseiteDrucken(rangseite(5)); }
void ShowResultBySum1() { rangseiteDrucken(rangseite(6)); }
void ShowResultBySum0() { rangseiteDrucken(rangseite(7)); }
