/*
 * Sets up the shared print styles and lines for the evaluation pages, all on the one output
 * surface that ausgabe() returns. The surface's font and colour are changed and restored around
 * each styled piece. extraStil and standardStil build a full font from the extra or standard
 * settings plus their colour, and saetzeDrucken prints a verdict's sentences through them.
 */
#include "desk/evaluation/auswertseiten_stil.h"

#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace auswertseiten {

draw::Surface& ausgabe() {
    // Throws vb::Error with err::ObjectNotSet while gAusgabe is null, so no page prints before a
    // window sets the surface.
    if (!gAusgabe) throw vb::Error(vb::err::ObjectNotSet);
    return *gAusgabe;
}

draw::FontSpec extraFont() {
    draw::FontSpec f;
    f.name = gExtraschriftart;
    f.size = gExtraschriftGroesse;
    f.italic = gExtraschriftKursiv;
    f.bold = gExtraschriftFett;
    return f;
}

draw::FontSpec standardFont() {
    draw::FontSpec f;
    f.name = gStandardschriftart;
    f.size = gStandardschriftGroesse;
    f.italic = gStandardschriftKursiv;
    f.bold = gStandardschriftFett;
    return f;
}

// An empty colour setting gives 0; any other value is read as a long.
int32_t farbe(const vb::Variant& wert) { return wert.isEmpty() ? 0 : wert.toLong(); }

void extraStil(draw::Surface& s) {
    s.setFont(extraFont());
    s.setForeColor(farbe(gExtraschriftfarbe));
}

void standardStil(draw::Surface& s) {
    s.setFont(standardFont());
    s.setForeColor(farbe(gStandardschriftfarbe));
}

void linie(draw::Surface& s, int laenge) { s.Print({draw::Tab(2), vb::String(laenge, vb::Chr(175))}); }

void unterDemTitel(draw::Surface& s, int beantwortet) {
    // A count at or above kAussagen means every statement is rated, and only a blank line is
    // printed.
    if (beantwortet >= urteil::Befund::kAussagen) {
        s.Print();
        return;
    }
    // Saves the current italic setting so the page's own setting returns after the italic
    // sentence.
    const bool kursiv = s.FontItalic();
    s.setFontItalic(true);
    s.Print({draw::Tab(2), urteil::unvollstaendigText(beantwortet)});
    s.setFontItalic(kursiv);
}

void saetzeDrucken(draw::Surface& s, const urteil::Saetze& saetze) {
    // A list keeps the blank ahead of each type that the window's lists always had.
    const auto typen = [](const std::string& l) { return l.empty() ? l : " " + l; };
    for (const urteil::Satz& z : saetze) {
        switch (z.art) {
        case urteil::Satz::Text: s.Print({draw::Tab(2), LabelTxt(z.label)}); break;
        case urteil::Satz::Liste:
            // After each list the standard style is set again, whatever style the page used before
            // the list.
            extraStil(s);
            s.Print({draw::Tab(2), typen(z.liste)});
            standardStil(s);
            break;
        case urteil::Satz::TextUndListe:
            // The line stays open, so the list follows the label on the same line in the extra
            // style.
            s.Print({draw::Tab(2), LabelTxt(z.label)}, draw::LineEnd::Open);
            extraStil(s);
            s.Print({typen(z.liste)});
            standardStil(s);
            break;
        case urteil::Satz::Leerzeile: s.Print(); break;
        // Prints the list text as it stands, with no leading blank and in the current style.
        case urteil::Satz::Wortlaut: s.Print({draw::Tab(2), z.liste}); break;
        }
    }
}

}  // namespace auswertseiten
