// Evaluation pages 9 and 10: the deviation of each type's total from the mean, and the ranking by
// the total set beside the ranking by the ratings 3 and 4 with its conclusion.

#include <cmath>
#include <vector>

#include "desk/evaluation/auswertform.h"
#include "desk/evaluation/auswertseiten.h"
#include "desk/evaluation/auswertseiten_stil.h"
#include "desk/testing/antwortstatistik.h"
#include "platform/vb/format.h"

using namespace auswertseiten;

// Prints the deviation page for the current person's verdict.
void ShowResultDeviation() { ShowResultDeviation(urteil::befundDerPerson()); }

void ShowResultDeviation(const urteil::Befund& b) {
    draw::Surface& s = ausgabe();
    // Saves bold and italic now, so the later restores bring back the page's own setting.
    const Schnitt vorher = Schnitt::von(s);
    if (auswertform* f = zeichnendesFenster()) f->Frame1.setCaption(LabelTxt(223));

    const urteil::Abweichung a = urteil::abweichung(b);
    // Stores the mean in gTypsummenMittel as well as printing it.
    gTypsummenMittel = a.mittel;
    const float mittel = a.mittel;
    const float niveau = a.jeAussage;

    s.setFontBold(true);
    s.Print({draw::Tab(2), LabelTxt(299)});
    s.setFontBold(vorher.fett);
    unterDemTitel(s, b.beantwortet);
    s.Print({draw::Tab(2), LabelTxt(300) + " "}, draw::LineEnd::Open);
    extraStil(s);
    // Format "00.00" pads and rounds; a mean of 7.5 prints as "07.50".
    s.Print({vb::Format(vb::Variant(mittel), "00.00")});
    standardStil(s);
    s.Print({draw::Tab(2), LabelTxt(301) + " "}, draw::LineEnd::Open);
    extraStil(s);
    s.Print({vb::Format(vb::Variant(niveau), "00.00")}, draw::LineEnd::Open);
    standardStil(s);
    // Ends the line that the level figure left open.
    s.Print({" " + LabelTxt(302)});
    // Only the level line is printed in italics; vorher.zurueck below turns it off again.
    s.setFontItalic(true);
    s.Print();
    s.Print({draw::Tab(2), LabelTxt(303) + " ", LabelTxt(a.niveau)});
    vorher.zurueck(s);
    s.Print();
    s.Print();

    // Column headings at tabs 20, 45 and 75, with a second heading line under the last column.
    s.Print({draw::Tab(20), LabelTxt(259), draw::Tab(45), LabelTxt(307), draw::Tab(75), LabelTxt(308)});
    s.Print({draw::Tab(75), LabelTxt(309)});
    linie(s);
    // Types are indexed from 1 to 9 in gesamtJeTyp, gTypbezeichnung and klasse.
    for (int t = 1; t <= 9; ++t) {
        const float gesamt = b.gesamtJeTyp[t];
        // A total of 12 against a mean of 10 gives 2, which prints as "002.00" at tab 30.
        const float abweichung = gesamt - mittel;
        standardStil(s);
        std::vector<draw::Item> zeile{draw::Tab(2), gTypbezeichnung[t], draw::Tab(30),
                                      vb::Format(vb::Variant(abweichung), "000.00")};
        // Over a mean of 0 or below it the quotient is no ratio to the mean: the column stays empty.
        if (a.verhaeltnisWahr)
            zeile.insert(zeile.end(), {draw::Tab(55), vb::Format(vb::Variant(gesamt / mittel), "00.00")});
        // The class column starts at tab 75, and the line stays open for the class text.
        zeile.push_back(draw::Tab(75));
        s.Print(zeile, draw::LineEnd::Open);
        const int klasse = a.klasse[t];
        if (klasse == 0) continue;  // no mean: the row stays without a class
        // Class 311 and the not-rated class print in the standard style; every other class prints
        // in the extra style.
        if (klasse == 311 || klasse == antwortstatistik::kNichtBewertet) standardStil(s);
        else extraStil(s);
        s.Print({LabelTxt(klasse)});
    }
    // Resets the standard style after the last row, because it may have ended in the extra style.
    standardStil(s);
    s.Print();
    linie(s);
}

void ShowResultCompare() {
    const urteil::Befund b = urteil::befundDerPerson();
    // Runs on the verdict's rows before urteil::vergleich builds the comparison from the same
    // verdict.
    typrang::rangfolgenVergleichen(b.zeilen);
    const urteil::Vergleich v = urteil::vergleich(b, urteil::Tafel::Fenster);
    draw::Surface& s = ausgabe();
    const Schnitt vorher = Schnitt::von(s);
    TypnummernErsetzen();

    // Prints one list line in the extra style and then sets the standard style again.
    const auto liste = [&](const std::string& l) {
        extraStil(s);
        s.Print({draw::Tab(2), l});
        standardStil(s);
    };
    s.setFontBold(true);
    s.Print({draw::Tab(2), LabelTxt(314)});
    s.setFontBold(vorher.fett);
    unterDemTitel(s, b.beantwortet);
    // With only one type ahead, only the ranking by the total is shown; otherwise the ranking of
    // vergleichTypen comes first and the total's first group follows.
    if (urteil::nurEinerVorn(b)) {
        s.Print({draw::Tab(2), LabelTxt(315)});
        s.Print();
        linie(s);
        liste(verbunden(b.gesamt.eins));
        linie(s);
        s.Print();
        for (int t : {316, 317, 318}) s.Print({draw::Tab(2), LabelTxt(t)});
        s.Print();
        s.Print();
    } else {
        s.Print({draw::Tab(2), LabelTxt(319)});
        s.Print({draw::Tab(2), LabelTxt(320)});
        s.Print();
        linie(s);
        liste(verbunden(b.vergleichTypen));
        linie(s);
        s.Print();
        s.Print({draw::Tab(2), LabelTxt(321)});
        s.Print();
        linie(s);
        liste(verbunden(b.gesamt.eins));
        linie(s);
    }
    s.Print();
    // The conclusion starts in bold italics, and the final restore resets both.
    s.setFontBold(true);
    s.setFontItalic(true);

    // Regel case: label 438, then v.genannt in the extra style on the same line, then the rule's
    // text.
    if (v.fall == urteil::Vergleich::Regel) {
        s.Print({draw::Tab(2), LabelTxt(438)}, draw::LineEnd::Open);
        extraStil(s);
        s.Print({v.genannt}, draw::LineEnd::Open);
        standardStil(s);
        if (v.regel12) {
            // Rule 12 goes on with a text of its own and leaves the line open.
            s.Print({LabelTxt(v.text), "' wurde basierend auf den Antwortwerten '0 bis 4' und '3 bis 4' "},
                    draw::LineEnd::Open);
        } else {
            s.Print({LabelTxt(v.text)});
        }
        // A value nobody gave: its heading, and in place of a leader what its ranking page says.
        if (!v.ohneWert.empty()) {
            // The first entry is the heading in the current style; the ones after it print in the
            // extra style.
            s.Print({draw::Tab(2), LabelTxt(v.ohneWert.front())});
            extraStil(s);
            for (size_t i = 1; i < v.ohneWert.size(); ++i) s.Print({draw::Tab(2), LabelTxt(v.ohneWert[i])});
            standardStil(s);
        }
        for (int t : v.weitere) s.Print({draw::Tab(2), LabelTxt(t)});
        s.Print();
    } else if (v.fall == urteil::Vergleich::KeineRegel) {
        for (int t : {329, 330, 331, 332, 333}) s.Print({draw::Tab(2), LabelTxt(t)});
        s.Print();
        // The style is restored before the list, so the rules and the ratings 3 and 4 ranking
        // print without bold or italics.
        vorher.zurueck(s);
        linie(s);
        liste(verbunden(b.summe34.eins));
        s.Print();
        linie(s);
    } else {
        // Any other case prints the three fixed texts 334 to 336.
        for (int t : {334, 335, 336}) s.Print({draw::Tab(2), LabelTxt(t)});
    }
    vorher.zurueck(s);
}
